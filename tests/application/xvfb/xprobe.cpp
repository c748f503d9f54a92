// xprobe: reads the pixels of an X window for the Xvfb test.
//   xprobe count WINDOW LEFT TOP WIDTH HEIGHT RRGGBB
// prints how many pixels of the rectangle (window coordinates) are within 8
// of the colour in each channel; the part of the rectangle outside the
// window counts as not matching. Exit status 2 for bad arguments, 1 when the
// display or the window cannot be read.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: xprobe count WINDOW LEFT TOP WIDTH HEIGHT RRGGBB\n");
  return 2;
}

// Reads a whole number in `text`; false when it is not one.
bool ParseLong(const char* text, int base, long* value) {
  char* end = nullptr;
  *value = std::strtol(text, &end, base);
  return end != text && *end == '\0';
}

int Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return int((pixel >> shift) & mask) * 255 / int(mask);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8 || std::strcmp(argv[1], "count") != 0) return Usage();
  long window = 0, left = 0, top = 0, width = 0, height = 0, color = 0;
  if (!ParseLong(argv[2], 0, &window) || !ParseLong(argv[3], 10, &left) ||
      !ParseLong(argv[4], 10, &top) || !ParseLong(argv[5], 10, &width) ||
      !ParseLong(argv[6], 10, &height) || std::strlen(argv[7]) != 6 ||
      !ParseLong(argv[7], 16, &color) || width < 0 || height < 0) {
    return Usage();
  }

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xprobe: cannot open the display\n");
    return 1;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, Window(window), &attributes)) {
    std::fprintf(stderr, "xprobe: no window %ld\n", window);
    XCloseDisplay(display);
    return 1;
  }
  // Only the part of the rectangle inside the window can be read.
  const long x0 = std::max(left, 0L), y0 = std::max(top, 0L);
  const long x1 = std::min(left + width, long(attributes.width));
  const long y1 = std::min(top + height, long(attributes.height));
  long count = 0;
  if (x1 > x0 && y1 > y0) {
    XImage* image = XGetImage(display, Window(window), int(x0), int(y0), unsigned(x1 - x0),
                              unsigned(y1 - y0), AllPlanes, ZPixmap);
    if (!image) {
      std::fprintf(stderr, "xprobe: cannot read the window's pixels\n");
      XCloseDisplay(display);
      return 1;
    }
    const int red = int(color >> 16) & 0xFF, green = int(color >> 8) & 0xFF,
              blue = int(color) & 0xFF;
    for (long y = 0; y < y1 - y0; ++y) {
      for (long x = 0; x < x1 - x0; ++x) {
        const unsigned long pixel = XGetPixel(image, int(x), int(y));
        if (std::abs(Channel(pixel, image->red_mask) - red) <= 8 &&
            std::abs(Channel(pixel, image->green_mask) - green) <= 8 &&
            std::abs(Channel(pixel, image->blue_mask) - blue) <= 8)
          ++count;
      }
    }
    XDestroyImage(image);
  }
  std::printf("%ld\n", count);
  XCloseDisplay(display);
  return 0;
}
