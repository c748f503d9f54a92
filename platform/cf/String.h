#pragma once
// Strings: immutable sequences of UTF-16 code units.

#include <string>
#include <string_view>

#include "cf/Object.h"

struct CFStringObject : cf::Object {
  CFStringObject(std::u16string characters, Lifetime lifetime)
      : Object(lifetime), units(std::move(characters)) {}

  const std::u16string units;
};

namespace cf {

// A new string holding `units`.
CFStringRef NewString(std::u16string units);

// A new string from UTF-8 text; null when it is not valid UTF-8.
CFStringRef NewStringFromUTF8(std::string_view utf8);

// The string's characters in `encoding`; false when one has no form there or
// the encoding is unknown.
bool EncodeString(CFStringRef string, CFStringEncoding encoding, std::string& bytes);

}  // namespace cf
