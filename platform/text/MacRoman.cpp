#include <array>
#include <utility>

#include "toolbox/Text.h"

namespace {

// Unicode scalars of the bytes 0x80 to 0xFF, after Apple's published mapping
// (0xDB is the euro sign since Mac OS 8.5; 0xF0 is the Apple logo in the
// private use area).
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // 0xA8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // 0xD0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // 0xE8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // 0xF8
};

// The reverse of kHighHalf, sorted by scalar, built once.
struct ReverseEntry {
  char16_t scalar;
  UInt8 byte;
};

const std::array<ReverseEntry, 128>& ReverseTable() {
  static const std::array<ReverseEntry, 128> table = [] {
    std::array<ReverseEntry, 128> entries{};
    for (int i = 0; i < 128; ++i) entries[i] = {kHighHalf[i], UInt8(0x80 + i)};
    // Insertion sort: 128 entries, built once.
    for (int i = 1; i < 128; ++i) {
      for (int j = i; j > 0 && entries[j].scalar < entries[j - 1].scalar; --j) {
        std::swap(entries[j], entries[j - 1]);
      }
    }
    return entries;
  }();
  return table;
}

void AppendUTF8(std::string& out, char32_t scalar) {
  if (scalar < 0x80) {
    out.push_back(char(scalar));
  } else if (scalar < 0x800) {
    out.push_back(char(0xC0 | (scalar >> 6)));
    out.push_back(char(0x80 | (scalar & 0x3F)));
  } else {
    // Every Mac OS Roman character lies in the Basic Multilingual Plane.
    out.push_back(char(0xE0 | (scalar >> 12)));
    out.push_back(char(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(char(0x80 | (scalar & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at `pos`, advancing it. False for a malformed,
// overlong, truncated or surrogate sequence or a value above U+10FFFF.
bool DecodeUTF8(std::string_view utf8, size_t& pos, char32_t& scalar) {
  UInt8 lead = UInt8(utf8[pos]);
  int extra;
  char32_t minimum;
  if (lead < 0x80) {
    scalar = lead;
    ++pos;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, minimum = 0x80, scalar = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, minimum = 0x800, scalar = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, minimum = 0x10000, scalar = lead & 0x07;
  } else {
    return false;
  }
  if (utf8.size() - pos <= size_t(extra)) return false;
  for (int i = 1; i <= extra; ++i) {
    UInt8 next = UInt8(utf8[pos + i]);
    if ((next & 0xC0) != 0x80) return false;
    scalar = (scalar << 6) | (next & 0x3F);
  }
  if (scalar < minimum || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
    return false;
  }
  pos += extra + 1;
  return true;
}

}  // namespace

char32_t MacRomanToUnicode(UInt8 byte) {
  return byte < 0x80 ? char32_t(byte) : char32_t(kHighHalf[byte - 0x80]);
}

bool UnicodeToMacRoman(char32_t scalar, UInt8& byte) {
  if (scalar < 0x80) {
    byte = UInt8(scalar);
    return true;
  }
  if (scalar > 0xFFFF) return false;
  const auto& table = ReverseTable();
  size_t low = 0, high = table.size();
  while (low < high) {
    size_t mid = (low + high) / 2;
    if (table[mid].scalar < scalar) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == table.size() || table[low].scalar != scalar) return false;
  byte = table[low].byte;
  return true;
}

std::string MacRomanToUTF8(std::string_view macRoman) {
  std::string out;
  out.reserve(macRoman.size());
  for (char c : macRoman) AppendUTF8(out, MacRomanToUnicode(UInt8(c)));
  return out;
}

bool UTF8ToMacRoman(std::string_view utf8, std::string& macRoman) {
  macRoman.clear();
  macRoman.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t scalar;
    UInt8 byte;
    if (!DecodeUTF8(utf8, pos, scalar) || !UnicodeToMacRoman(scalar, byte)) return false;
    macRoman.push_back(char(byte));
  }
  return true;
}

std::u16string MacRomanToUTF16(std::string_view macRoman) {
  std::u16string out;
  out.reserve(macRoman.size());
  for (char c : macRoman) out.push_back(char16_t(MacRomanToUnicode(UInt8(c))));
  return out;
}

bool UTF16ToMacRoman(std::u16string_view utf16, std::string& macRoman) {
  macRoman.clear();
  macRoman.reserve(utf16.size());
  for (char16_t unit : utf16) {
    // A surrogate, paired or not, never maps: every Mac OS Roman character
    // lies in the Basic Multilingual Plane.
    UInt8 byte;
    if ((unit >= 0xD800 && unit <= 0xDFFF) || !UnicodeToMacRoman(unit, byte)) return false;
    macRoman.push_back(char(byte));
  }
  return true;
}
