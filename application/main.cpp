// Quillby's entry point: find a display, then run the program on it.

#include <cstdio>
#include <string>

#include "QuillbyStartup.h"
#include "QuillbyWindow.h"
#include "toolbox/Host.h"
#include "toolbox/QDText.h"
#include "toolbox/Toolbox.h"

int main(int /*argc*/, char** /*argv*/) {
  // Opening the display takes a while; the pictures and then the fonts get
  // ready meanwhile, in that order, since the window needs them so.
  PrepareQuillbyWINDPictures();
  InitFonts();
  std::string failure;
  if (!InstallDisplayHost(&failure)) {
    std::fprintf(stderr, "Quillby: %s\n", failure.c_str());
    return 1;
  }
  const int status = QuillbyMain();
  QuillbyEnd();
  EndToolbox();  // closes the display before the process ends
  return status;
}
