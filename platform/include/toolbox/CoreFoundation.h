#pragma once
// Core Foundation, the part the program uses: reference-counted objects,
// immutable strings, URLs and the application's main bundle.
//
// Covers: CFRetain/CFRelease, strings held as UTF-16 (made from and read
// back as Mac OS Roman, ASCII or UTF-8), CFSTR constants, URLs (any URL kept
// as its text; file URLs also as their POSIX path) and the main bundle with
// its resources directory.
// Leaves out: allocators (every allocator argument must be
// kCFAllocatorDefault, which is null), mutable strings, collections,
// property lists, relative URLs and URL bases, localisation, bundles other
// than the main one.
//
// Ownership follows the toolbox's rule: what a ...Create... or ...Copy...
// call returns belongs to the caller, who releases it with CFRelease; what a
// ...Get... call returns belongs to its owner. CFRetain and CFRelease of null
// do nothing.
//
// The main bundle is found from the running executable: one that lies in
// Name.app/Contents/MacOS/ belongs to the bundle Name.app, whose resources
// are in Name.app/Contents/Resources; any other executable's folder is both
// its bundle and its resources directory.

#include <string>

#include "toolbox/Files.h"
#include "toolbox/Types.h"

using CFIndex = long;
using CFTypeRef = const void*;

struct CFAllocatorObject;
struct CFStringObject;
struct CFURLObject;
struct CFBundleObject;
using CFAllocatorRef = const CFAllocatorObject*;
using CFStringRef = const CFStringObject*;
using CFURLRef = const CFURLObject*;
using CFBundleRef = CFBundleObject*;

inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

using CFStringEncoding = UInt32;
enum : CFStringEncoding {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUTF8 = 0x08000100,
};

using CFURLPathStyle = CFIndex;
enum : CFURLPathStyle {
  kCFURLPOSIXPathStyle = 0,
  kCFURLHFSPathStyle = 1,
  kCFURLWindowsPathStyle = 2,
};

// --- Objects ---------------------------------------------------------------

// Adds one reference and returns `cf`.
CFTypeRef CFRetain(CFTypeRef cf);

// Drops one reference; the object is freed when none is left. Constant
// strings (CFSTR) are never freed.
void CFRelease(CFTypeRef cf);

// The number of references `cf` holds (0 for null; a large number for
// constant strings).
CFIndex CFGetRetainCount(CFTypeRef cf);

// --- Strings -----------------------------------------------------------------

// A string from `numBytes` bytes in `encoding` (Mac OS Roman, ASCII or
// UTF-8). With isExternalRepresentation a leading UTF-8 byte-order mark is
// dropped. Null for bytes not valid in the encoding, an unknown encoding or a
// negative length.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);

// A string from a length-prefixed or a zero-terminated string; null as
// above, or for a null pointer.
CFStringRef CFStringCreateWithPascalString(CFAllocatorRef alloc, ConstStr255Param pStr,
                                           CFStringEncoding encoding);
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                      CFStringEncoding encoding);

// Writes the string as a length-prefixed string in `encoding` into a buffer
// of bufferSize bytes (length byte included). False, buffer untouched, when
// it does not fit (or is longer than 255 bytes) or a character has no form in
// the encoding.
Boolean CFStringGetPascalString(CFStringRef theString, StringPtr buffer, CFIndex bufferSize,
                                CFStringEncoding encoding);

// Writes the string zero-terminated in `encoding`; false as above, when the
// bytes and the zero do not fit in bufferSize.
Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding);

// The length in UTF-16 code units (0 for null).
CFIndex CFStringGetLength(CFStringRef theString);

// The UTF-16 code unit at `idx`; 0 when idx is out of range.
UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx);

// The encoding of the system's own strings: Mac OS Roman.
CFStringEncoding CFStringGetSystemEncoding();

// The constant string for a literal, made once per literal address and never
// freed. Use through CFSTR; the literal is read as UTF-8 (Mac OS Roman when it
// is not valid UTF-8).
CFStringRef CFStringMakeConstantString(const char* cStr);
#define CFSTR(cStr) CFStringMakeConstantString("" cStr "")

// --- URLs --------------------------------------------------------------------

// A URL kept as the given text (baseURL must be null). Null when the text is
// empty or holds characters a URL cannot (spaces, controls, non-ASCII).
// A "file://" URL is also a file URL whose path is its percent-decoded path.
CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef URLString, CFURLRef baseURL);

// The URL's text. Belongs to the URL.
CFStringRef CFURLGetString(CFURLRef anURL);

// A file URL for a POSIX path (relative paths against the current directory);
// only kCFURLPOSIXPathStyle is understood. Null for an empty path or another
// style.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath,
                                       CFURLPathStyle pathStyle, Boolean isDirectory);

// A file URL for the item an FSRef names; null when the FSRef is not valid.
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef alloc, const FSRef* fsRef);

// The FSRef of a file URL's item. False, fsRef untouched, when the URL is not
// a file URL or the item does not exist.
Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef);

// A file URL's POSIX path, without a trailing slash (but "/"). Null for URLs
// that are not file URLs and for styles other than kCFURLPOSIXPathStyle.
CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle pathStyle);

// Writes a file URL's POSIX path, zero-terminated UTF-8, into `buffer`. False
// for other URLs or when it does not fit in maxBufLen bytes.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer,
                                         CFIndex maxBufLen);

// --- Bundles -----------------------------------------------------------------

// The running application's bundle, made on first use and kept for the life
// of the process; null when the executable cannot be found.
CFBundleRef CFBundleGetMainBundle();

// The file URL of the item named `resourceName` (plus "." resourceType when a
// type is given) in the bundle's resources directory, or in its sub-folder
// subDirName when given. Null when no such item exists, for an empty or null
// name, or for a null bundle. Letter case follows the file system.
CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName,
                                 CFStringRef resourceType, CFStringRef subDirName);

// File URLs of the bundle's resources directory and of the bundle itself;
// null for a null bundle.
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);

// --- Platform extensions -----------------------------------------------------

// The string as UTF-8. False (utf8 untouched) for null.
bool CFStringGetUTF8String(CFStringRef theString, std::string& utf8);
