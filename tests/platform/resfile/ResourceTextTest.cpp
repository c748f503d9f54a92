// The text form of resource files: every typed form prints back exactly as
// written, bytes with no typed form print as hex, and mistakes in a source
// are reported with their line.

#include <gtest/gtest.h>

#include <string>

#include "resfile/ResourceText.h"

namespace {

using resfile::CompileResourceText;
using resfile::PrintResourceText;
using resfile::ResourceImage;

// One resource of each typed form, written the way the printer writes them.
const char kEveryForm[] = R"(mapattributes 0x0080

resource 'STR#' 1 "Strings \"quoted\"" purgeable locked {
  "Café — über"
  ""
  "tab\tand\\"
}

resource 'STR ' 2 {
  "one string"
}

resource 'TEXT' 3 preload {
  "first line\r"
  "second"
}

resource 'CURS' 4 {
  hotspot 1 2
  "#o.x............"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "...............#"
}

resource 'PAT ' 5 {
  "#.#.#.#."
  ".#.#.#.#"
  "#.#.#.#."
  ".#.#.#.#"
  "#.#.#.#."
  ".#.#.#.#"
  "#.#.#.#."
  "........"
}

resource 'RCT#' 6 {
  rect 0 0 10 20
  rect -5 -6 32767 -32768
}

resource 'ALRT' 7 {
  bounds 40 40 140 340
  items 7
  stages 0x5555
}

resource 'DLOG' 8 {
  bounds 50 60 250 460
  proc 1
  visible 1
  goaway 0
  refcon -2
  items 8
  title "Odd"
  position 0x300A
}

resource 'DITL' 9 {
  button 90 230 110 290 "OK"
  checkbox disabled 10 10 30 200 "Twice"
  radio 40 10 60 200 "Once"
  static disabled 70 10 86 200 "^0"
  edit 100 10 116 200 ""
  control 120 10 140 200 300
  icon 10 250 42 282 1
  picture 0 0 50 50 128
  user 1 2 3 4
}

resource 'ppat' 10 {
  pattern
  "#......."
  ".#......"
  "..#....."
  "...#...."
  "....#..."
  ".....#.."
  "......#."
  ".......#"
  color "a" 65535 0 0
  color "b" 0 0 65535
  "abababab"
  "babababa"
  "abababab"
  "babababa"
  "abababab"
  "babababa"
  "abababab"
  "bbbbbbbb"
}

resource '\x00\xA5\'\\' -32768 attributes 0x81 {
  hex "00010203 04050607 08090A0B 0C0D0E0F"
  hex "10"
}
)";

TEST(ResourceText, EveryFormPrintsBackAsWritten) {
  ResourceImage image;
  std::string error;
  ASSERT_TRUE(CompileResourceText(kEveryForm, image, error)) << error;
  EXPECT_EQ(PrintResourceText(image), kEveryForm);

  const resfile::Resource* strings = image.Find('STR#', 1);
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(strings->name, "Strings \"quoted\"");
  // "Café" in Mac OS Roman: 0x8E for the e with an acute accent.
  EXPECT_EQ(strings->data[0], 0);
  EXPECT_EQ(strings->data[1], 3);
  EXPECT_EQ(strings->data[6], 0x8E);
  const resfile::Resource* cursor = image.Find('CURS', 4);
  ASSERT_EQ(cursor->data.size(), 68u);
  EXPECT_EQ(cursor->data[0], 0x90) << "data bits: '#' and 'x'";
  EXPECT_EQ(cursor->data[32], 0xC0) << "mask bits: '#' and 'o'";
  EXPECT_EQ(cursor->data[67], 2);
}

TEST(ResourceText, BytesWithoutATypedFormPrintAsHex) {
  // A string list that claims more strings than it holds, cursors of the
  // wrong size (empty among them) and an item list that claims two items and
  // ends inside the first cannot be written in their typed forms.
  const char source[] = R"(resource 'STR#' 1 {
  hex "00050141"
}

resource 'CURS' 2 {
  hex "0000"
}

resource 'CURS' 3 {
  hex ""
}

resource 'DITL' 4 {
  hex "00010000 00000000 00000000 00000801"
  hex "61"
}
)";
  ResourceImage image;
  std::string error;
  ASSERT_TRUE(CompileResourceText(source, image, error)) << error;
  EXPECT_EQ(PrintResourceText(image), source);
}

TEST(ResourceText, MistakesNameTheirLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"resource 'STR ' 1 {\n  \"a\"\n", "line 3: expected }"},
      {"resource 'STR' 1 { \"a\" }", "line 1: expected a four-character type in single quotes"},
      {"resource 'STR ' 40000 { \"a\" }", "line 1: expected a resource number"},
      {"resource 'STR ' 1 { \"a\" }\nresource 'STR ' 1 { \"b\" }",
       "line 2: resource 'STR ' 1 given twice"},
      {"resource 'CURS' 1 {\n  hotspot 0 0\n  \"##\"\n}", "line 3: a row needs 16 characters"},
      {"resource 'ICON' 1 {\n  \"?\"\n}", "line 2: a row needs 32 characters"},
      {"resource 'STR ' 1 {\n  \"a\" \"b\"\n}", "line 2: unexpected text in the body"},
      {"resource 'DITL' 1 {\n  knob 0 0 1 1\n}", "line 2: expected a dialog item"},
      {"resource 'TEXT' 1 {\n  hex \"ABC\"\n}", "line 2: hex needs an even number of digits"},
      {"resource 'TEXT' 1 {\n  \"\\q\"\n}", "line 2: unknown escape \\q"},
      {"resource 'TEXT' 1 {\n  \"\xE2\x82\xAC\"\n}", ""},
      {"resource 'TEXT' 1 {\n  \"\xE4\xB8\xAD\"\n}", "line 2: text with no Mac OS Roman form"},
      {"resource 'TEXT' 1 shiny {}", "line 1: unknown attribute shiny"},
      {"thing", "line 1: expected resource"},
      {"resource 'STR ' 1 { \"unterminated }", "line 1: unterminated quote"},
  };
  for (const Case& c : cases) {
    ResourceImage image;
    std::string error;
    const bool compiled = CompileResourceText(c.source, image, error);
    if (*c.message == '\0') {
      EXPECT_TRUE(compiled) << c.source << ": " << error;
      continue;
    }
    EXPECT_FALSE(compiled) << c.source;
    EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << c.source;
  }
}

}  // namespace
