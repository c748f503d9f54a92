/*
 * Converts file items between types by way of a POSIX path. PathOfItem decodes the source bytes
 * into a path, and ItemOfPath encodes that path as the target type. FSSpec and FSRef items are the
 * raw bytes of their struct, checked by exact size. File URL items are UTF-8 URL text, converted
 * through Core Foundation. CoerceFileItem joins the two steps and turns an allocation failure into
 * false.
 */
#include "appleevents/FileItems.h"

#include <cstring>
#include <new>
#include <string>

#include "toolbox/CoreFoundation.h"
#include "toolbox/Files.h"

namespace {

// Releases a Core Foundation object when it goes.
struct CFReleaser {
  // Each Core Foundation object is bound to a guard as soon as it is made, so every early return
  // still releases it.
  CFTypeRef object;
  ~CFReleaser() { CFRelease(object); }
};

bool PathOfURLText(std::span<const UInt8> text, std::string& path) {
  CFStringRef string = CFStringCreateWithBytes(kCFAllocatorDefault, text.data(),
                                               CFIndex(text.size()), kCFStringEncodingUTF8, false);
  CFReleaser stringGuard{string};
  if (!string) return false;
  CFURLRef url = CFURLCreateWithString(kCFAllocatorDefault, string, nullptr);
  CFReleaser urlGuard{url};
  if (!url) return false;
  CFStringRef filePath = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  CFReleaser pathGuard{filePath};
  return filePath && CFStringGetUTF8String(filePath, path);
}

}  // namespace

bool FileURLTextOfPath(const std::string& path, std::vector<UInt8>& text) {
  // An empty or relative path is refused before Core Foundation sees it.
  if (path.empty() || path[0] != '/') return false;
  CFStringRef string =
      CFStringCreateWithCString(kCFAllocatorDefault, path.c_str(), kCFStringEncodingUTF8);
  CFReleaser stringGuard{string};
  if (!string) return false;
  // Passing false for isDirectory means the URL is made without marking the path as a folder.
  CFURLRef url =
      CFURLCreateWithFileSystemPath(kCFAllocatorDefault, string, kCFURLPOSIXPathStyle, false);
  CFReleaser urlGuard{url};
  std::string utf8;
  if (!url || !CFStringGetUTF8String(CFURLGetString(url), utf8)) return false;
  text.assign(utf8.begin(), utf8.end());
  return true;
}

namespace {

bool PathOfItem(DescType type, std::span<const UInt8> bytes, std::string& path) {
  switch (type) {
    case typeFSS: {
      FSSpec spec;
      // The size must equal the struct exactly. Copying into a local value avoids reading the
      // vector's bytes in place with the wrong alignment.
      if (bytes.size() != sizeof spec) return false;
      std::memcpy(&spec, bytes.data(), sizeof spec);
      return FSSpecGetPOSIXPath(&spec, path) == noErr;
    }
    case typeFSRef: {
      FSRef ref;
      if (bytes.size() != sizeof ref) return false;
      std::memcpy(&ref, bytes.data(), sizeof ref);
      return FSRefGetPOSIXPath(&ref, path) == noErr;
    }
    case typeFileURL:
      return PathOfURLText(bytes, path);
    default:
      return false;
  }
}

template <typename T>
void BytesOf(const T& value, std::vector<UInt8>& to) {
  const auto* bytes = reinterpret_cast<const UInt8*>(&value);
  to.assign(bytes, bytes + sizeof value);
}

bool ItemOfPath(const std::string& path, DescType type, std::vector<UInt8>& to) {
  switch (type) {
    case typeFSS: {
      FSSpec spec;
      OSErr error = FSPathMakeFSSpec(path, &spec);
      // An FSSpec may name an item that does not exist yet in a folder that does.
      if (error != noErr && error != fnfErr) return false;
      BytesOf(spec, to);
      return true;
    }
    case typeFSRef: {
      FSRef ref;
      // Unlike the FSSpec case, a missing item fails here, because an FSRef can only name
      // something that exists.
      if (FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != noErr)
        return false;
      BytesOf(ref, to);
      return true;
    }
    case typeFileURL:
      return FileURLTextOfPath(path, to);
    default:
      return false;
  }
}

}  // namespace

bool CoerceFileItem(DescType fromType, std::span<const UInt8> from, DescType toType,
                    std::vector<UInt8>& to) {
  try {
    std::string path;
    return PathOfItem(fromType, from, path) && ItemOfPath(path, toType, to);
  } catch (const std::bad_alloc&) {
    // An allocation failure in either step gives false, so AEGetNthPtr reports errAECoercionFail
    // instead of memFullErr.
    return false;
  }
}
