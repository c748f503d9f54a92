#pragma once
// Gestalt: what the machine offers, by four-character selector.
//
// Covers: 'ttsc' (speech synthesis: bit 0 set when a speech synthesizer
// program is on the search path), 'sysv' (the system version, 0x1040),
// 'qd  ' (QuickDraw version: colour QuickDraw with 32-bit pixels, 0x0220).
// Leaves out: every other selector, and installing selectors.

#include "toolbox/Types.h"

enum : OSErr { gestaltUnknownErr = -5550, gestaltUndefSelectorErr = -5551 };

enum : OSType {
  gestaltSpeechAttr = 0x74747363,       // 'ttsc'
  gestaltSystemVersion = 0x73797376,    // 'sysv'
  gestaltQuickdrawVersion = 0x71642020  // 'qd  '
};

enum : SInt32 {
  gestaltSpeechMgrPresent = 0,  // bit of 'ttsc'
  gestaltSystemVersionValue = 0x1040,
  gestalt32BitQD13 = 0x0220
};

// Stores the answer for `selector` in *response. gestaltUndefSelectorErr for
// a selector this machine does not know (response untouched), paramErr for a
// null response.
OSErr Gestalt(OSType selector, SInt32* response);
