// The QuickDraw tests' pixel pictures, shared with the application's tests.
#include "platform/quickdraw/PixelPicture.cpp"
