/*
 * Checks how colours become pixel values on the current port's device, and how those values turn
 * back into colours. At 8 bits a colour goes to the nearest standard table entry. At 1 bit a
 * colour is white or not. At 32 bits the value is the high byte of each channel. It also checks
 * search procedures added with AddSearch: they run newest first, can answer an index outright or
 * pass a changed colour on, and belong to the device that was current when they were added.
 */
#include <gtest/gtest.h>

#include "PixelPicture.h"
#include "toolbox/QuickDraw.h"

namespace {

using qdtest::TestPort;

TEST(ColorMatchTest, EightBitColoursGoToTheNearestStandardEntry) {
  TestPort port(2, 2, 8);
  struct Case {
    RGBColor color;
    long index;
  } cases[] = {
      {{0xFFFF, 0xFFFF, 0xFFFF}, 0},    // white
      {{0x0000, 0x0000, 0x0000}, 255},  // black
      {{0xFFFF, 0x0000, 0x0000}, 35},   // red: the cube's (FF, 00, 00)
      {{0x3333, 0x6666, 0x9999}, 164},  // an exact cube entry
      {{0x0000, 0x0000, 0x1111}, 244},  // end of the blue ramp
      {{0x8888, 0x8888, 0x8888}, 249},  // on the grey ramp
      {{0x2525, 0x0404, 0xF5F5}, 174},  // palette blue: nearest is (33, 00, FF)
      {{0xFFFF, 0xFFFF, 0xFFFE}, 0},    // all but white rounds to white on 8 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Color2Index(&c.color), c.index)
        << std::hex << c.color.red << "," << c.color.green << "," << c.color.blue;
  }
  RGBColor back;
  Index2Color(35, &back);
  EXPECT_EQ(back.red, 0xFFFF);
  EXPECT_EQ(back.green, 0);
  Index2Color(249, &back);
  EXPECT_EQ(back.blue, 0x8888);
}

TEST(ColorMatchTest, OneBitIsWhiteOrNotAndThirtyTwoBitIsExact) {
  {
    TestPort port(2, 2, 1);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF}, almost{0xFFFF, 0xFFFF, 0xFFFE},
        yellow{0xFFFF, 0xFFFF, 0};
    EXPECT_EQ(Color2Index(&white), 0);
    // One unit short of full blue is enough to leave white at 1 bit, whereas at 8 bits the same
    // colour rounds to index 0.
    EXPECT_EQ(Color2Index(&almost), 1);
    EXPECT_EQ(Color2Index(&yellow), 1);
  }
  {
    TestPort port(2, 2, 32);
    const RGBColor c{0x1234, 0x5678, 0x9ABC};
    // The value is the high byte of each channel: 0x1234, 0x5678 and 0x9ABC give 0x12, 0x56 and
    // 0x9A.
    EXPECT_EQ(Color2Index(&c), 0x12569A);
    SetCPixel(1, 1, &c);
    RGBColor read;
    GetCPixel(1, 1, &read);
    // Reading back repeats the stored byte in both halves, so 0x12 becomes 0x1212.
    EXPECT_EQ(read.red, 0x1212);
    EXPECT_EQ(read.blue, 0x9A9A);
  }
}

// AnythingToRed stores up to eight colours it is shown, so a test can tell whether it was called
// and with what.
RGBColor gSeen[8];
int gSeenCount = 0;

Boolean AnythingToRed(RGBColor* rgb, long*) {
  if (gSeenCount < 8) gSeen[gSeenCount++] = *rgb;
  *rgb = RGBColor{0xFFFF, 0, 0};
  return false;
}

Boolean GreenIsSeven(RGBColor* rgb, long* position) {
  if (rgb->red == 0 && rgb->green == 0xFFFF && rgb->blue == 0) {
    *position = 7;
    return true;
  }
  return false;
}

TEST(ColorMatchTest, SearchProceduresRunNewestFirstOnTheCurrentDevice) {
  TestPort port(2, 2, 8);
  ColorSearchUPP toRed = NewColorSearchUPP(AnythingToRed);
  ColorSearchUPP seven = NewColorSearchUPP(GreenIsSeven);
  AddSearch(toRed);
  AddSearch(seven);
  const RGBColor green{0, 0xFFFF, 0}, blue{0, 0, 0xFFFF};
  gSeenCount = 0;
  EXPECT_EQ(Color2Index(&green), 7) << "the newest procedure answers first";
  // AnythingToRed never ran, because an answer of true ends the search.
  EXPECT_EQ(gSeenCount, 0);
  // GreenIsSeven declines blue, then AnythingToRed turns it red and also declines, so the red
  // matches entry 35.
  EXPECT_EQ(Color2Index(&blue), 35) << "a false answer passes the changed colour on";
  ASSERT_EQ(gSeenCount, 1);
  EXPECT_EQ(gSeen[0].blue, 0xFFFF);

  DelSearch(seven);
  EXPECT_EQ(Color2Index(&green), 35);
  DelSearch(toRed);
  DelSearch(toRed);  // not installed any more: nothing happens
  // With no procedure left, green takes its plain nearest entry.
  EXPECT_EQ(Color2Index(&green), 185);

  // Procedures belong to the device they were added to.
  AddSearch(toRed);
  {
    TestPort other(2, 2, 8);
    // The new port's device has no procedures, so green matches plainly; once that port goes, the
    // first device is current again.
    EXPECT_EQ(Color2Index(&green), 185);
  }
  EXPECT_EQ(Color2Index(&green), 35);
  DisposeColorSearchUPP(toRed);
  DisposeColorSearchUPP(seven);
}

TEST(ColorMatchTest, DrawingColoursPassTheSearchProceduresAtEveryDepth) {
  for (int depth : {8, 32}) {
    SCOPED_TRACE(testing::Message() << "depth " << depth);
    TestPort port(4, 1, depth);
    AddSearch(qdtest::NonWhiteToBlack);
    const RGBColor orange{0xF5F5, 0x9F9F, 0x0808};
    RGBForeColor(&orange);
    const Rect left{0, 0, 1, 2};
    PaintRect(&left);
    SetCPixel(3, 0, &orange);
    // PaintRect and SetCPixel both pass through the procedure, so orange becomes black at 8 and at
    // 32 bits and columns 0, 1 and 3 are set.
    EXPECT_TRUE(qdtest::PictureIs(port.world(), {"##.#"}));
  }
}

}  // namespace
