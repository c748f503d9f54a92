#pragma once
// A length-prefixed string made from a string literal at compile time, so
// that no length byte is ever counted by hand:
//   constexpr PascalLiteral kName("qbmain.jpg");  ... DrawString(kName.text);

#include <cstddef>

template <std::size_t N>
struct PascalLiteral {
  static_assert(N >= 1 && N <= 256, "a length-prefixed string holds at most 255 characters");
  unsigned char text[N] = {};

  constexpr PascalLiteral(const char (&literal)[N]) {
    text[0] = static_cast<unsigned char>(N - 1);
    for (std::size_t i = 0; i + 1 < N; ++i) text[i + 1] = static_cast<unsigned char>(literal[i]);
  }
};
