#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "SupportFiles/SearchInFile.h"
#include "support/TempFolder.h"
#include "toolbox/Files.h"

namespace {

class SearchInFile : public ::testing::Test {
 protected:
  // A tracker of a new file holding `bytes` (the caller disposes of it).
  FileTrackerPtr FileWith(const std::string& bytes) {
    const std::string name = "file" + std::to_string(mFiles++);
    EXPECT_TRUE(mFolder.MakeFile(name, bytes));
    FSRef ref;
    EXPECT_EQ(
        FSPathMakeRef(reinterpret_cast<const UInt8*>((mFolder / name).c_str()), &ref, nullptr),
        noErr);
    return NewFileTrackerWith(nullptr, &ref);
  }

  struct Answer {
    OSErr status;
    UInt32 flags;
    UInt64 location;
  };
  Answer Search(FileTrackerPtr file, const std::string& pattern, UInt64 start, UInt32 flags) {
    SLibSearchParamBlock search{};
    search.searchFlags = flags;
    search.searchString = pattern.data();
    search.searchLength = UInt32(pattern.size());
    search.startoffset = start;
    search.theFile = file;
    Answer answer{SLibFindInFile(&search), 0, 0};
    if (search.result) {
      answer.flags = search.result->resultFlags;
      answer.location = search.result->foundLocation;
      EXPECT_EQ(search.result->next, nullptr);
      EXPECT_EQ(search.result->foundInFile, nullptr);
      EXPECT_EQ(search.result->partialFindLength, 0u);
      std::free(search.result);
    }
    // The caller's tracker is neither opened nor changed.
    EXPECT_EQ(file->dataForkRef, 0);
    return answer;
  }

  TempFolder mFolder;
  int mFiles = 0;
};

TEST_F(SearchInFile, FindsThePatternFromTheStartOffset) {
  FileTrackerPtr file = FileWith("xxHELLOxx");
  struct Case {
    std::string pattern;
    UInt64 start;
    UInt32 flags;
    Answer expected;
  } cases[] = {
      {"HELLO", 0, 1, {noErr, 2, 2}},
      {"HELLO", 2, 1, {noErr, 2, 2}},
      {"HELLO", 3, 1, {paramErr, 1, 0}},
      {"hello", 0, 0, {noErr, 2, 2}},
      {"hello", 0, 1, {paramErr, 1, 0}},
      {"xx", 0, 0, {noErr, 2, 7}},  // case-free: the last match in the block
      {"xx", 0, 1, {noErr, 2, 0}},
      {"x", 9, 1, {paramErr, 1, 0}},   // start at the end
      {"x", 50, 1, {paramErr, 1, 0}},  // start beyond the end
      {"xxHELLOxx!", 0, 1, {paramErr, 1, 0}},
      {"", 0, 1, {paramErr, 1, 0}},
      {std::string(65536, 'x'), 0, 1, {paramErr, 1, 0}},  // not searched as its low 16 bits
  };
  for (const Case& c : cases) {
    Answer a = Search(file, c.pattern, c.start, c.flags);
    EXPECT_EQ(a.status, c.expected.status) << c.pattern << " from " << c.start;
    EXPECT_EQ(a.flags, c.expected.flags) << c.pattern << " from " << c.start;
    EXPECT_EQ(a.location, c.expected.location) << c.pattern << " from " << c.start;
  }
  DisposeFileTracker(file);
}

TEST_F(SearchInFile, RefusesWhatItCannotSearch) {
  SLibSearchParamBlock search{};
  EXPECT_EQ(SLibFindInFile(nullptr), paramErr);
  EXPECT_EQ(SLibFindInFile(&search), paramErr);  // no pattern
  EXPECT_EQ(search.result, nullptr);

  // A file that is not there: the opening's error, with a not-found record.
  FileTrackerPtr file = FileWith("abc");
  std::remove((mFolder / "file0").c_str());
  Answer a = Search(file, "abc", 0, 1);
  EXPECT_EQ(a.status, fnfErr);
  EXPECT_EQ(a.flags, 1u);
  DisposeFileTracker(file);
}

// Matches in later blocks and across the 1,000,000-byte block edges are
// found where they lie, for every pattern length around the edge.
TEST_F(SearchInFile, FindsMatchesInLaterBlocksAndAcrossBlockEdges) {
  std::string bytes(1500000, '.');
  bytes.replace(1200000, 5, "HELLO");
  FileTrackerPtr file = FileWith(bytes);
  EXPECT_EQ(Search(file, "HELLO", 0, 1).location, 1200000u);
  EXPECT_EQ(Search(file, "hello", 100, 0).location, 1200000u);
  DisposeFileTracker(file);

  std::mt19937 random(5);
  struct Case {
    UInt64 start;
    UInt32 at;
    std::size_t length;
  } cases[] = {{0, 999998, 5},   {0, 999999, 2},   {0, 999995, 5},    {10, 1000008, 5},
               {10, 1000005, 5}, {0, 1999990, 40}, {7, 1000000, 3000}};
  for (const Case& c : cases) {
    std::string pattern(c.length, 'p');
    for (auto& ch : pattern) ch = char('A' + random() % 26);
    std::string text(2100000, '.');
    text.replace(c.at, c.length, pattern);
    FileTrackerPtr edge = FileWith(text);
    Answer a = Search(edge, pattern, c.start, 1);
    EXPECT_EQ(a.status, noErr) << c.at;
    EXPECT_EQ(a.location, c.at);
    DisposeFileTracker(edge);
  }
}

}  // namespace
