/*
 * Converts the C string to a length-prefixed Str255, then hands it to DebugStr.
 */
#include "SupportLib/DebugMessage.h"

#include "toolbox/Debug.h"
#include "toolbox/Text.h"

void slibDebugMessage(const char* message) {
  Str255 text;
  c2pstrcpy(text, message);
  DebugStr(text);
}
