// The QuickDraw tests' pixel pictures, shared with the library's tests.
#include "platform/quickdraw/PixelPicture.cpp"
