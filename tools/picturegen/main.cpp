// picturegen: draws Quillby's pictures with QuickDraw into off-screen worlds
// and writes them into a folder:
//   qbmain.jpg     the colouring page, a person in black outlines on white
//   qbpallete.jpg  the nine-colour palette
//   quillby.png    the application's 128 by 128 icon, a coloured-in face
// Usage: picturegen OUTPUT-FOLDER

#include <cstdio>
#include <string>

#include "Canvas.h"
#include "Palette.h"
#include "Person.h"

namespace {

using namespace picturegen;

// The page keeps the main window's 4:5 shape and enough pixels to stay sharp
// in a window as large as a screen.
constexpr short kPageWidth = 1000;
constexpr short kPageHeight = 1250;
constexpr short kPagePen = 4;
constexpr int kJpegQuality = 95;

constexpr short kIconSide = 128;

bool MakePage(const std::string& path) {
  Canvas canvas(kPageWidth, kPageHeight);
  if (!canvas.IsValid()) return false;
  const Frame frame{kPageWidth / kDesignWidth, 0, 0};
  DrawPerson(frame, PersonColors{}, kPagePen);
  return WriteJpeg(canvas.Snapshot(), kJpegQuality, path);
}

bool MakePalette(const std::string& path) {
  Canvas canvas(kPaletteSide, kPaletteSide);
  if (!canvas.IsValid()) return false;
  DrawPalette(0, 0);
  return WriteJpeg(canvas.Snapshot(), kJpegQuality, path);
}

bool MakeIcon(const std::string& path) {
  Canvas canvas(kIconSide, kIconSide);
  if (!canvas.IsValid()) return false;
  // The head and shoulders, coloured in from the palette.
  PersonColors colors;
  colors.hair = kPaletteColors[1];
  colors.skin = {0xFFFF, 0xDCDC, 0xB9B9};
  colors.shirt = kPaletteColors[4];
  colors.eyes = kWhite;
  colors.mouth = kPaletteColors[0];
  colors.cheeks = {0xFFFF, 0x9999, 0xC8C8};
  const double scale = 0.27;
  const Frame frame{scale, kIconSide / 2.0 - kPersonCenter * scale, 4 - 100 * scale};
  DrawPerson(frame, colors, 3);
  return WritePng(canvas.Snapshot(), path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picturegen OUTPUT-FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = MakePage(folder + "/qbmain.jpg") && MakePalette(folder + "/qbpallete.jpg") &&
                  MakeIcon(folder + "/quillby.png");
  return ok ? 0 : 1;
}
