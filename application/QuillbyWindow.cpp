/*
 * The colouring window is made from the interface file's "MainWindow" layout. Its windowControl
 * record sits in a nonrelocatable block held by the reference constant, and its data handle holds
 * the two bundled pictures, the palette rectangle and the chosen colour. Creation fills both and
 * places the palette 20 pixels in from the lower-right corner of the content. Drawing puts the
 * main picture over the whole content, then the palette and instructions. A size change moves the
 * palette to keep that inset and redraws at once. Closing only hides the window;
 * DisposeQuillbyWIND frees the record, data, pictures and the window.
 */
#include "QuillbyWindow.h"

#include "PascalLiteral.h"
#include "QuillbyPainting.h"
#include "QuillbyStartup.h"
#include "SupportFiles/SupportFiles.h"
#include "toolbox/Memory.h"
#include "toolbox/Nib.h"

// Indexed row by row as the palette is drawn (3 * row + column), so black, the last entry, is the
// lower-right box and red the upper-left.
const RGBColor theColors[kQuillbyColorCount] = {
    {0xFFFF, 0x0000, 0x0000},  // red
    {0xF5F5, 0x9F9F, 0x0808},  // orange
    {0xFDFD, 0xFCFC, 0x0000},  // yellow
    {0x6464, 0xCDCD, 0x0000},  // green
    {0x2525, 0x0404, 0xF5F5},  // blue
    {0x3636, 0x0000, 0x6D6D},  // purple
    {0xFAFA, 0x0202, 0x9E9E},  // pink
    {0x9B9B, 0x3131, 0x0E0E},  // brown
    {0x0000, 0x0000, 0x0000},  // black
};

namespace {

// The palette: 3 by 3 boxes of 33 pixels, its lower-right corner this far in
// from the content's lower-right corner.
constexpr short kBoxSide = 33;
// 99 pixels. For content bounds {0, 0, 300, 400} the palette is {181, 281, 280, 380}: the bottom
// is 300 - 20 and the top is 280 - 99.
constexpr short kPaletteSide = 3 * kBoxSide;
constexpr short kPaletteInset = 20;
// The instructions: bands 14 pixels high stacked upward from 4 pixels above
// the palette, drawn bottom band first.
constexpr short kTextGap = 4;
// With the palette's top at 181, the first band runs from 163 to 177 and the next from 149 to 163.
constexpr short kTextBandHeight = 14;

// Creation and PrepareQuillbyWINDPictures use the same literals, so both name the same bundled
// files.
constexpr PascalLiteral kMainPictureName("qbmain.jpg");
constexpr PascalLiteral kPalettePictureName("qbpallete.jpg");
// Drawn in this order from the lowest band upward, so kLine4 reads at the top and kLine1 sits just
// above the palette.
constexpr PascalLiteral kLine1("resize the window");
constexpr PascalLiteral kLine2("To clear");
constexpr PascalLiteral kLine3("and make up Quillby");
constexpr PascalLiteral kLine4("Pick a color");

// The record's slots take the framework's routine shapes; these forward to
// the window's own routines.
void DrawQuillbyWindowProc(WindowRef theWindow, EventRecord*) {
  // Null data: DrawQuillbyWindow looks it up through the window itself.
  DrawQuillbyWindow(theWindow, nullptr);
}
void HitQuillbyWINDProc(WindowRef theWindow, EventRecord*) {
  // Null point: HitQuillbyWIND reads the mouse as it is now.
  HitQuillbyWIND(theWindow, nullptr);
}

// Frees what a half-made window holds; the window itself too.
void AbandonWindow(WindowRef window, windowControl* record, Handle data, Handle undo) {
  // Any of these may be null when its allocation failed.
  if (data) DisposeHandle(data);
  if (undo) DisposeHandle(undo);
  if (record) DisposePtr(reinterpret_cast<Ptr>(record));
  DisposeWindow(window);
}

// The activate and deactivate slots stay null, and sizing uses the library's generic routine; the
// window's own relayout runs from QuillbyWindowSizeCode.
void FillRecord(windowControl* record, Handle data, UndoControlHandle undo) {
  record->windowID = 0;
  record->drawMe = DrawQuillbyWindowProc;
  record->clickMe = HitQuillbyWINDProc;
  record->saveMe = SaveQuillbyWIND;
  record->closeMe = CloseQuillbyWIND;
  record->keyMe = KeyQuillbyWIND;
  record->editMe = EditQuillbyWINDWindow;
  record->activateMe = nullptr;
  record->deactMe = nullptr;
  record->sizeMe = supportGenericSizeProc;
  record->idleMe = IdleQuillbyWIND;
  record->appleEventMe = AEQuillbyWIND;
  record->generalMe = GenQuillbyWIND;
  record->commandMe = CommandQuillbyWIND;
  record->dataStore = data;
  record->dataStore2 = nullptr;
  record->helpHint = 0;
  record->lastID = 0;
  record->selectionRect = {0, 0, 0, 0};
  record->currentAction = 0;
  record->undoAction = undo;
  record->windowSizeBounds = {-1, -1, -1, -1};
  record->contentInset = {-1, -1, -1, -1};
  record->contentOffset = {0, 0};
  record->toolBarWide = 0;
  record->arrowAmount = 0;
  record->pageAmount = 0;
  record->maxContentHi = 0;
  record->maxContentWide = 0;
  record->auxControls = nullptr;
  record->hasSelection = false;
  record->windowDirty = false;
  record->windAlias = nullptr;
  record->refNum = 0;
  // A zero length byte makes the name an empty length-prefixed string.
  record->windowName[0] = 0;
}

}  // namespace

windowControl* QuillbyRecord(WindowRef theWindow) {
  // Null for a null window or one of another kind, so an About window's reference constant is
  // never read as this record.
  if (!theWindow || GetWindowKind(theWindow) != kQuillbyWindowKind) return nullptr;
  return reinterpret_cast<windowControl*>(GetWRefCon(theWindow));
}

QuillbyWindData* QuillbyData(WindowRef theWindow) {
  windowControl* record = QuillbyRecord(theWindow);
  // Null too when the data handle or its block is missing, so callers need check only one pointer.
  if (!record || !record->dataStore || !*record->dataStore) return nullptr;
  return reinterpret_cast<QuillbyWindData*>(*record->dataStore);
}

// --- Creation ------------------------------------------------------------------

WindowRef CreateOrShowQuillbyWIND(FileTracker* /*theFile*/, Boolean vis, Boolean newWindow) {
  // When newWindow is false, the first window of this kind found is shown and reused. When it is
  // true, another window is always made, as New and Open do.
  if (!newWindow) {
    if (WindowRef existing = FindWindowByKind(kQuillbyWindowKind)) {
      ShowWindow(existing);
      return existing;
    }
  }

  WindowRef window = nullptr;
  // On failure nothing has been allocated yet, so there is nothing to free.
  if (CreateWindowFromNib(gNibRef, CFSTR("MainWindow"), &window) != noErr || !window)
    return nullptr;

  auto* record = reinterpret_cast<windowControl*>(NewPtr(sizeof(windowControl)));
  SetWindowKind(window, kQuillbyWindowKind);
  Handle data = NewHandle(sizeof(QuillbyWindData));
  // Only the undo record is zero-filled; the data block's fields are set one by one below.
  Handle undo = NewHandleClear(sizeof(UndoControl));
  // Any failed allocation frees what did succeed along with the window, and the caller gets null.
  if (!record || !data || !undo) {
    AbandonWindow(window, record, data, undo);
    return nullptr;
  }

  InstallQuillbyWindowHandlers(window, 0, 0);
  // Every field gets a value, so that nothing ever reads stray bytes.
  FillRecord(record, data, reinterpret_cast<UndoControlHandle>(undo));
  SetWRefCon(window, reinterpret_cast<SRefCon>(record));

  // A pointer into the relocatable block; it stays valid only until memory moves.
  auto* windData = reinterpret_cast<QuillbyWindData*>(*data);
  windData->main = nullptr;
  windData->pal = nullptr;
  windData->fileDirty = false;
  windData->us = nullptr;
  // Strokes made before any colour is picked are black, like the text.
  windData->colorNow = kQuillbyBlack;
  PicHandle mainPicture = PictureFromBundledFile(kMainPictureName.text);
  PicHandle palettePicture = PictureFromBundledFile(kPalettePictureName.text);
  windData = reinterpret_cast<QuillbyWindData*>(*data);  // loading may have moved memory
  windData->main = mainPicture;
  windData->pal = palettePicture;

  Rect bounds;
  GetWindowPortBounds(window, &bounds);
  // The palette rectangle as in the worked example beside kPaletteSide; SizeQuillbyWIND later
  // keeps its size and moves it.
  windData->colorBox = {SInt16(bounds.bottom - kPaletteSide - kPaletteInset),
                        SInt16(bounds.right - kPaletteSide - kPaletteInset),
                        SInt16(bounds.bottom - kPaletteInset),
                        SInt16(bounds.right - kPaletteInset)};

  SizeQuillbyWINDControls(window);
  // When vis is false the window is still fully made, just left hidden.
  if (vis) ShowWindow(window);
  return window;
}

// Opens its own reference to the interface file, so gNibRef need not be open. The main picture is
// prepared against the window's content size, or {0, 0} when that cannot be read, and the palette
// picture without a size.
void PrepareQuillbyWINDPictures() {
  IBNibRef nib = nullptr;
  Point size = {0, 0};
  if (CreateNibReference(CFSTR("Quillby"), &nib) == noErr) {
    // The picture is drawn over the whole content.
    if (GetWindowContentSizeFromNib(nib, CFSTR("MainWindow"), &size) != noErr) size = {0, 0};
    DisposeNibReference(nib);
  }
  PrepareBundledPicture(kMainPictureName.text, &size, 1);
  PrepareBundledPicture(kPalettePictureName.text, nullptr, 0);
}

OSStatus InstallQuillbyWindowHandlers(WindowRef theWindow, long /*refCon*/, long /*flags*/) {
  static const slibWindowKindHandlers kHandlers = {
      QuillbyWindowDrawingCode, QuillbyWindowClickCode, QuillbyWindowStateChangeCode,
      QuillbyWindowSizeCode,    QuillbyWindowCloseCode,
  };
  // All five handlers are installed as one table; the library's status is returned.
  return slibInstallWindowKindHandlers(theWindow, kHandlers);
}

// --- Window event handlers ------------------------------------------------------

OSStatus QuillbyWindowDrawingCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                  void* inUserData) {
  auto window = static_cast<WindowRef>(inUserData);
  // Drawn first, then the event goes on to the next handler.
  DrawQuillbyWindow(window, QuillbyData(window));
  return CallNextEventHandler(inHandlerCallRef, inEvent);
}

OSStatus QuillbyWindowStateChangeCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                      void* /*inUserData*/) {
  // Passed on, but noErr is returned whatever the next handler gave; activation redraws nothing
  // here.
  CallNextEventHandler(inHandlerCallRef, inEvent);
  return noErr;
}

OSStatus QuillbyWindowSizeCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                               void* inUserData) {
  UInt32 attributes = 0;
  const OSStatus status = GetEventParameter(inEvent, kEventParamAttributes, typeUInt32, nullptr,
                                            sizeof attributes, nullptr, &attributes);
  // Unreadable attributes count as zero, which is not "moved only", so the window is laid out
  // again.
  if (status != noErr) attributes = 0;
  // A window that was only moved shows what it showed; anything that changed
  // its size (a resize, a zoom, or both at once with a move) lays it out
  // again, which also wipes the painting.
  const bool movedOnly = (attributes & kWindowBoundsChangeOriginChanged) &&
                         !(attributes & kWindowBoundsChangeZoom) &&
                         !(attributes & kWindowBoundsChangeSizeChanged);
  if (!movedOnly) SizeQuillbyWIND(static_cast<WindowRef>(inUserData), nullptr, nullptr, 0);
  CallNextEventHandler(inHandlerCallRef, inEvent);
  // The status of reading the attributes is returned, not the next handler's.
  return status;
}

OSStatus QuillbyWindowCloseCode(EventHandlerCallRef /*inHandlerCallRef*/, EventRef /*inEvent*/,
                                void* inUserData) {
  // Not passed on: the standard handler would dispose of the window.
  HideWindow(static_cast<WindowRef>(inUserData));
  return noErr;
}

// --- Drawing and sizing ------------------------------------------------------------

void DrawQuillbyWindow(WindowRef theWindow, QuillbyWindData* nowCD) {
  // With no data, even after looking it up, nothing is drawn and the port is untouched.
  if (!nowCD) nowCD = QuillbyData(theWindow);
  if (!nowCD) return;
  Rect bounds;
  GetWindowPortBounds(theWindow, &bounds);
  GrafPtr savedPort = nullptr;
  GetPort(&savedPort);
  SetPortWindowPort(theWindow);
  // The picture is stretched to the whole port bounds; without it, only the palette and text
  // appear.
  if (nowCD->main) DrawPicture(nowCD->main, &bounds);
  DrawColorBox(nowCD);
  SetPort(savedPort);
}

// The caller must pass non-null data and make the window's port current.
void DrawColorBox(QuillbyWindData* nowCD) {
  const Rect palette = nowCD->colorBox;
  for (short row = 0; row < 3; ++row) {
    for (short column = 0; column < 3; ++column) {
      Rect box;
      box.top = SInt16(palette.top + kBoxSide * row);
      box.left = SInt16(palette.left + kBoxSide * column);
      box.bottom = SInt16(box.top + kBoxSide);
      box.right = SInt16(box.left + kBoxSide);
      RGBForeColor(&theColors[3 * row + column]);
      PaintRect(&box);
      DrawGrayFrame(&box, /*changeIt=*/false, /*mode=*/0);
    }
  }
  // The last box left the foreground black, the colour of the text.
  const unsigned char* const lines[] = {kLine1.text, kLine2.text, kLine3.text, kLine4.text};
  // The band starts just above the palette, as wide as the palette, and each line is centred or
  // clipped by StringInBox within it.
  Rect band = {SInt16(palette.top - kTextGap - kTextBandHeight), palette.left,
               SInt16(palette.top - kTextGap), palette.right};
  for (const unsigned char* line : lines) {
    StringInBox(line, &band);
    band.bottom = band.top;
    band.top = SInt16(band.top - kTextBandHeight);
  }
}

void SizeQuillbyWIND(WindowRef theWindow, QuillbyWindData* nowCD, EventRecord* /*theEvent*/,
                     SInt16 /*how*/) {
  if (!nowCD) nowCD = QuillbyData(theWindow);
  if (!nowCD) return;
  GrafPtr savedPort = nullptr;
  GetPort(&savedPort);
  SetPortWindowPort(theWindow);
  Rect bounds;
  GetWindowPortBounds(theWindow, &bounds);
  // A reference: the moved rectangle is stored back in the window's data.
  Rect& palette = nowCD->colorBox;
  // Size is kept and the lower-right corner stays 20 pixels in. Growing the content to {0, 0, 350,
  // 500} moves the palette to {231, 381, 330, 480}.
  const short height = SInt16(palette.bottom - palette.top);
  const short width = SInt16(palette.right - palette.left);
  palette.bottom = SInt16(bounds.bottom - kPaletteInset);
  palette.right = SInt16(bounds.right - kPaletteInset);
  palette.top = SInt16(palette.bottom - height);
  palette.left = SInt16(palette.right - width);
  // Redrawn at once rather than marked for updating.
  DrawQuillbyWindow(theWindow, nowCD);
  SizeQuillbyWINDControls(theWindow);
  SetPort(savedPort);
}

void DisposeQuillbyWIND(WindowRef theWindow) {
  // Any other kind of window, or an invalid one, is left alone, so QuillbyEnd can call this for
  // every window.
  windowControl* record = IsValidWindowPtr(theWindow) ? QuillbyRecord(theWindow) : nullptr;
  if (!record) return;
  if (QuillbyWindData* data = QuillbyData(theWindow)) {
    KillPicture(data->main);
    KillPicture(data->pal);
  }
  DisposeHandle(record->dataStore);
  DisposeHandle(reinterpret_cast<Handle>(record->undoAction));
  DisposePtr(reinterpret_cast<Ptr>(record));
  // Cleared before disposal so the window no longer points at the freed record.
  SetWRefCon(theWindow, 0);
  DisposeWindow(theWindow);
}

// Only the first window of this kind that FindWindowByKind returns is affected, and the caller's
// port is restored afterwards.
void invalQuillbyWIND() {
  WindowRef window = FindWindowByKind(kQuillbyWindowKind);
  if (!window) return;
  GrafPtr savedPort = nullptr;
  GetPort(&savedPort);
  SetPortWindowPort(window);
  ZapPort(window);
  SetPort(savedPort);
}

// --- The record's other routines ----------------------------------------------------

void SaveQuillbyWIND(WindowRef /*theWindow*/, Boolean /*as*/) {}

// Hides the window, as the close handler does; the window and its record are kept.
void CloseQuillbyWIND(WindowRef theWindow, Boolean /*kill*/) {
  HideWindow(theWindow);
}

void KeyQuillbyWIND(WindowRef /*theWindow*/, EventRecord* /*theEvent*/) {}

Boolean EditQuillbyWINDWindow(WindowRef /*theWindow*/, EventRecord* /*theEvent*/,
                              SInt16 /*editAction*/) {
  // Nothing to edit, so no edit action is taken.
  return false;
}

void IdleQuillbyWIND(WindowRef /*theWindow*/, Boolean /*front*/) {}

OSErr AEQuillbyWIND(WindowRef /*theWindow*/, AppleEvent* /*theEvent*/) {
  return noErr;
}

void CommandQuillbyWIND(WindowRef /*theWindow*/, EventRef /*theEvent*/, void* /*userData*/,
                        HICommand* /*theCommand*/) {}

// Hooks of the window-kind pattern with nothing to do for this window.
void SizeQuillbyWINDControls(WindowRef /*theWindow*/) {}
void ReArrangeQuillbyWControls(WindowRef /*theWindow*/) {}
void DoQuillbyWindMenu(short /*which*/) {}
void SendQuillbyWINDBoard(WindowRef /*theWindow*/) {}
