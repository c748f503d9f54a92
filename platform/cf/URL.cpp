#include "cf/URL.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string_view>

#include "cf/String.h"
#include "files/Catalog.h"

namespace cf {
namespace {

// Characters a URL's path keeps as they are; every other byte is written as
// %XX.
bool IsPathCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("-._~/!$&'()*+,;=:@", c) != nullptr;
}

// The value of one hex digit in either case, or -1 for any other character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentEncode(std::string_view bytes) {
  // Each byte outside the path set becomes '%' followed by its high and low nibbles as upper-case
  // hex digits: a space, 0x20, becomes "%20".
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : bytes) {
    if (IsPathCharacter(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

// Assumes every '%' is followed by two hex digits (checked by IsValidURLText).
std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// Printable ASCII without the characters a URL never holds as they are, and
// every '%' starting an escape.
bool IsValidURLText(std::string_view text) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) return false;
    if (c == '%' &&
        (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0))
      return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // Only the text is lowered, so `prefix` must be given in lower case.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The path of "file:///path" or "file://localhost/path"; false for other
// forms, which stay URLs without a file path.
bool FilePathOfURL(std::string_view text, std::string& path, bool& isDirectory) {
  if (!StartsWithNoCase(text, "file://")) return false;
  std::string_view rest = text.substr(7);
  // Removing nine characters keeps the slash after localhost as the start of the path.
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest[0] != '/') return false;
  // A query or fragment is not part of the path.
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string decoded = PercentDecode(rest);
  // A decoded %00 cannot be part of a POSIX path, so such a URL stays without one.
  if (decoded.find('\0') != std::string::npos) return false;
  path = files::TidyPath(decoded);
  // The directory flag comes from the trailing slash before tidying; decoded is never empty here,
  // because rest starts with '/'.
  isDirectory = decoded.back() == '/';
  return true;
}

}  // namespace

CFURLRef NewFileURL(const std::string& tidyPath, bool isDirectory) {
  auto* url = new CFURLObject;
  url->isFileURL = true;
  url->isDirectory = isDirectory;
  url->path = tidyPath;
  std::string text = "file://" + PercentEncode(tidyPath);
  if (isDirectory && tidyPath != "/") text += '/';
  url->text = NewStringFromUTF8(text);
  return url;
}

}  // namespace cf

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef URLString, CFURLRef baseURL) {
  std::string text;
  // A base URL is refused, so only absolute text makes a URL.
  if (baseURL || !CFStringGetUTF8String(URLString, text) || !cf::IsValidURLText(text))
    return nullptr;
  auto* url = new CFURLObject;
  // The URL keeps its own reference to the caller's string, which CFURLObject's destructor
  // releases.
  url->text = static_cast<CFStringRef>(CFRetain(URLString));
  url->isFileURL = cf::FilePathOfURL(text, url->path, url->isDirectory);
  return url;
}

CFStringRef CFURLGetString(CFURLRef anURL) {
  return anURL ? anURL->text : nullptr;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath,
                                       CFURLPathStyle pathStyle, Boolean isDirectory) {
  std::string path;
  // Only POSIX-style paths are read; an empty path, an embedded NUL, or a path that TidyPath
  // reduces to nothing gives null.
  if (pathStyle != kCFURLPOSIXPathStyle || !CFStringGetUTF8String(filePath, path) || path.empty() ||
      path.find('\0') != std::string::npos)
    return nullptr;
  std::string tidy = files::TidyPath(path);
  if (tidy.empty()) return nullptr;
  return cf::NewFileURL(tidy, isDirectory);
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* fsRef) {
  std::string path;
  if (FSRefGetPOSIXPath(fsRef, path) != noErr) return nullptr;
  struct stat info;
  // When stat fails, the URL is made as a file, not a directory.
  bool isDirectory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return cf::NewFileURL(path, isDirectory);
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef) {
  if (!url || !fsRef || !url->isFileURL) return false;
  // The result goes to a local first, so *fsRef is untouched on failure.
  FSRef made;
  if (FSPathMakeRef(reinterpret_cast<const UInt8*>(url->path.c_str()), &made, nullptr) != noErr)
    return false;
  *fsRef = made;
  return true;
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle pathStyle) {
  if (!anURL || !anURL->isFileURL || pathStyle != kCFURLPOSIXPathStyle) return nullptr;
  return cf::NewStringFromUTF8(anURL->path);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen) {
  if (!url || !buffer || !url->isFileURL) return false;
  // The buffer must also hold the terminating NUL: a 5-byte path needs a maxBufLen of at least 6.
  if (static_cast<CFIndex>(url->path.size()) + 1 > maxBufLen) return false;
  std::memcpy(buffer, url->path.c_str(), url->path.size() + 1);
  return true;
}
