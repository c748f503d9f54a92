/*
 * Drives a TextEdit record with key codes, then checks the text, teLength and the caret. Each case
 * creates, edits and disposes its own record. A separate test holds the text to at most 32767
 * bytes, both when it is set and when it is typed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/Memory.h"
#include "toolbox/TextEdit.h"

namespace {

// The text handle has no terminator, so its size gives the length of the string.
std::string Text(TEHandle te) {
  Handle h = TEGetText(te);
  return std::string(*h, size_t(GetHandleSize(h)));
}

TEST(TextEdit, KeysEditTheTextAtTheSelection) {
  struct Case {
    const char* text;
    long selStart, selEnd;
    std::string keys;
    const char* expected;
    SInt16 caret;
  } cases[] = {
      {"", 0, 0, "ab", "ab", 2},
      {"hello", 5, 5, "\x08\x08", "hel", 3},
      {"hello", 1, 4, "a", "hao", 2},
      {"hello", 1, 4, "\x08", "ho", 1},
      {"hello", 0, 0, "\x08", "hello", 0},
      {"hello", 2, 2,
       "\x1C\x1C\x1C"
       "X",
       "Xhello", 1},
      {"hello", 1, 3,
       "\x1D"
       "X",
       "helXlo", 4},
      {"hello", 2, 2,
       "\x1F"
       "!",
       "hello!", 6},
      {"hello", 4, 4,
       "\x1E"
       "!",
       "!hello", 1},
      {"hello", 9, -3, "X", "X", 1},  // the selection is pinned and ordered: all of it
  };
  // Backspace (0x08) removes the selection, or the character before the caret. 0x1C to 0x1F move
  // the caret; 0x1D on selection 1..3 lands on 3, the selection's end. A selection of 9..-3 is
  // pinned and ordered to 0..5, so "X" replaces all of "hello".
  for (const Case& c : cases) {
    TEHandle te = TENew(nullptr, nullptr);
    ASSERT_NE(te, nullptr);
    TESetText(c.text, long(strlen(c.text)), te);
    TESetSelect(c.selStart, c.selEnd, te);
    for (char key : c.keys) TEKey(CharParameter(UInt8(key)), te);
    EXPECT_EQ(Text(te), c.expected) << c.text << " keys " << c.keys.size();
    // teLength must stay in step with the handle's actual text.
    EXPECT_EQ((**te).teLength, SInt16(strlen(c.expected)));
    EXPECT_EQ((**te).selStart, c.caret);
    EXPECT_EQ((**te).selEnd, c.caret);
    TEDispose(te);
  }
}

TEST(TextEdit, TextStaysWithin32767Bytes) {
  TEHandle te = TENew(nullptr, nullptr);
  std::string big(40000, 'x');
  TESetText(big.data(), long(big.size()), te);
  EXPECT_EQ((**te).teLength, 32767);
  // At the limit a typed character is dropped, while backspace still removes one.
  TEKey('y', te);
  EXPECT_EQ((**te).teLength, 32767);
  TEKey(0x08, te);
  EXPECT_EQ((**te).teLength, 32766);
  TEDispose(te);
}

}  // namespace
