// The current cursor, kept by value for the host layer to show.

#include <cstring>
#include <map>
#include <memory>

#include "system/ProcessState.h"
#include "toolbox/Memory.h"
#include "toolbox/QDCursors.h"
#include "toolbox/Resources.h"

namespace {

// The standard arrow: a black arrow with a white rim, pointing at (1, 1).
constexpr Cursor kArrow = {
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
     0x0600, 0x0300, 0x0300, 0x0000},
    {SInt16(0xC000), SInt16(0xE000), SInt16(0xF000), SInt16(0xF800), SInt16(0xFC00), SInt16(0xFE00),
     SInt16(0xFF00), SInt16(0xFF80), SInt16(0xFFC0), SInt16(0xFFE0), SInt16(0xFE00), SInt16(0xEF00),
     SInt16(0xEF00), SInt16(0x0780), SInt16(0x0780), SInt16(0x0380)},
    {1, 1},
};

struct CursorState {
  Cursor current = kArrow;
  bool isArrow = true;
  int hidden = 0;  // HideCursor calls not yet undone
  QDCursorChangedProcPtr changed = nullptr;
  // GetCursor's answers: the 'CURS' resources decoded into Cursor records,
  // one per number for the life of the process, each behind its own master
  // pointer so that it can be handed out as a CursHandle.
  struct Loaded {
    Cursor record;
    Cursor* master = &record;
  };
  std::map<short, std::unique_ptr<Loaded>> loaded;
};

CursorState& State() {
  return toolbox::ManagerState<CursorState>();
}

void Changed() {
  if (State().changed) State().changed();
}

}  // namespace

void SetCursor(const Cursor* crsr) {
  if (!crsr) return;
  CursorState& state = State();
  std::memmove(&state.current, crsr, sizeof(Cursor));
  state.isArrow = std::memcmp(&state.current, &kArrow, sizeof(Cursor)) == 0;
  Changed();
}

void InitCursor() {
  CursorState& state = State();
  state.current = kArrow;
  state.isArrow = true;
  state.hidden = 0;
  Changed();
}

void HideCursor() {
  ++State().hidden;
  Changed();
}

void ShowCursor() {
  CursorState& state = State();
  if (state.hidden > 0) --state.hidden;
  Changed();
}

void ObscureCursor() {}

Cursor* GetQDGlobalsArrow(Cursor* arrow) {
  if (arrow) *arrow = kArrow;
  return arrow;
}

CursHandle GetCursor(short cursorID) {
  // A 'CURS' resource: 16 data rows, 16 mask rows and the hot spot (v, h),
  // 68 bytes of big-endian 16-bit words.
  constexpr Size kCursorBytes = 68;
  Handle resource = GetResource('CURS', cursorID);
  if (!resource || !*resource || GetHandleSize(resource) < kCursorBytes) return nullptr;
  const auto* bytes = reinterpret_cast<const UInt8*>(*resource);
  auto word = [bytes](int index) {
    return SInt16(UInt16(bytes[2 * index] << 8 | bytes[2 * index + 1]));
  };
  Cursor cursor;
  for (int row = 0; row < 16; ++row) {
    cursor.data[row] = word(row);
    cursor.mask[row] = word(16 + row);
  }
  cursor.hotSpot = Point{word(32), word(33)};
  auto& loaded = State().loaded[cursorID];
  if (!loaded) loaded = std::make_unique<CursorState::Loaded>();
  loaded->record = cursor;
  return &loaded->master;
}

const Cursor* QDCurrentCursor() {
  const CursorState& state = State();
  return state.hidden > 0 ? nullptr : &state.current;
}

Boolean QDCursorIsArrow() {
  return State().isArrow;
}

void QDSetCursorChangedProc(QDCursorChangedProcPtr proc) {
  State().changed = proc;
}
