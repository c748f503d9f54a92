// The current cursor, kept by value for the host layer to show.

#include <bit>
#include <cstring>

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
};

CursorState& State() {
  return toolbox::ManagerState<CursorState>();
}

// A cursor resource is 34 big-endian 16-bit words: data, mask, hot spot.
void CursorWordsToHost(void* data, Size size) {
  if constexpr (std::endian::native == std::endian::little) {
    auto* bytes = static_cast<UInt8*>(data);
    for (Size i = 0; i + 1 < size; i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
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
  Handle cursor = GetResourceInHostOrder('CURS', cursorID, CursorWordsToHost);
  if (!cursor || GetHandleSize(cursor) < Size(sizeof(Cursor))) return nullptr;
  return reinterpret_cast<CursHandle>(cursor);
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
