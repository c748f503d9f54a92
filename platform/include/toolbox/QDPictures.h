#pragma once
// QuickDraw pictures: recording drawing calls into a picture, replaying a
// picture scaled into a rectangle, and pictures made from images.
//
// A PicHandle is a memory handle whose block starts with the Picture header
// (picSize, the low 16 bits of the block's length, and picFrame, the
// picture's own rectangle), followed by the picture's drawing operations in a
// format of this platform (not the original PICT opcodes). An imported image
// is one operation holding its pixels.
//
// Recorded: rectangles, ovals, rounded rectangles and regions (every verb),
// lines, text, CopyBits into the port, and with each of them the pen,
// pattern, colour and text state it was drawn with. Left out: clip region
// changes inside a picture, comments, reading or writing PICT files, and
// pictures of pictures (DrawPicture while recording records nothing).

#include "toolbox/QuickDraw.h"

struct Picture {
  SInt16 picSize;
  Rect picFrame;
};
using PicPtr = Picture*;
using PicHandle = Picture**;

// Starts recording the drawing calls made in the current port into a new
// picture with frame *picFrame, and hides the pen so that nothing is drawn
// meanwhile. Returns null (and records nothing) when there is no current
// port, the port is already recording, or memory is short.
PicHandle OpenPicture(const Rect* picFrame);

// Ends the recording in the current port and shows the pen again. The
// picture keeps its header alone when memory ran out while recording.
void ClosePicture();

// Draws the picture with its frame mapped onto *dstRect of the current port:
// coordinates, pen sizes and text sizes are scaled, images are filtered
// (bilinear, or averaged when reduced strongly). Everything is clipped and
// every colour goes through the current device's matching. The port's pen,
// colours, patterns and text state are as before afterwards. A null or
// damaged picture, an empty frame or an empty dstRect draws nothing.
void DrawPicture(PicHandle myPicture, const Rect* dstRect);

// Disposes of the picture (a null handle does nothing).
void KillPicture(PicHandle myPicture);

// --- Platform extension --------------------------------------------------
// Not a toolbox call: how the platform's importers, tools and benchmarks make
// pictures of images.

// A new picture holding one image of width x height pixels (32-bit words
// 0x00RRGGBB, rows rowBytes apart), with frame (0, 0, height, width). Null
// for an empty or oversized image (more than 16384 on a side) or when memory
// is short.
PicHandle QDNewImagePicture(const UInt32* pixels, short width, short height, long rowBytes);
