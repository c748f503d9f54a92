#pragma once
// Colour matching through the current device: each colour is shown to the
// device's search procedures (newest first) and then matched for the
// destination's depth. A matcher lives for one drawing call and remembers its
// answers, so a colour that recurs within the call is searched once.

#include <array>

#include "quickdraw/Surface.h"
#include "toolbox/QuickDraw.h"

namespace qd {

// The pixel value `color` gets on `surface` through `device`'s search
// procedures (none when device is null) and then plain matching.
UInt32 MatchThroughDevice(const Surface& surface, GDHandle device, const RGBColor& color);

class ColorMatcher {
 public:
  // Matches for `surface` on the current device.
  explicit ColorMatcher(const Surface& surface);
  // As above, consulting search procedures only when `useSearch` is true.
  ColorMatcher(const Surface& surface, bool useSearch);

  UInt32 Match(const RGBColor& color);
  // True when matching is a plain conversion (no search procedure applies).
  bool IsPlain() const { return !mDevice; }

 private:
  Surface mSurface;
  GDHandle mDevice = nullptr;  // null when no search procedure is installed
  std::array<UInt64, 64> mKeys{};
  std::array<UInt32, 64> mValues{};
};

}  // namespace qd
