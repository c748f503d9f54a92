/*
 * Performs rectangle arithmetic in 16-bit coordinates through Sum, and adds helpers that read
 * 'RCT#' lists, plot points and mark window areas for redraw. Centring is built in layers:
 * CenterRectOnRect finds a centre and passes it to CenterRectOnPoint, while MoveRectToXOfRect case
 * 5 and CenterRectOnDeepScreen both go through CenterRectOnRect. GetIndRect locks its resource and
 * hands the bytes to slibRectFromList, which does all bounds checking.
 */
#include "SupportLib/Geometry.h"

#include <utility>

#include "toolbox/Memory.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/Resources.h"

namespace {

// Computes in int, then converts to SInt16 so the result wraps to 16 bits.
SInt16 Sum(int a, int b) {
  return SInt16(a + b);
}

}  // namespace

void MakeRect(Point aPoint, Point bPoint, Rect* putRect) {
  Rect r{aPoint.v, aPoint.h, bPoint.v, bPoint.h};
  // The swaps accept the points in any order: (v10,h20) and (v5,h20) give top 5, bottom 10, left
  // and right 20.
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (r.left > r.right) std::swap(r.left, r.right);
  // With equal sides, right becomes left + 1, so the example becomes 20..21.
  if (r.left == r.right) r.right = Sum(r.left, 1);
  if (r.bottom == r.top) r.bottom = Sum(r.top, 1);
  *putRect = r;
}

void CenterRectOnPoint(Rect* theRect, Point thePoint) {
  const SInt16 height = Sum(theRect->bottom, -theRect->top);
  const SInt16 width = Sum(theRect->right, -theRect->left);
  // Example: height 11 at v 50 gives top 45 and bottom 56. Since height/2 truncates, an odd extra
  // pixel falls below the point.
  theRect->top = Sum(thePoint.v, -(height / 2));
  theRect->bottom = Sum(theRect->top, height);
  theRect->left = Sum(thePoint.h, -(width / 2));
  theRect->right = Sum(theRect->left, width);
}

void CenterRectOnRect(Rect* theRect, const Rect* theCenterer) {
  Point centre;
  centre.h = Sum(theCenterer->left, SInt16(Sum(theCenterer->right, -theCenterer->left) / 2));
  centre.v = Sum(theCenterer->top, SInt16(Sum(theCenterer->bottom, -theCenterer->top) / 2));
  CenterRectOnPoint(theRect, centre);
}

void MoveRectToXOfRect(Rect* movingRect, const Rect* targetRect, UInt16 theDest) {
  // Size is measured first, so each case can set one edge and rebuild the opposite edge from it.
  const SInt16 height = Sum(movingRect->bottom, -movingRect->top);
  const SInt16 width = Sum(movingRect->right, -movingRect->left);
  switch (theDest) {
    case 1:
      movingRect->top = targetRect->top;
      movingRect->bottom = Sum(movingRect->top, height);
      break;
    case 2:
      movingRect->left = targetRect->left;
      movingRect->right = Sum(movingRect->left, width);
      break;
    case 3:
      movingRect->bottom = targetRect->bottom;
      movingRect->top = Sum(movingRect->bottom, -height);
      break;
    case 4:
      movingRect->right = targetRect->right;
      movingRect->left = Sum(movingRect->right, -width);
      break;
    case 5:
      CenterRectOnRect(movingRect, targetRect);
      break;
    default:
      break;
  }
}

void NormalizeRect(const Rect* base, Rect* norm) {
  // Only base's top-left corner is used, and norm's size stays unchanged.
  norm->top = Sum(norm->top, -base->top);
  norm->bottom = Sum(norm->bottom, -base->top);
  norm->left = Sum(norm->left, -base->left);
  norm->right = Sum(norm->right, -base->left);
}

void RectToZeroZero(Rect* theRect) {
  theRect->bottom = Sum(theRect->bottom, -theRect->top);
  theRect->right = Sum(theRect->right, -theRect->left);
  theRect->top = 0;
  theRect->left = 0;
}

bool slibRectFromList(const UInt8* bytes, size_t size, SInt16 number, Rect* back) {
  *back = Rect{0, 0, 0, 0};
  // read16 is defined here but first called after the checks below, so a null bytes pointer is
  // never dereferenced.
  auto read16 = [bytes](size_t offset) {
    return SInt16(UInt16(bytes[offset] << 8 | bytes[offset + 1]));
  };
  if (!bytes || size < 2) return false;
  const SInt16 count = read16(0);
  // A zero or negative count rejects every number.
  if (number < 1 || number > count) return false;
  // Each rectangle takes 8 bytes after the 2-byte count. Number 3 starts at 2 + 16 = 18 and needs
  // size of at least 26.
  const size_t offset = 2 + 8 * size_t(number - 1);
  if (offset + 8 > size) return false;
  *back = Rect{read16(offset), read16(offset + 2), read16(offset + 4), read16(offset + 6)};
  return true;
}

void GetIndRect(Rect* back, SInt16 ID, SInt16 number) {
  *back = Rect{0, 0, 0, 0};
  Handle list = GetResource('RCT#', ID);
  // An empty handle (*list null) also yields the zero rectangle.
  if (!list || !*list) return;
  const SInt8 state = HGetState(list);
  HLock(list);
  slibRectFromList(reinterpret_cast<const UInt8*>(*list), size_t(GetHandleSize(list)), number,
                   back);
  HSetState(list, state);
  // The resource is released after each lookup, so every call reads it again through GetResource.
  ReleaseResource(list);
}

void PlotPoint(Point thePoint) {
  // A one-by-one rectangle is painted with the pen pattern and mode.
  Rect pixel{thePoint.v, thePoint.h, Sum(thePoint.v, 1), Sum(thePoint.h, 1)};
  PaintRect(&pixel);
}

Boolean RectFullyInRgn(const Rect* theRect, RgnHandle theRgn) {
  if (!theRgn) return false;
  Rect bounds;
  GetRegionBounds(theRgn, &bounds);
  return theRect->top >= bounds.top && theRect->left >= bounds.left &&
         theRect->bottom <= bounds.bottom && theRect->right <= bounds.right;
}

void SetControlRectangle(ControlRef theControl, const Rect* theRect) {
  MoveControl(theControl, theRect->left, theRect->top);
  SizeControl(theControl, Sum(theRect->right, -theRect->left), Sum(theRect->bottom, -theRect->top));
}

Boolean CenterRectOnDeepScreen(Rect* theRect) {
  // Passing the largest coordinate range lets GetMaxDevice consider every screen. With no device,
  // theRect is left unchanged.
  const Rect everywhere{-32767, -32767, 32767, 32767};
  if (GDHandle deepest = GetMaxDevice(&everywhere)) CenterRectOnRect(theRect, &(*deepest)->gdRect);
  return false;
}

void GetOrigin(Point* thePoint) {
  Rect bounds{0, 0, 0, 0};
  GrafPtr port = nullptr;
  GetPort(&port);
  // Without a current port, the origin reports (0, 0).
  if (port) GetPortBounds(port, &bounds);
  thePoint->v = bounds.top;
  thePoint->h = bounds.left;
}

void ZapRect(WindowRef theWindow, const Rect* theRect) {
  if (!theWindow || !IsWindowVisible(theWindow)) return;
  GrafPtr saved = nullptr;
  // The window's port is made current for the invalidation, and the saved port is restored
  // afterwards.
  QDSwapPort(GetWindowPort(theWindow), &saved);
  InvalWindowRect(theWindow, theRect);
  QDSwapPort(saved, nullptr);
}
