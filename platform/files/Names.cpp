/*
 * Converts item names between the toolbox side (Mac OS Roman, or UTF-16 in an HFSUniStr255) and
 * the UTF-8 on-disk side. Every conversion goes through SwapSeparators, which exchanges ':' and
 * '/'. The checks that reject names no item can have are made on the toolbox form, before the
 * swap.
 */
#include "files/Names.h"

#include <algorithm>
#include <cstring>

#include "files/Unicode.h"
#include "toolbox/Text.h"

namespace files {
namespace {

// Works on char and char16_t strings alike. In Mac OS Roman, UTF-8 and UTF-16, ':' and '/' never
// occur inside a longer sequence, so swapping unit by unit cannot split a character.
template <typename Char>
void SwapSeparators(std::basic_string<Char>& name) {
  for (Char& c : name) {
    if (c == Char(':'))
      c = Char('/');
    else if (c == Char('/'))
      c = Char(':');
  }
}

}  // namespace

bool DiskNameFromMacName(std::string_view macName, std::string& diskName) {
  // ':' separates components, so it cannot be part of one.
  if (macName.empty() || macName == "." || macName == ".." ||
      macName.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos)
    return false;
  // The swap happens before re-encoding, so a toolbox name "a/b" is stored on disk as "a:b".
  std::string swapped(macName);
  SwapSeparators(swapped);
  diskName = MacRomanToUTF8(swapped);
  return true;
}

bool MacNameFromDiskName(std::string_view diskName, std::string& macName) {
  std::string swapped(diskName);
  SwapSeparators(swapped);
  // No length limit here; SetSpecName enforces the 63 bytes when the name goes into an FSSpec.
  return UTF8ToMacRoman(swapped, macName);
}

bool UniNameFromDiskName(std::string_view diskName, HFSUniStr255& uniName) {
  std::u16string units;
  // The 255-unit limit is counted after conversion. The swap that follows keeps the count the
  // same.
  if (!UTF8ToUTF16(diskName, units) || units.size() > std::size(uniName.unicode)) return false;
  SwapSeparators(units);
  uniName.length = static_cast<UInt16>(units.size());
  std::copy(units.begin(), units.end(), uniName.unicode);
  return true;
}

bool DiskNameFromUniName(std::u16string_view uniName, std::string& diskName) {
  if (uniName.empty() || uniName.size() > std::size(HFSUniStr255{}.unicode) || uniName == u"." ||
      uniName == u".." || uniName.find_first_of(std::u16string_view(u":\0", 2)) != uniName.npos)
    return false;
  std::u16string swapped(uniName);
  SwapSeparators(swapped);
  return UTF16ToUTF8(swapped, diskName);
}

bool SetSpecName(std::string_view macName, StringPtr specName) {
  if (macName.empty() || macName.size() > kMaxSpecNameLength) return false;
  // A Pascal string: the length byte comes first, and the 63-byte cap keeps it within an unsigned
  // char.
  specName[0] = static_cast<unsigned char>(macName.size());
  std::memcpy(specName + 1, macName.data(), macName.size());
  return true;
}

}  // namespace files
