/*
 * Compiles a two-colour 'ppat' resource from text and decodes it with QDDecodePixPat. It checks
 * the one-bit pattern, the colour pixels, and that every truncated copy is refused without being
 * written. It also checks NewPixPat's defaults and GetPixPat on a missing id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resfile/ResourceText.h"
#include "toolbox/QDPixPats.h"

namespace {

// A two-colour pattern compiled by the resource compiler: red where the
// one-bit pattern is set, blue elsewhere.
std::vector<UInt8> SamplePattern() {
  // Row 0 of the one-bit pattern, #.#.#.#., gives pat[0] 0xAA. The colour rows make pixels[0][0]
  // red, pixels[0][1] blue and pixels[1][0] blue.
  const char* text = R"(resource 'ppat' 200 {
  pattern
  "#.#.#.#." ".#.#.#.#" "#.#.#.#." ".#.#.#.#" "#.#.#.#." ".#.#.#.#" "#.#.#.#." ".#.#.#.#"
  color "r" 65535 0 0
  color "b" 0 0 65535
  "rbrbrbrb" "brbrbrbr" "rbrbrbrb" "brbrbrbr" "rbrbrbrb" "brbrbrbr" "rbrbrbrb" "brbrbrbr"
})";
  resfile::ResourceImage image;
  std::string error;
  EXPECT_TRUE(resfile::CompileResourceText(text, image, error)) << error;
  const resfile::Resource* pattern = image.Find('ppat', 200);
  // Empty when compiling failed or found no such resource, which the caller's ASSERT catches.
  return pattern ? pattern->data : std::vector<UInt8>();
}

TEST(PixPatTest, DecodesColoursAndRefusesCutPatterns) {
  const std::vector<UInt8> bytes = SamplePattern();
  ASSERT_FALSE(bytes.empty());
  PixPat pattern{};
  ASSERT_TRUE(QDDecodePixPat(bytes.data(), bytes.size(), &pattern));
  EXPECT_EQ(pattern.patType, 1);
  EXPECT_EQ(pattern.pat1Data.pat[0], 0xAA);
  EXPECT_EQ(pattern.pixels[0][0].red, 0xFFFF);
  EXPECT_EQ(pattern.pixels[0][1].blue, 0xFFFF);
  EXPECT_EQ(pattern.pixels[1][0].blue, 0xFFFF);
  EXPECT_EQ(pattern.pixels[1][0].red, 0);
  // Every prefix from zero bytes up to one byte short must fail, and patType must keep the marker
  // 7.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    PixPat untouched{};
    untouched.patType = 7;
    EXPECT_FALSE(QDDecodePixPat(bytes.data(), cut, &untouched)) << cut;
    EXPECT_EQ(untouched.patType, 7);
  }

  PixPatHandle blank = NewPixPat();
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ((*blank)->patType, 0);
  EXPECT_EQ((*blank)->pixels[7][7].green, 0xFFFF);
  DisposePixPat(blank);
  EXPECT_EQ(GetPixPat(31000), nullptr);
}

}  // namespace
