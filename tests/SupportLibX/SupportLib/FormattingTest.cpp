/*
 * Checks the SupportLib formatting routines by drawing each into a fresh offscreen world and
 * comparing the result with plain DrawString of the text it should produce. The comparison covers
 * every pixel and the final pen position. Draw saves and restores the current GWorld around each
 * drawing, so lambdas can nest calls to it. P builds the length-prefixed strings the Toolbox calls
 * take. Later tests check the string and handle helpers by their bytes, key classes from
 * CheckSpecial, room checks on TextEdit records and edit-text controls, and number parsing from an
 * edit-text control set up through the WindowTest fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SupportLib/Formatting.h"
#include "platform/windows/WindowTestSupport.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Memory.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/Resources.h"
#include "toolbox/Time.h"
#include "toolbox/ToolboxTesting.h"

namespace {

// The length byte is s.size() cast to UInt8, so callers keep text to 255 characters; "abc" gives
// {3, 'a', 'b', 'c'}.
std::vector<UInt8> P(const std::string& s) {
  std::vector<UInt8> p(1, UInt8(s.size()));
  p.insert(p.end(), s.begin(), s.end());
  return p;
}

// What a drawing does to a fresh white port: its pixels and where the pen
// ends. Drawing starts with the pen at (4, 16).
struct Drawn {
  // Row after row, 24 rows of 220 pixels, copied out before the world is disposed so the Drawn
  // outlives it.
  std::vector<UInt32> pixels;
  Point pen;
  // Two drawings that put down the same glyphs but leave the pen in different places compare
  // unequal.
  bool operator==(const Drawn& other) const {
    return pixels == other.pixels && pen.h == other.pen.h && pen.v == other.pen.v;
  }
};

// Each call gets its own white 24-by-220 world at 32 bits a pixel with the pen at (4, 16), so
// drawings never see each other's pixels.
Drawn Draw(const std::function<void()>& drawing) {
  CGrafPtr savedPort;
  GDHandle savedDevice;
  GetGWorld(&savedPort, &savedDevice);
  Rect bounds = {0, 0, 24, 220};
  GWorldPtr world = nullptr;
  // EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  SetGWorld(world, nullptr);
  EraseRect(&bounds);
  MoveTo(4, 16);
  drawing();
  Drawn drawn;
  GetPen(&drawn.pen);
  PixMapHandle pm = GetGWorldPixMap(world);
  for (int v = 0; v < bounds.bottom; ++v) {
    // Rows are found through the pixmap's row bytes, not 220 * 4, because the stride may be wider
    // than the visible pixels.
    const UInt32* row =
        reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + v * GetPixRowBytes(pm));
    drawn.pixels.insert(drawn.pixels.end(), row, row + bounds.right);
  }
  // The saved port goes back before the world is disposed, so the current port is never left
  // pointing at a freed world.
  SetGWorld(savedPort, savedDevice);
  DisposeGWorld(world);
  return drawn;
}

Drawn DrawnString(const std::string& text) {
  // The reference every formatting routine is held to: the expected text drawn from the same
  // start.
  return Draw([&] { DrawString(P(text).data()); });
}

TEST(Formatting, NumbersAndHexDrawAsTheirText) {
  // The count-of-0 case must draw nothing at all, matching an empty string.
  const UInt8 stream[] = {1, 2, 255};
  struct Case {
    std::function<void()> drawing;
    std::string text;
  } cases[] = {
      {[] { WriteHexByte(0); }, "$00"},
      {[] { WriteHexByte(0x0A); }, "$0A"},
      {[] { WriteHexWord(0x1234); }, "$1234"},
      {[] { WriteHexWord(0xFF); }, "$00FF"},
      {[] { WriteHexLong(10); }, "$0000000A"},
      {[] { WriteHexLong(0xFEDCBA98); }, "$FEDCBA98"},
      {[&] { WriteHexByteStream(3, stream); }, "$01$02$FF"},
      {[&] { WriteHexByteStream(0, stream); }, ""},
      {[] { WriteNum(-5); }, "-5"},
      {[] { WriteNum(-32768); }, "-32768"},
      {[] { WriteNumL(-2147483647 - 1); }, "-2147483648"},
      {[] { DrawCFString(CFSTR("caf\xC3\xA9")); }, "caf\x8E"},  // Mac OS Roman e-acute
      {[] {
         // A three-byte UTF-8 character that has a Mac OS Roman form is drawn as that one byte,
         // between its neighbours.
         DrawCFString(
             CFSTR("a\xE2\x82\xAC"
                   "b"));
       },
       "a\xDB"
       "b"},
      {[] {
         // A four-byte UTF-8 character is replaced by a single '?' while the characters on both
         // sides still draw.
         DrawCFString(
             CFSTR("a\xF0\x9F\x98\x80"
                   "b"));
       },
       "a?b"},  // no Mac OS Roman form
      {[] { DrawCFString(nullptr); }, ""},
  };
  // If two different texts drew alike, every equality below would pass without proving anything.
  ASSERT_FALSE(DrawnString("$0A") == DrawnString("$A0"));  // the comparison sees the glyphs
  // The expected text is streamed into the failure message so a failing case names itself.
  for (const Case& c : cases) EXPECT_TRUE(Draw(c.drawing) == DrawnString(c.text)) << c.text;

  // A string too long for a length-prefixed string: its first 255 characters.
  std::string longText(300, 'w');
  // Made with a Create call, so the test owns this string and releases it once drawn.
  CFStringRef longString =
      CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(longText.data()),
                              CFIndex(longText.size()), kCFStringEncodingMacRoman, false);
  EXPECT_TRUE(Draw([&] { DrawCFString(longString); }) == DrawnString(std::string(255, 'w')));
  CFRelease(longString);
}

// The drawing after each styled string is a plain "x"; if the face stayed bold or italic, that x
// would differ from the reference.
TEST(Formatting, StyledStringsPutTheFaceBackToPlain) {
  auto styled = [](StyleParameter face, const char* text) {
    return [=] {
      TextFace(face);
      DrawString(P(text).data());
      TextFace(normal);
      DrawString(P("x").data());
    };
  };
  EXPECT_TRUE(Draw([] {
                DrawBoldString(P("Bold").data());
                DrawString(P("x").data());
              }) == Draw(styled(bold, "Bold")));
  EXPECT_TRUE(Draw([] {
                DrawItalString(P("Ital").data());
                DrawString(P("x").data());
              }) == Draw(styled(italic, "Ital")));
}

// Where each positioned drawing starts, as h and baseline v.
TEST(Formatting, PositionedDrawingStartsWhereDescribed) {
  const std::string text = "Quill";
  const Rect wide = {2, 10, 20, 110};
  const Rect narrow = {2, 40, 20, 46};  // narrower than the text: it overhangs both sides
  auto at = [&](short h, short v, const std::string& s) {
    return Draw([=] {
      MoveTo(h, v);
      DrawString(P(s).data());
    });
  };
  // Width is measured inside Draw so it uses the same port and font as the drawings it predicts.
  short width = 0;
  Draw([&] { width = StringWidth(P(text).data()); });
  // CtrDraw centres on half of 200, with 18 as the baseline: a text 30 pixels wide would start at
  // h 85.
  EXPECT_TRUE(Draw([&] { CtrDraw(P(text).data(), 18, 200); }) ==
              at(short(100 - width / 2), 18, text));
  // Centred in the rectangle: left 10 plus half of its 100-pixel span, minus half the text width,
  // on the bottom edge 20 as baseline.
  EXPECT_TRUE(Draw([&] { CtrDraw2(P(text).data(), &wide); }) ==
              at(short(10 + (50 - width / 2)), 20, text));
  // The narrow box spans 6 pixels, so the start is 40 + 3 - width / 2.
  EXPECT_TRUE(Draw([&] { CtrDraw2(P(text).data(), &narrow); }) ==
              at(short(40 + (3 - width / 2)), 20, text));
  // Confirms the narrow case really starts left of the box, so the overhang is exercised.
  EXPECT_LT(40 + (3 - width / 2), 40);
  // Centres across but keeps the vertical 13 the pen already had, not the box's bottom.
  EXPECT_TRUE(Draw([&] {
                MoveTo(0, 13);
                StringInBoxNoV(P(text).data(), &wide);
              }) == at(short(10 + (50 - width / 2)), 13, text));
  // In bold, then plain again for what follows.
  EXPECT_TRUE(Draw([&] {
                // The reference below shows the number drawn bold and centred, and the following
                // "x" plain.
                NumInBox(-42, &wide);
                DrawString(P("x").data());
              }) == Draw([&] {
                TextFace(bold);
                MoveTo(short(10 + (50 - StringWidth(P("-42").data()) / 2)), 20);
                DrawString(P("-42").data());
                TextFace(normal);
                DrawString(P("x").data());
              }));
}

TEST(Formatting, NumInBoxRightJustEndsAtTheRightEdge) {
  const Rect box = {2, 10, 20, 110};
  // Zero, one digit, and a negative number whose sign is drawn too.
  for (SInt32 number : {0, 7, -1234}) {
    std::string text = std::to_string(number);
    Drawn drawn = Draw([&] { NumInBoxRightJust(number, &box); });
    Drawn expected = Draw([&] {
      short h = 110;
      // Walks the text from its last character to its first, taking each width off 110, so the
      // last character ends exactly at the right edge; for "7", h = 110 - CharWidth('7').
      for (auto it = text.rbegin(); it != text.rend(); ++it) h = short(h - CharWidth(*it));
      MoveTo(h, 20);
      DrawString(P(text).data());
      MoveTo(short(h + CharWidth(text[0])), 20);  // the pen ends after the first character
    });
    EXPECT_TRUE(drawn == expected) << number;
  }
}

TEST(Formatting, DrawDateUsesTheMonthNamesOfStringList23411) {
  // The application's resources, when the bundle has been built.
  const char* build = std::getenv("QB_BINARY_DIR");
  // The build directory comes from the environment, or the working directory when it is unset.
  std::filesystem::path program =
      std::filesystem::path(build ? build : ".") / "Quillby.app/Contents/MacOS/Quillby";
  CFBundleTestingSetMainExecutable(program.string());
  // Reset after pointing the bundle at the built program so resources load from it, and again at
  // the end so later tests do not see them.
  ResetToolboxForTesting();
  unsigned long now;
  GetDateTime(&now);
  DateTimeRec date;
  SecondsToDate(now, &date);
  Str255 month;
  GetIndString(month, 23411, date.month);
  // A real month name is required only when the resource file exists; otherwise the test still
  // compares DrawDate with whatever GetIndString gave.
  if (std::filesystem::exists(program.parent_path().parent_path() / "Resources/Quillby.rsrc")) {
    EXPECT_GT(month[0], 2);
  }
  // Expected layout: month name, a space, the day, a comma and a space, then the year.
  std::string expected = std::string(reinterpret_cast<const char*>(month + 1), month[0]) + " " +
                         std::to_string(date.day) + ", " + std::to_string(date.year);
  EXPECT_TRUE(Draw([] { DrawDate(); }) == DrawnString(expected)) << expected;
  ResetToolboxForTesting();
  CFBundleTestingSetMainExecutable("");
}

TEST(Formatting, StringsAndHandles) {
  Str255 target;
  // Four bytes: the length byte and the three characters.
  std::memcpy(target, P("abc").data(), 4);
  AppendString(P("def").data(), target);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(target + 1), target[0]), "abcdef");
  // Past 255 characters the rest is cut off.
  std::vector<UInt8> big = P(std::string(200, 'x'));
  // 200 x's plus 100 y's would make 300, so AppendString keeps 255: 200 x's then 55 y's.
  std::memcpy(target, big.data(), big.size());
  AppendString(P(std::string(100, 'y')).data(), target);
  EXPECT_EQ(target[0], 255);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(target + 1), 255),
            std::string(200, 'x') + std::string(55, 'y'));

  // CopyString copies the length byte as well, hence the 5-byte comparison starting at the length
  // byte.
  CopyString(P("copy").data(), target);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(target), 5),
            "\x04"
            "copy");

  // The handle holds only the characters, with no length byte, and comes back locked.
  Handle h = StringToHandle(P("Ready").data());
  EXPECT_EQ(std::string(*h, size_t(GetHandleSize(h))), "Ready");
  EXPECT_TRUE(HGetState(h) & kHandleLockedMask);
  DisposeHandle(h);

  // HandleToString must leave the lock state as it found it, and caps the copy at 255 bytes.
  struct Case {
    std::string bytes;
    bool locked;
    std::string expected;
  } cases[] = {
      {"", false, ""},
      {"hello", false, "hello"},
      {"hello", true, "hello"},
      {std::string(300, 'z'), false, std::string(255, 'z')},  // not 300 mod 256 = 44 bytes
  };
  // Each handle is exactly as long as its text, with no terminator, so the conversions rely on the
  // handle size alone.
  for (const Case& c : cases) {
    Handle text = NewHandle(Size(c.bytes.size()));
    std::memcpy(*text, c.bytes.data(), c.bytes.size());
    if (c.locked) HLock(text);
    Str255 out;
    HandleToString(text, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), c.expected);
    EXPECT_EQ(bool(HGetState(text) & kHandleLockedMask), c.locked);
    DisposeHandle(text);
  }

  // An empty handle reads as 0.
  struct Number {
    std::string text;
    SInt32 value;
  } numbers[] = {{"123", 123}, {"-45", -45}, {"", 0}};
  for (const Number& n : numbers) {
    Handle text = NewHandle(Size(n.text.size()));
    std::memcpy(*text, n.text.data(), n.text.size());
    EXPECT_EQ(HandleToNumber(text), n.value) << n.text;
    DisposeHandle(text);
  }
  // A long text no longer overruns the conversion's buffer.
  Handle digits = NewHandle(300);
  // 300 sevens are beyond any SInt32; the result is not checked, only that the call returns.
  std::memset(*digits, '7', 300);
  HandleToNumber(digits);
  DisposeHandle(digits);
}

// Ordinary characters and space are class 0, return 1, tab 2, backspace 3, the four codes 0x1C to
// 0x1F take 4 to 7 in the order listed, and 0x1B is 8.
TEST(Formatting, SpecialKeysAndTextEditRecords) {
  struct Key {
    char key;
    SInt16 place;
  } keys[] = {{'a', 0},  {' ', 0},  {'\r', 1}, {'\t', 2}, {0x08, 3},
              {0x1C, 4}, {0x1D, 5}, {0x1F, 6}, {0x1E, 7}, {0x1B, 8}};
  for (const Key& k : keys) EXPECT_EQ(CheckSpecial(k.key), k.place) << int(k.key);

  // Ten characters against a limit of 10: anything that adds text is refused, while backspace and
  // 0x1B pass.
  TEHandle te = TENew(nullptr, nullptr);
  TESetText("0123456789", 10, te);
  EXPECT_FALSE(FitInTE(te, 'a', 10));
  EXPECT_FALSE(FitInTE(te, ' ', 10));  // space and return need room
  EXPECT_FALSE(FitInTE(te, '\r', 10));
  EXPECT_TRUE(FitInTE(te, 0x08, 10));
  EXPECT_TRUE(FitInTE(te, 0x1B, 10));
  EXPECT_TRUE(FitInTE(te, 'a', 11));
  // With two characters selected, typing replaces them, so one more character fits under the same
  // limit of 10.
  TESetSelect(2, 4, te);
  EXPECT_TRUE(FitInTE(te, 'a', 10));
  TEDispose(te);
}

class FormattingControls : public WindowTest {};

// Nine characters against a limit of 10 leaves room; against 9 only non-text keys such as tab fit.
TEST_F(FormattingControls, EditTextFieldsGiveNumbersAndRoom) {
  WindowRef window = MakeWindow(10, 10, 200, 100);
  Rect bounds = {10, 10, 30, 150};
  ControlRef edit = nullptr;
  ASSERT_EQ(noErr, CreateEditTextControl(window, &bounds, CFSTR("123456789"), false, false, nullptr,
                                         &edit));
  EXPECT_TRUE(FitInEditText(edit, 'a', 10));
  EXPECT_FALSE(FitInEditText(edit, 'a', 9));
  EXPECT_TRUE(FitInEditText(edit, '\t', 9));
  // Selecting characters 1 to 3 frees two places, so 'a' fits under the limit of 9 again.
  ControlEditTextSelectionRec selection = {1, 3};
  SetControlData(edit, 5, kControlEditTextSelectionTag, sizeof selection, &selection);
  EXPECT_TRUE(FitInEditText(edit, 'a', 9));

  // Parses hex after 0x, octal after a leading 0 (017 is 15), empty as 0, and the UInt32 maximum.
  struct Case {
    const char* text;
    UInt32 value;
  } cases[] = {
      {"123456789", 123456789}, {"0x1F", 31}, {"017", 15}, {"", 0}, {"4294967295", 4294967295u}};
  for (const Case& c : cases) {
    SetControlData(edit, 5, kControlEditTextTextTag, Size(std::strlen(c.text)), c.text);
    EXPECT_EQ(TextEditNumValUnsigned32(edit), c.value) << c.text;
  }
}

}  // namespace
