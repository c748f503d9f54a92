// Answers are found out when asked, not fixed: whether speech synthesis is
// present depends on which synthesizer programs the machine has installed.
#include "toolbox/Gestalt.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The command-line speech synthesizers that can speak for the toolbox.
constexpr std::string_view kSynthesizers[] = {"espeak-ng", "espeak", "spd-say", "flite"};

bool ProgramOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view folders(path);
  while (!folders.empty()) {
    size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty()) continue;  // the current folder is never searched
    std::string candidate = std::string(folder) + "/" + std::string(program);
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool SpeechSynthesizerInstalled() {
  for (std::string_view program : kSynthesizers)
    if (ProgramOnPath(program)) return true;
  return false;
}

}  // namespace

OSErr Gestalt(OSType selector, SInt32* response) {
  if (!response) return paramErr;
  switch (selector) {
    case gestaltSpeechAttr:
      *response = SpeechSynthesizerInstalled() ? (1 << gestaltSpeechMgrPresent) : 0;
      return noErr;
    case gestaltSystemVersion:
      *response = gestaltSystemVersionValue;
      return noErr;
    case gestaltQuickdrawVersion:
      *response = gestalt32BitQD13;
      return noErr;
    default:
      return gestaltUndefSelectorErr;
  }
}
