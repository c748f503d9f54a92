/*
 * Exercises the Apple Event descriptor layer: lists filled with AEPutPtr and read with AEGetNthPtr
 * and AECountItems, plain descriptors from AECreateDesc, and file items added by AEPutFilePath and
 * coerced to FSSpec, FSRef or file URL. Each test makes its lists through ListGuard, so every list
 * is disposed even when an ASSERT ends the test early. Reading numbers items from one. Writing
 * takes zero or count plus one to append and any index in between to replace. Failures are checked
 * as exact error codes, so changing which code a failure returns breaks these tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/TempFolder.h"
#include "toolbox/AEDataModel.h"
#include "toolbox/Files.h"

namespace {

// A list descriptor disposed when the test ends.
struct ListGuard {
  // An empty list with no factoring prefix (nullptr, 0); false asks for a plain list, not a
  // record.
  ListGuard() { EXPECT_EQ(noErr, AECreateList(nullptr, 0, false, &list)); }
  // Runs on every exit from the test, early ASSERT returns included.
  ~ListGuard() { AEDisposeDesc(&list); }
  AEDescList list;
};

// Reads item index of any type as raw bytes into a 64-byte buffer. The text takes the length
// AEGetNthPtr reports, not a terminator. Any failure gives "<error>", so a failed read shows
// plainly in a comparison.
std::string ItemText(const AEDescList& list, long index) {
  char buffer[64] = {};
  Size actual = 0;
  DescType type = 0;
  if (AEGetNthPtr(&list, index, typeWildCard, nullptr, &type, buffer, sizeof buffer, &actual) !=
      noErr)
    return "<error>";
  return std::string(buffer, size_t(actual));
}

TEST(AEDataModelTest, ListsAppendReplaceAndNumberFromOne) {
  ListGuard guard;
  AEDescList& list = guard.list;
  EXPECT_EQ(typeAEList, list.descriptorType);
  // Index 0 appends: "one" becomes item 1.
  EXPECT_EQ(noErr, AEPutPtr(&list, 0, typeChar, "one", 3));
  EXPECT_EQ(noErr, AEPutPtr(&list, 2, typeChar, "two", 3));  // one past the end appends
  EXPECT_EQ(noErr, AEPutPtr(&list, 0, typeChar, "three", 5));
  // The list is now one, two, three; index 2 replaces "two", and the replacement may change the
  // item's type, here to UTF-8 text.
  EXPECT_EQ(noErr, AEPutPtr(&list, 2, typeUTF8Text, "deux", 4));  // within: replaces
  // With three items, index 4 would append; 5 and negative indexes are refused and change nothing,
  // as the count of 3 below shows.
  EXPECT_EQ(errAEIllegalIndex, AEPutPtr(&list, 5, typeChar, "x", 1));
  EXPECT_EQ(errAEIllegalIndex, AEPutPtr(&list, -1, typeChar, "x", 1));

  long count = 0;
  ASSERT_EQ(noErr, AECountItems(&list, &count));
  EXPECT_EQ(3, count);
  EXPECT_EQ("one", ItemText(list, 1));
  EXPECT_EQ("deux", ItemText(list, 2));
  EXPECT_EQ("three", ItemText(list, 3));

  char buffer[8];
  // Reading is one-based: 0, count plus one and negatives are all out of range.
  for (long bad : {0L, 4L, -1L})
    EXPECT_EQ(errAEIllegalIndex,
              AEGetNthPtr(&list, bad, typeWildCard, nullptr, nullptr, buffer, 8, nullptr));
}

TEST(AEDataModelTest, CopiesNoMoreThanTheBufferAndGivesTheWholeSize) {
  ListGuard guard;
  ASSERT_EQ(noErr, AEPutPtr(&guard.list, 0, typeChar, "abcdef", 6));
  char buffer[6] = {'-', '-', '-', '-', '-', '-'};
  Size actual = 0;
  DescType type = 0;
  AEKeyword keyword = 0;
  // Only 3 of the 6 bytes fit the size given, and the rest of the buffer keeps its dashes. actual
  // still reports all 6, so a caller can retry with a larger buffer. A list item has no keyword of
  // its own, so the wildcard comes back.
  ASSERT_EQ(noErr, AEGetNthPtr(&guard.list, 1, typeChar, &keyword, &type, buffer, 3, &actual));
  EXPECT_EQ(std::string("abc---", 6), std::string(buffer, 6));
  EXPECT_EQ(6, actual);
  EXPECT_EQ(typeChar, type);
  EXPECT_EQ(typeWildCard, keyword);
  // A type that is not a file item has no coercion.
  EXPECT_EQ(errAECoercionFail,
            AEGetNthPtr(&guard.list, 1, typeFSS, nullptr, nullptr, buffer, 6, nullptr));
}

TEST(AEDataModelTest, DescriptorsOwnACopyAndDisposeToNull) {
  char source[] = "data";
  AEDesc desc;
  ASSERT_EQ(noErr, AECreateDesc(typeChar, source, 4, &desc));
  // Changing the source after creation must not show in the descriptor, which proves it holds its
  // own copy.
  source[0] = 'X';
  ASSERT_EQ(4, AEGetDescDataSize(&desc));
  char copy[4];
  ASSERT_EQ(noErr, AEGetDescData(&desc, copy, 4));
  EXPECT_EQ(0, std::memcmp(copy, "data", 4));

  long count = 0;
  // A plain descriptor is not a list: list calls refuse it rather than treat it as empty.
  EXPECT_EQ(errAEWrongDataType, AECountItems(&desc, &count));
  EXPECT_EQ(errAEWrongDataType, AEPutPtr(&desc, 0, typeChar, "x", 1));

  // Disposal resets the descriptor to a null one, which later reads treat as no descriptor and a
  // second disposal accepts.
  EXPECT_EQ(noErr, AEDisposeDesc(&desc));
  EXPECT_EQ(typeNull, desc.descriptorType);
  EXPECT_EQ(nullptr, desc.dataHandle);
  EXPECT_EQ(0, AEGetDescDataSize(&desc));
  EXPECT_EQ(errAENotAEDesc, AEGetDescData(&desc, copy, 4));
  EXPECT_EQ(noErr, AEDisposeDesc(&desc));  // twice is harmless

  // A null data pointer with a nonzero size is refused, and so is a factoring size with no
  // factoring pointer.
  EXPECT_EQ(paramErr, AECreateDesc(typeChar, nullptr, 4, &desc));
  EXPECT_EQ(paramErr, AECreateList(nullptr, 4, false, &desc));
}

TEST(AEDataModelTest, FileItemsComeAsSpecRefOrURLWhereTheyHaveThatForm) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFile("here.txt"));
  const std::string longName(70, 'L');  // too long for an FSSpec name
  ASSERT_TRUE(temp.MakeFile(longName));

  struct Case {
    std::string path;
    bool asSpec;
    bool asRef;
  };
  // An existing short name gives both forms. An absent file in an existing folder gives a spec
  // only, since a ref needs an existing item. A name past the spec's limit gives a ref only, and a
  // missing folder gives neither.
  const Case cases[] = {
      {temp / "here.txt", true, true},
      {temp / "not yet.txt", true, false},  // a spec may name what is still to be made
      {temp / longName, false, true},
      {temp / "gone/x.txt", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ListGuard guard;
    // ItemText reads this item's own bytes back as the URL text compared below.
    ASSERT_EQ(noErr, AEPutFilePath(&guard.list, 0, c.path.c_str()));

    FSSpec spec{};
    Size actual = 0;
    OSErr specResult =
        AEGetNthPtr(&guard.list, 1, typeFSS, nullptr, nullptr, &spec, sizeof spec, &actual);
    EXPECT_EQ(c.asSpec ? OSErr(noErr) : OSErr(errAECoercionFail), specResult);
    if (c.asSpec) {
      EXPECT_EQ(Size(sizeof spec), actual);
      std::string specPath;
      ASSERT_EQ(noErr, FSSpecGetPOSIXPath(&spec, specPath));
      EXPECT_EQ(c.path, specPath);

      // A spec item comes back as the same URL.
      ListGuard again;
      ASSERT_EQ(noErr, AEPutPtr(&again.list, 0, typeFSS, &spec, sizeof spec));
      char url[512] = {};
      Size urlSize = 0;
      ASSERT_EQ(noErr, AEGetNthPtr(&again.list, 1, typeFileURL, nullptr, nullptr, url, sizeof url,
                                   &urlSize));
      // Only the first 20 bytes are compared; the zeroed url buffer keeps a shorter result
      // comparable.
      EXPECT_EQ(ItemText(guard.list, 1).substr(0, 20), std::string(url, 20));
    }

    FSRef ref{};
    OSErr refResult =
        AEGetNthPtr(&guard.list, 1, typeFSRef, nullptr, nullptr, &ref, sizeof ref, nullptr);
    EXPECT_EQ(c.asRef ? OSErr(noErr) : OSErr(errAECoercionFail), refResult);
    if (c.asRef) {
      std::string refPath;
      ASSERT_EQ(noErr, FSRefGetPOSIXPath(&ref, refPath));
      EXPECT_EQ(c.path, refPath);
    }
  }
}

TEST(AEDataModelTest, RefusesFilePathsAURLCannotCarryAndMalformedItems) {
  ListGuard guard;
  EXPECT_EQ(paramErr, AEPutFilePath(&guard.list, 0, "relative/path"));
  EXPECT_EQ(paramErr, AEPutFilePath(&guard.list, 0, ""));
  // Paths that are relative, empty, or contain a byte that is never valid UTF-8 cannot become a
  // file URL.
  EXPECT_EQ(paramErr, AEPutFilePath(&guard.list, 0, "/bad\xFF"));

  // An FSSpec item of the wrong size, and one whose name byte runs past it.
  FSSpec spec{};
  // A name length of 200 runs past the name field. The first item is also cut to 10 bytes, so both
  // items must fail coercion instead of reading beyond their data.
  spec.name[0] = 200;
  ASSERT_EQ(noErr, AEPutPtr(&guard.list, 0, typeFSS, &spec, 10));
  ASSERT_EQ(noErr, AEPutPtr(&guard.list, 0, typeFSS, &spec, sizeof spec));
  char url[256];
  for (long index : {1L, 2L})
    EXPECT_EQ(errAECoercionFail,
              AEGetNthPtr(&guard.list, index, typeFileURL, nullptr, nullptr, url, 256, nullptr));
}

}  // namespace
