/*
 * Tests URLs made from web text and from file system paths, how they read back as text, path, file
 * system representation and FSRef, and which inputs give no URL. UTF8 converts a string for
 * comparison and records a failure if the conversion fails. The file tests work in a TempFolder,
 * so FSRef lookups have real files to find.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"
#include "toolbox/CoreFoundation.h"

namespace {

std::string UTF8(CFStringRef string) {
  std::string utf8;
  EXPECT_TRUE(CFStringGetUTF8String(string, utf8));
  return utf8;
}

TEST(CFURLTest, KeepsTheTextOfAWebAddress) {
  CFURLRef url = CFURLCreateWithString(kCFAllocatorDefault,
                                       CFSTR("https://tallowick.example/quillby?a=1%20b"), nullptr);
  ASSERT_NE(url, nullptr);
  // The text is kept as given, percent escapes included. A URL that is not a file URL has no path
  // and no FSRef.
  EXPECT_EQ(UTF8(CFURLGetString(url)), "https://tallowick.example/quillby?a=1%20b");
  EXPECT_EQ(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle), nullptr);
  FSRef ref;
  EXPECT_FALSE(CFURLGetFSRef(url, &ref));
  CFRelease(url);

  // Empty text, a space, a percent sign without two hex digits after it, and a raw non-ASCII byte
  // each give null.
  for (CFStringRef bad : {CFSTR(""), CFSTR("http://a b"), CFSTR("http://x/%zz"),
                          CFSTR("http://x/%4"), CFSTR("http://caf\xC3\xA9")})
    EXPECT_EQ(CFURLCreateWithString(kCFAllocatorDefault, bad, nullptr), nullptr);
}

TEST(CFURLTest, FileURLsCarryTheirPath) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFile("a b/Caf\xC3\xA9.jpg"));
  std::string utf8Path = temp / "a b/Caf\xC3\xA9.jpg";
  CFStringRef path =
      CFStringCreateWithCString(kCFAllocatorDefault, utf8Path.c_str(), kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle,
                                               /*isDirectory=*/false);
  CFRelease(path);
  ASSERT_NE(url, nullptr);
  std::string text = UTF8(CFURLGetString(url));
  // The space and each of the two non-ASCII bytes are percent-escaped (%20, %C3%A9); slashes and
  // ASCII letters are kept.
  EXPECT_EQ(text, "file://" + temp.Path() + "/a%20b/Caf%C3%A9.jpg");

  CFStringRef back = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  EXPECT_EQ(UTF8(back), utf8Path);
  CFRelease(back);
  UInt8 buffer[1024];
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer));
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), utf8Path.c_str());
  // A buffer exactly the path's length leaves no room for the terminating null, so the call fails.
  EXPECT_FALSE(
      CFURLGetFileSystemRepresentation(url, true, buffer, static_cast<CFIndex>(utf8Path.size())));

  // The URL leads to the file's FSRef, and the FSRef back to the same URL.
  FSRef ref;
  // Succeeds only because the file exists; the absent item in the next test gets no FSRef.
  ASSERT_TRUE(CFURLGetFSRef(url, &ref));
  CFURLRef fromRef = CFURLCreateFromFSRef(kCFAllocatorDefault, &ref);
  ASSERT_NE(fromRef, nullptr);
  EXPECT_EQ(UTF8(CFURLGetString(fromRef)), text);
  CFRelease(fromRef);
  CFRelease(url);

  // The text of a file URL is read back as a path too.
  CFStringRef urlText =
      CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8);
  // Parsing the escaped text undoes the escapes and gives back the original UTF-8 path.
  CFURLRef parsed = CFURLCreateWithString(kCFAllocatorDefault, urlText, nullptr);
  CFRelease(urlText);
  ASSERT_NE(parsed, nullptr);
  ASSERT_TRUE(CFURLGetFSRef(parsed, &ref));
  back = CFURLCopyFileSystemPath(parsed, kCFURLPOSIXPathStyle);
  EXPECT_EQ(UTF8(back), utf8Path);
  CFRelease(back);
  CFRelease(parsed);
}

TEST(CFURLTest, FolderURLsEndInASlashAndAbsentItemsHaveNoRef) {
  TempFolder temp;
  CFStringRef path = CFStringCreateWithCString(kCFAllocatorDefault, (temp.Path() + "/").c_str(),
                                               kCFStringEncodingUTF8);
  CFURLRef folder = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle,
                                                  /*isDirectory=*/true);
  CFRelease(path);
  ASSERT_NE(folder, nullptr);
  // A folder URL ends in a single slash, but the path read back from it has none.
  EXPECT_EQ(UTF8(CFURLGetString(folder)), "file://" + temp.Path() + "/");
  CFStringRef folderPath = CFURLCopyFileSystemPath(folder, kCFURLPOSIXPathStyle);
  EXPECT_EQ(UTF8(folderPath), temp.Path());
  CFRelease(folderPath);
  CFRelease(folder);

  CFStringRef absentPath = CFStringCreateWithCString(kCFAllocatorDefault, (temp / "absent").c_str(),
                                                     kCFStringEncodingUTF8);
  CFURLRef absent =
      CFURLCreateWithFileSystemPath(kCFAllocatorDefault, absentPath, kCFURLPOSIXPathStyle, false);
  FSRef ref;
  // An absent item still gets a URL, but no FSRef.
  EXPECT_FALSE(CFURLGetFSRef(absent, &ref));
  // An HFS-style path and an empty path give no URL.
  EXPECT_EQ(
      CFURLCreateWithFileSystemPath(kCFAllocatorDefault, absentPath, kCFURLHFSPathStyle, false),
      nullptr);
  EXPECT_EQ(
      CFURLCreateWithFileSystemPath(kCFAllocatorDefault, CFSTR(""), kCFURLPOSIXPathStyle, false),
      nullptr);
  CFRelease(absent);
  CFRelease(absentPath);
}

}  // namespace
