/*
 * Holds the library's settings record, the do-nothing default handlers and FocusWindow. A window
 * kind can hand the defaults to the handler slots it has no use for. Each default gives its slot's
 * neutral result: false, noErr or null. FocusWindow reaches the window's windowControl record
 * through the window's reference constant, so that constant must already hold the record's Handle
 * before it is called.
 */
#include "SupportLib/WindowControl.h"

// With both ends at 0 until start-up fills the range, only windows of kind 0 count as application
// windows.
SupportLibData slibTheData = {0, 0};

void supportGenericDrawProc(WindowRef, EventRecord*) {}
void supportGenericHitProc(WindowRef, EventRecord*) {}
void supportGenericKeyProc(WindowRef, EventRecord*) {}
Boolean supportGenericEditProc(WindowRef, EventRecord*, SInt16) {
  return false;
}
void supportGenericActProc(WindowRef) {}
void supportGenericDeActProc(WindowRef, Boolean) {}
void supportGenericSizeProc(WindowRef, EventRecord*, SInt16) {}
void supportGenericSaveProc(WindowRef, Boolean) {}
void supportGenericCloseProc(WindowRef, Boolean) {}
void supportGenericIdleProc(WindowRef, Boolean) {}
OSErr supportGenericAppleEventProc(WindowRef, AppleEvent*) {
  return noErr;
}
void supportGenericGeneralProc(WindowRef, UInt16, void*) {}
Handle supportGenericXModCall(SInt16, WindowRef, Handle) {
  return nullptr;
}

void FocusWindow(WindowRef theWindow, WindowDrawProcPtr newDraw, WindowHitProcPtr newHit,
                 WindowKeyProcPtr newKey, WindowEditProcPtr newEdit, WindowActivateProcPtr newActiv,
                 WindowDeactivateProcPtr newDeact, WindowSizeProcPtr newSize,
                 WindowSaveProcPtr newSave, WindowCloseProcPtr newClose, WindowIdleProcPtr newIdle,
                 WindowAppleEventProcPtr newAE, WindowGeneralProcPtr newGeneral) {
  auto record = reinterpret_cast<windowControlHandle>(GetWRefCon(theWindow));
  // A null Handle or a purged record (null master pointer) leaves the window untouched, with every
  // slot unchanged.
  if (!record || !*record) return;
  windowControl& w = **record;
  w.drawMe = newDraw;
  w.clickMe = newHit;
  w.keyMe = newKey;
  w.editMe = newEdit;
  w.activateMe = newActiv;
  w.deactMe = newDeact;
  w.sizeMe = newSize;
  w.saveMe = newSave;
  w.closeMe = newClose;
  w.idleMe = newIdle;
  w.appleEventMe = newAE;
  w.generalMe = newGeneral;
}
