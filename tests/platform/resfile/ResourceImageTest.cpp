// Reading and writing the resource-file format: a file laid out by hand
// reads and writes back byte for byte, and damaged files are refused without
// reading out of bounds (the sanitizers watch every read).

#include <gtest/gtest.h>

#include "platform/resources/HandMadeFile.h"
#include "resfile/ResourceImage.h"

namespace {

using resfile::ReadResourceImage;
using resfile::ResourceImage;
using resfile::WriteResourceImage;

// The reader must find each resource by type and number and keep a name only where the reference
// gives one; the writer must then give back the same 360 bytes (256 of header, 19 of data, 85 of
// map), so map order and data layout are part of the check.
TEST(ResourceImage, ReadsAndWritesTheHandMadeFile) {
  const std::vector<UInt8> file = HandMadeResourceFile();
  ResourceImage image;
  ASSERT_EQ(ReadResourceImage(file, image), noErr);
  ASSERT_EQ(image.types.size(), 2u);
  const resfile::Resource* named = image.Find('STR ', 128);
  ASSERT_NE(named, nullptr);
  EXPECT_TRUE(named->hasName);
  EXPECT_EQ(named->name, "Hi");
  EXPECT_EQ(named->data, (std::vector<UInt8>{2, 'H', 'i'}));
  ASSERT_NE(image.Find('STR ', 129), nullptr);
  EXPECT_FALSE(image.Find('STR ', 129)->hasName);
  EXPECT_EQ(image.Find('TEXT', 1000)->data, (std::vector<UInt8>{'a', 'b', 'c'}));
  // Find matches type and number together, and 128 exists only under 'STR '.
  EXPECT_EQ(image.Find('TEXT', 128), nullptr);

  std::vector<UInt8> written;
  ASSERT_EQ(WriteResourceImage(image, written), noErr);
  EXPECT_EQ(written, file);
}

TEST(ResourceImage, EmptyImageIsTheSmallestFile) {
  std::vector<UInt8> written;
  ASSERT_EQ(WriteResourceImage(ResourceImage(), written), noErr);
  EXPECT_EQ(written.size(), resfile::kEmptyResourceFileSize);
  ResourceImage image;
  EXPECT_EQ(ReadResourceImage(written, image), noErr);
  EXPECT_TRUE(image.types.empty());
}

TEST(ResourceImage, EveryCutOfTheFileIsRefused) {
  const std::vector<UInt8> file = HandMadeResourceFile();
  // Every prefix from empty up to one byte short of the whole file; the whole file itself is left
  // out.
  for (size_t size = 0; size < file.size(); ++size) {
    std::vector<UInt8> cut(file.begin(), file.begin() + std::ptrdiff_t(size));
    ResourceImage image;
    EXPECT_EQ(ReadResourceImage(cut, image), mapReadErr) << size;
    // A refused read leaves the fresh image empty rather than half filled.
    EXPECT_TRUE(image.types.empty());
  }
}

TEST(ResourceImage, DamagedFieldsAreRefused) {
  // Offsets into the hand-made file: the map starts at 275, its type list at
  // 303, the reference lists at 321, the name list at 357.
  struct Case {
    const char* what;
    size_t offset;
    std::vector<UInt8> bytes;
  };
  const Case cases[] = {
      {"data length past the end", 8, {0, 0, 0x10, 0}},
      {"map offset past the end", 4, {0, 0, 0x10, 0}},
      {"map length too short for its header", 12, {0, 0, 0, 20}},
      {"type list outside the map", 275 + 24, {0x10, 0}},
      {"name list outside the map", 275 + 26, {0x10, 0}},
      {"more types than the map holds", 303, {0x10, 0}},
      {"reference list outside the map", 303 + 2 + 6, {0x10, 0}},
      {"more references than the map holds", 303 + 2 + 4, {0x10, 0}},
      {"reference lists that overlap", 303 + 10 + 6, {0, 18}},
      {"a reference list running into another", 303 + 2 + 4, {0, 2}},
      {"the same type twice", 303 + 10, {'S', 'T', 'R', ' '}},
      {"the same number twice in a type", 321 + 12, {0x00, 0x80}},
      {"data offset outside the data", 321 + 5, {0x10, 0, 0}},
      {"data length past the data", 256, {0, 0, 0, 4}},
      {"two resources sharing their data", 321 + 12 + 5, {0, 0, 0}},
      {"name offset outside the name list", 321 + 2, {0, 9}},
      {"name longer than the name list", 357, {3}},
  };
  for (const Case& c : cases) {
    std::vector<UInt8> file = HandMadeResourceFile();
    // Each case overwrites bytes in a fresh copy; the first, for instance, puts 0x1000 (4096) into
    // the data length at offset 8 of a 360-byte file.
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + std::ptrdiff_t(c.offset));
    ResourceImage image;
    EXPECT_EQ(ReadResourceImage(file, image), mapReadErr) << c.what;
  }
}

TEST(ResourceImage, WritingRefusesWhatTheFormatCannotHold) {
  ResourceImage image;
  resfile::Resource big;
  // 17 << 20 is 17 MiB, so the next resource's data would start at 17 MiB + 4, past the largest
  // value of the three-byte data offset each reference holds (as in the hand-made file's
  // references).
  big.data.resize(size_t(17) << 20);
  // The true argument lets FindType add the 'BIGD' type; the later call finds that same type.
  image.FindType('BIGD', true)->resources.push_back(big);
  resfile::Resource next;
  next.id = 1;
  image.FindType('BIGD')->resources.push_back(next);
  std::vector<UInt8> written;
  EXPECT_EQ(WriteResourceImage(image, written), addResFailed);
  // A refused write leaves the output empty rather than partly written.
  EXPECT_TRUE(written.empty());
}

}  // namespace
