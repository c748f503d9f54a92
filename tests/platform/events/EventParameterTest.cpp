/*
 * Tests typed event parameters. It covers creating events, reading their class, kind and time,
 * storing parameters by name and type, and reading them back with an exact type, the wild card, or
 * a coerced type. It also checks the refusals for missing parameters, short buffers, impossible
 * coercions and null arguments. ScopedEvent ties an event to a test's scope. A second set of the
 * same name replaces both the type and the value, and retain and release counts decide how long an
 * event lives.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/CarbonEvents.h"

namespace {

// An event released at the end of the test.
struct ScopedEvent {
  // The defaults make a window bounds-changed event with time zero. A failed create is reported
  // but not fatal, so the event may stay null.
  ScopedEvent(UInt32 eventClass = kEventClassWindow, UInt32 kind = kEventWindowBoundsChanged) {
    EXPECT_EQ(CreateEvent(nullptr, eventClass, kind, 0, kEventAttributeNone, &event), noErr);
  }
  ~ScopedEvent() { ReleaseEvent(event); }
  EventRef event = nullptr;
};

TEST(EventParameters, RoundTripWithTypeAndSize) {
  ScopedEvent e(kEventClassCommand, kEventCommandProcess);
  EXPECT_EQ(GetEventClass(e.event), UInt32(kEventClassCommand));
  EXPECT_EQ(GetEventKind(e.event), UInt32(kEventCommandProcess));
  // A time of zero at creation is replaced by the current time, so the stored time is positive.
  EXPECT_GT(GetEventTime(e.event), 0.0) << "a zero time means now";

  HICommand command{};
  command.commandID = 'new ';
  command.menu.menuItemIndex = 3;
  ASSERT_EQ(
      SetEventParameter(e.event, kEventParamDirectObject, typeHICommand, sizeof command, &command),
      noErr);

  HICommand read{};
  EventParamType actualType = 0;
  ByteCount actualSize = 0;
  // Reading with the stored type copies the value back and reports that type and its size.
  ASSERT_EQ(GetEventParameter(e.event, kEventParamDirectObject, typeHICommand, &actualType,
                              sizeof read, &actualSize, &read),
            noErr);
  EXPECT_EQ(read.commandID, UInt32('new '));
  EXPECT_EQ(read.menu.menuItemIndex, 3);
  EXPECT_EQ(actualType, EventParamType(typeHICommand));
  EXPECT_EQ(actualSize, sizeof(HICommand));

  // The wild card gives the parameter as it is stored; a null buffer asks
  // only for its type and size.
  actualType = 0;
  actualSize = 0;
  ASSERT_EQ(GetEventParameter(e.event, kEventParamDirectObject, typeWildCard, &actualType, 0,
                              &actualSize, nullptr),
            noErr);
  EXPECT_EQ(actualType, EventParamType(typeHICommand));
  EXPECT_EQ(actualSize, sizeof(HICommand));
}

TEST(EventParameters, RefusesMissingParametersShortBuffersAndImpossibleTypes) {
  ScopedEvent e;
  Rect bounds{10, 20, 110, 220};
  ASSERT_EQ(
      SetEventParameter(e.event, kEventParamCurrentBounds, typeQDRectangle, sizeof bounds, &bounds),
      noErr);

  // The sentinel proves that a missing parameter leaves the output buffer untouched.
  UInt32 attributes = 0xDEADBEEF;
  EXPECT_EQ(GetEventParameter(e.event, kEventParamAttributes, typeUInt32, nullptr,
                              sizeof attributes, nullptr, &attributes),
            eventParameterNotFoundErr);
  EXPECT_EQ(attributes, 0xDEADBEEFu);

  // Too small a buffer is refused and left alone; the size needed is told.
  unsigned char small[sizeof(Rect) + 2];
  std::memset(small, 0xAA, sizeof small);
  ByteCount needed = 0;
  // The call claims sizeof(Rect) - 1 bytes of room, but the array has two more. Every byte staying
  // 0xAA shows nothing was written, not even past the claimed size, while needed still reports
  // sizeof(Rect).
  EXPECT_EQ(GetEventParameter(e.event, kEventParamCurrentBounds, typeQDRectangle, nullptr,
                              sizeof(Rect) - 1, &needed, small),
            paramErr);
  EXPECT_EQ(needed, sizeof(Rect));
  for (unsigned char byte : small) EXPECT_EQ(byte, 0xAA);

  Point point;
  // A rectangle has no coercion to a point, which gives errAECoercionFail rather than paramErr.
  EXPECT_EQ(GetEventParameter(e.event, kEventParamCurrentBounds, typeQDPoint, nullptr, sizeof point,
                              nullptr, &point),
            errAECoercionFail);

  EXPECT_EQ(GetEventParameter(nullptr, kEventParamCurrentBounds, typeQDRectangle, nullptr,
                              sizeof bounds, nullptr, &bounds),
            paramErr);
  // Non-zero size with null data is refused with paramErr.
  EXPECT_EQ(SetEventParameter(e.event, kEventParamAttributes, typeUInt32, 4, nullptr), paramErr);
}

TEST(EventParameters, ASecondValueReplacesTheFirst) {
  ScopedEvent e;
  UInt32 first = kWindowBoundsChangeOriginChanged;
  Point second{3, 4};
  SetEventParameter(e.event, kEventParamAttributes, typeUInt32, sizeof first, &first);
  SetEventParameter(e.event, kEventParamAttributes, typeQDPoint, sizeof second, &second);
  Point read{};
  EventParamType type = 0;
  ASSERT_EQ(GetEventParameter(e.event, kEventParamAttributes, typeWildCard, &type, sizeof read,
                              nullptr, &read),
            noErr);
  EXPECT_EQ(type, EventParamType(typeQDPoint));
  // Point{3, 4} is v = 3, h = 4, so h reading 4 shows the point replaced the earlier UInt32.
  EXPECT_EQ(read.h, 4);
}

TEST(EventParameters, CoercesPointsAndIntegersThatFit) {
  ScopedEvent e;
  // Stored as v = -7, h = 12, this reads back as an HIPoint of x = 12, y = -7.
  Point where{-7, 12};
  SetEventParameter(e.event, kEventParamMouseLocation, typeQDPoint, sizeof where, &where);
  double hiPoint[2] = {};
  ASSERT_EQ(GetEventParameter(e.event, kEventParamMouseLocation, typeHIPoint, nullptr,
                              sizeof hiPoint, nullptr, hiPoint),
            noErr);
  EXPECT_EQ(hiPoint[0], 12.0);
  EXPECT_EQ(hiPoint[1], -7.0);

  double fractional[2] = {5.75, -2.25};
  SetEventParameter(e.event, kEventParamWindowMouseLocation, typeHIPoint, sizeof fractional,
                    fractional);
  Point back{};
  ASSERT_EQ(GetEventParameter(e.event, kEventParamWindowMouseLocation, typeQDPoint, nullptr,
                              sizeof back, nullptr, &back),
            noErr);
  EXPECT_EQ(back.h, 5);
  // Coercing to a point rounds down, not toward zero: 5.75 becomes 5 and -2.25 becomes -3.
  EXPECT_EQ(back.v, -3) << "pixel coordinates round down";

  struct Case {
    SInt32 stored;
    EventParamType desired;
    bool fits;
  };
  // An SInt32 coerces only when its value is in the target's range. -1 does not fit UInt32; 70000
  // is above the SInt16 maximum of 32767; 65535 is the UInt16 maximum and 65536 is one too many.
  const Case cases[] = {
      {100, typeSInt16, true},    {-1, typeUInt32, false},   {-1, typeSInt16, true},
      {70000, typeSInt16, false}, {70000, typeUInt32, true}, {65535, typeUInt16, true},
      {65536, typeUInt16, false},
  };
  for (const Case& c : cases) {
    SetEventParameter(e.event, kEventParamClickCount, typeSInt32, sizeof c.stored, &c.stored);
    UInt32 out = 0;
    ByteCount size = 0;
    OSStatus status = GetEventParameter(e.event, kEventParamClickCount, c.desired, nullptr,
                                        sizeof out, &size, &out);
    EXPECT_EQ(status, c.fits ? OSStatus(noErr) : OSStatus(errAECoercionFail)) << c.stored;
    if (c.fits) {
      // A 2-byte result is taken from the low 16 bits of out, then sign- or zero-extended for its
      // type before it is compared with the stored value.
      SInt64 value = 0;
      if (c.desired == typeSInt16) value = SInt16(out & 0xFFFF);
      if (c.desired == typeUInt16) value = UInt16(out & 0xFFFF);
      if (c.desired == typeUInt32) value = out;
      EXPECT_EQ(value, c.stored);
      // The reported size follows the desired type: 4 for UInt32 and 2 for the 16-bit types.
      EXPECT_EQ(size, c.desired == typeUInt32 ? 4u : 2u);
    }
  }
}

TEST(EventParameters, RetainedEventsLiveUntilTheLastRelease) {
  EventRef event = nullptr;
  ASSERT_EQ(CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 1.5, 0, &event), noErr);
  // Create gives one reference and RetainEvent adds a second, so after one release the event and
  // its 1.5 time can still be read.
  EXPECT_EQ(RetainEvent(event), event);
  ReleaseEvent(event);
  EXPECT_EQ(GetEventKind(event), UInt32(kEventMouseDown)) << "one reference is left";
  EXPECT_EQ(GetEventTime(event), 1.5);
  ReleaseEvent(event);  // AddressSanitizer reports a leak or a double free
  // A null output pointer is refused with paramErr.
  EXPECT_EQ(CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, 0, nullptr), paramErr);
}

}  // namespace
