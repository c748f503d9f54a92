// Recording pictures: between OpenPicture and ClosePicture the port's
// drawing routines are replaced by ones that append operations to the
// picture's stream instead of drawing. Each recorded operation is preceded by
// the port's drawing state whenever that changed since the last one, so the
// state setters (RGBForeColor, PenSize, TextFace, ...) need no hooks.

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "quickdraw/Pictures.h"
#include "quickdraw/PixRegion.h"
#include "quickdraw/Port.h"
#include "quickdraw/Surface.h"
#include "system/ProcessState.h"
#include "toolbox/Memory.h"
#include "toolbox/QDText.h"

namespace {

using namespace qd::pict;

struct Recording {
  CGrafPtr port = nullptr;
  PicHandle pic = nullptr;
  Rect frame{};
  CQDProcs procs{};
  CQDProcsPtr previousProcs = nullptr;
  StreamWriter writer;
  DrawState last;
  bool haveState = false;
  bool failed = false;
};

struct Recordings {
  std::vector<std::unique_ptr<Recording>> list;
};

std::vector<std::unique_ptr<Recording>>& OpenRecordings() {
  return toolbox::ManagerState<Recordings>().list;
}

// The recording going on in `port`; a port whose picture was taken away
// some other way is not recording any more.
Recording* RecordingOf(CGrafPtr port) {
  for (auto& recording : OpenRecordings())
    if (recording->port == port && port &&
        port->picSave == reinterpret_cast<Handle>(recording->pic))
      return recording.get();
  return nullptr;
}

void Forget(Recording* recording) {
  std::erase_if(OpenRecordings(), [recording](auto& r) { return r.get() == recording; });
}

// Runs `append` on the current port's recording, after the state it needs.
template <typename Append>
void Record(Append append) {
  Recording* recording = RecordingOf(qd::CurrentPort());
  if (!recording || recording->failed) return;
  try {
    const DrawState now = DrawState::Of(recording->port);
    if (!recording->haveState || !(now == recording->last)) {
      recording->writer.Begin(kOpState);
      recording->writer.PutState(now);
      recording->writer.End();
      recording->last = now;
      recording->haveState = true;
    }
    append(*recording, recording->writer);
  } catch (const std::bad_alloc&) {
    recording->failed = true;
  }
}

void PutShape(StreamWriter& out, Opcode opcode, GrafVerb verb, const Rect& r) {
  out.Begin(opcode);
  out.Put16(UInt16(verb));
  out.Put16(0);
  out.PutRect(r);
}

void RecordRect(GrafVerb verb, const Rect* r) {
  if (!r) return;
  Record([&](Recording&, StreamWriter& out) {
    PutShape(out, kOpRect, verb, *r);
    out.End();
  });
}

void RecordOval(GrafVerb verb, const Rect* r) {
  if (!r) return;
  Record([&](Recording&, StreamWriter& out) {
    PutShape(out, kOpOval, verb, *r);
    out.End();
  });
}

void RecordRRect(GrafVerb verb, const Rect* r, short ovalWidth, short ovalHeight) {
  if (!r) return;
  Record([&](Recording&, StreamWriter& out) {
    PutShape(out, kOpRRect, verb, *r);
    out.Put16(UInt16(ovalWidth));
    out.Put16(UInt16(ovalHeight));
    out.End();
  });
}

void RecordLine(Point newPt) {
  Record([&](Recording& recording, StreamWriter& out) {
    out.Begin(kOpLine);
    out.PutPoint(recording.port->pnLoc);
    out.PutPoint(newPt);
    out.End();
  });
}

void RecordRegion(GrafVerb verb, RgnHandle rgn) {
  if (!rgn) return;
  Record([&](Recording&, StreamWriter& out) {
    const qd::PixRegion region = qd::LoadRegion(rgn);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(region.get(), &count);
    out.Begin(kOpRegion);
    out.Put16(UInt16(verb));
    out.Put16(0);
    out.Put32(UInt32(count));
    for (int i = 0; i < count; ++i)
      out.PutRect(
          Rect{SInt16(boxes[i].y1), SInt16(boxes[i].x1), SInt16(boxes[i].y2), SInt16(boxes[i].x2)});
    out.End();
  });
}

void RecordText(short byteCount, const void* textBuf, Point numer, Point denom) {
  if (!textBuf || byteCount <= 0) return;
  Record([&](Recording& recording, StreamWriter& out) {
    out.Begin(kOpText);
    out.PutPoint(recording.port->pnLoc);
    out.PutPoint(numer);
    out.PutPoint(denom);
    out.Put16(UInt16(byteCount));
    out.Put16(0);
    out.PutBytes(textBuf, size_t(byteCount));
    out.End();
  });
  // The pen moves as if the text had been drawn.
  if (CGrafPtr port = qd::CurrentPort())
    port->pnLoc.h = SInt16(port->pnLoc.h + TextWidth(textBuf, 0, byteCount));
}

// CopyBits into a recording port keeps the copied pixels as an image,
// converted to 32 bits (a 1-bit source in the port's colours, as CopyBits
// would draw it).
void RecordBits(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, short mode,
                RgnHandle) {
  // FIXME: a mask region given to CopyBits is not recorded.
  if (!srcBits || !srcRect || !dstRect) return;
  const qd::Surface source = qd::SurfaceOf(srcBits);
  Rect src;
  if (!source.IsUsable() || !SectRect(srcRect, &source.bounds, &src)) return;
  if (!EqualRect(&src, srcRect)) return;  // FIXME: sources partly outside their bounds
  const int width = src.right - src.left, height = src.bottom - src.top;
  if (width > kMaxImageSide || height > kMaxImageSide) return;
  Record([&](Recording& recording, StreamWriter& out) {
    std::vector<UInt32> pixels(size_t(width) * size_t(height));
    const UInt32 fore = qd::DirectPixel(recording.port->rgbFgColor);
    const UInt32 back = qd::DirectPixel(recording.port->rgbBkColor);
    for (int v = 0; v < height; ++v)
      for (int h = 0; h < width; ++h) {
        const UInt32 value = source.Get(src.left + h, src.top + v);
        pixels[size_t(v) * width + h] = source.depth == 1
                                            ? (value ? fore : back)
                                            : qd::DirectPixel(qd::PixelColor(source, value));
      }
    if (!out.PutImage(*dstRect, pixels.data(), width, height, long(width) * 4, mode,
                      NextImageSerial()))
      throw std::bad_alloc();
  });
}

}  // namespace

namespace qd::pict {

void AbandonRecording(PicHandle pic) {
  for (auto& recording : OpenRecordings()) {
    if (recording->pic != pic) continue;
    CGrafPtr port = recording->port;
    if (port && port->picSave == reinterpret_cast<Handle>(pic)) {
      port->grafProcs = recording->previousProcs;
      port->picSave = nullptr;
      port->pnVis = SInt16(port->pnVis + 1);
    }
    Forget(recording.get());
    return;
  }
}

}  // namespace qd::pict

PicHandle OpenPicture(const Rect* picFrame) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !picFrame || port->picSave) return nullptr;
  auto pic = reinterpret_cast<PicHandle>(NewHandle(Size(kStreamStart)));
  if (!pic) return nullptr;
  std::unique_ptr<Recording> recording;
  try {
    recording = std::make_unique<Recording>();
    OpenRecordings().reserve(OpenRecordings().size() + 1);
  } catch (const std::bad_alloc&) {
    DisposeHandle(reinterpret_cast<Handle>(pic));
    return nullptr;
  }
  StoreStream(pic, *picFrame, {});
  recording->port = port;
  recording->pic = pic;
  recording->frame = *picFrame;
  recording->previousProcs = port->grafProcs;
  recording->procs = CQDProcs{RecordText, RecordLine,   RecordRect, RecordRRect,
                              RecordOval, RecordRegion, RecordBits};
  port->grafProcs = &recording->procs;
  port->picSave = reinterpret_cast<Handle>(pic);
  OpenRecordings().push_back(std::move(recording));
  HidePen();
  return pic;
}

void ClosePicture() {
  CGrafPtr port = qd::CurrentPort();
  Recording* recording = RecordingOf(port);
  if (!recording) return;
  port->grafProcs = recording->previousProcs;
  port->picSave = nullptr;
  ShowPen();
  static const std::vector<UInt8> kNothing;
  StoreStream(
      recording->pic, recording->frame,
      recording->failed || recording->writer.Failed() ? kNothing : recording->writer.Bytes());
  Forget(recording);
}
