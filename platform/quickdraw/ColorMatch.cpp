/*
 * Turns RGB colours into pixel values for a surface. A colour is first offered to the device's
 * chain of search procedures, with plain matching as the fallback, and ColorMatcher remembers the
 * answers per colour.
 */
#include "quickdraw/ColorMatch.h"

namespace qd {

UInt32 MatchThroughDevice(const Surface& surface, GDHandle device, const RGBColor& color) {
  RGBColor searched = color;
  if (device && *device) {
    // searched is shared along the chain, so a procedure that edits the colour without claiming it
    // changes what later procedures and MatchPlain see.
    for (SProcPtr node = (*device)->gdSearchProc; node; node = node->nxtSrch) {
      long position = 0;
      if (node->srchProc && node->srchProc(&searched, &position)) {
        switch (surface.depth) {
          case 1:
            // A claimed position is cut to the surface's depth: 1, 8 or 24 bits.
            return UInt32(position) & 1;
          case 8:
            return UInt32(position) & 0xFF;
          default:
            return UInt32(position) & 0xFFFFFF;
        }
      }
    }
  }
  return MatchPlain(surface, searched);
}

ColorMatcher::ColorMatcher(const Surface& surface) : ColorMatcher(surface, true) {}

ColorMatcher::ColorMatcher(const Surface& surface, bool useSearch) : mSurface(surface) {
  GDHandle device = useSearch ? GetGDevice() : nullptr;
  if (device && *device && (*device)->gdSearchProc) mDevice = device;
}

UInt32 ColorMatcher::Match(const RGBColor& color) {
  if (!mDevice) return MatchPlain(mSurface, color);
  const UInt64 key =
      (UInt64(color.red) << 32 | UInt64(color.green) << 16 | UInt64(color.blue)) | (1ull << 48);
  const size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 58);
  if (mKeys[slot] == key) return mValues[slot];
  const UInt32 value = MatchThroughDevice(mSurface, mDevice, color);
  mKeys[slot] = key;
  mValues[slot] = value;
  return value;
}

}  // namespace qd
