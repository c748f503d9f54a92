#include <cstdio>
#include <string>

#include "toolbox/Debug.h"

void DebugStr(ConstStr255Param message) {
  std::string line;
  if (message) {
    line.assign(reinterpret_cast<const char*>(message + 1), message[0]);
    // One message is one line: line breaks inside it become spaces.
    for (char& c : line) {
      if (c == '\n' || c == '\r') c = ' ';
    }
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}
