#include "toolbox/Debug.h"

#include <cstdio>

void DebugStr(ConstStr255Param message) {
  int length = message ? message[0] : 0;
  std::fprintf(stderr, "%.*s\n", length, message ? reinterpret_cast<const char*>(message + 1) : "");
}
