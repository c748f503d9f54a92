/*
 * Keeps decoded images in a table reached through ManagerState, keyed by serial and optionally by
 * a key string, and hands out pictures whose single stream operation names an image by serial.
 * NewSharedImagePicture stores an image and makes its first holding picture.
 * NewPictureOfSharedImage makes further holders from the key. SharedImagePixels lets drawing fetch
 * the pixels by serial. ReleaseSharedImages runs as a picture dies: it removes the picture from
 * the holders, and when none remain it drops the image, its key and its scaled copies.
 */
#include "quickdraw/SharedImages.h"

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>

#include "quickdraw/Pictures.h"
#include "system/ProcessState.h"
#include "toolbox/Memory.h"

namespace qd {
namespace {

using namespace pict;

// One stored image. `holders` lists the pictures made by Hold that still keep it alive; the entry
// is erased when that set empties.
struct Shared {
  imaging::Image image;
  std::string key;
  std::set<PicHandle> holders;
};

struct SharedImageTable {
  std::map<UInt32, Shared> bySerial;
  // Maps each key to its serial; std::less<> lets a string_view be looked up without building a
  // string.
  std::map<std::string, UInt32, std::less<>> byKey;
};

SharedImageTable& Table() {
  return toolbox::ManagerState<SharedImageTable>();
}

// A picture whose only operation draws the shared image `serial` over its
// frame; null when memory is short.
PicHandle NewHolder(UInt32 serial, const Shared& shared) {
  // Rect is top, left, bottom, right, so the frame is the image's size placed at the origin.
  // NewSharedImagePicture has already bounded both sides by kMaxImageSide.
  const Rect frame{0, 0, SInt16(shared.image.height), SInt16(shared.image.width)};
  StreamWriter writer;
  try {
    writer.Begin(kOpSharedImage);
    writer.PutRect(frame);
    writer.Put32(UInt32(shared.image.width));
    writer.Put32(UInt32(shared.image.height));
    writer.Put16(UInt16(ditherCopy));
    writer.Put16(0);
    writer.Put32(serial);
    writer.End();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // The handle starts at kStreamStart bytes and StoreStream fills in the frame and the operation
  // bytes. If StoreStream fails, the handle is disposed so nothing leaks.
  auto pic = reinterpret_cast<PicHandle>(NewHandle(Size(kStreamStart)));
  if (!pic) return nullptr;
  if (!StoreStream(pic, frame, writer.Bytes())) {
    DisposeHandle(reinterpret_cast<Handle>(pic));
    return nullptr;
  }
  return pic;
}

// Makes a holding picture and records it. If recording fails, the picture is disposed, so every
// picture returned is in `holders`.
PicHandle Hold(UInt32 serial, Shared& shared) {
  PicHandle pic = NewHolder(serial, shared);
  if (!pic) return nullptr;
  try {
    shared.holders.insert(pic);
  } catch (const std::bad_alloc&) {
    DisposeHandle(reinterpret_cast<Handle>(pic));
    return nullptr;
  }
  return pic;
}

}  // namespace

PicHandle NewSharedImagePicture(imaging::Image&& image, std::string key,
                                std::vector<imaging::Image>&& scaledCopies) {
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide)
    return nullptr;
  try {
    SharedImageTable& table = Table();
    const UInt32 serial = NextImageSerial();
    // operator[] creates the entry before any picture exists, so the failure path below must erase
    // it again.
    Shared& shared = table.bySerial[serial];
    shared.image = std::move(image);
    shared.key = std::move(key);
    PicHandle pic = Hold(serial, shared);
    if (!pic) {
      table.bySerial.erase(serial);
      return nullptr;
    }
    // The key is published only once a picture exists; a later image stored under the same key
    // takes the key over.
    if (!shared.key.empty()) table.byKey[shared.key] = serial;
    // Each scaled copy is handed to KeepScaledImage under the new serial, and ReleaseSharedImages
    // forgets them by that same serial.
    for (imaging::Image& copy : scaledCopies) KeepScaledImage(serial, std::move(copy));
    return pic;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

PicHandle NewPictureOfSharedImage(std::string_view key) {
  SharedImageTable& table = Table();
  auto found = table.byKey.find(key);
  if (found == table.byKey.end()) return nullptr;
  auto shared = table.bySerial.find(found->second);
  if (shared == table.bySerial.end()) return nullptr;
  // Adds one more holder to the existing entry; no pixels are copied.
  return Hold(found->second, shared->second);
}

const UInt32* SharedImagePixels(UInt32 serial, SInt32 width, SInt32 height) {
  SharedImageTable& table = Table();
  auto found = table.bySerial.find(serial);
  if (found == table.bySerial.end()) return nullptr;
  const imaging::Image& image = found->second.image;
  // A damaged or made-up operation may name a real image with another size.
  if (image.width != width || image.height != height) return nullptr;
  // The pointer is valid only while the entry lives, which is until its last holder is released.
  return image.pixels.data();
}

void ReleaseSharedImages(PicHandle pic) {
  if (!pic || !*pic) return;
  const Handle block = reinterpret_cast<Handle>(pic);
  StreamReader stream(reinterpret_cast<const UInt8*>(*block), size_t(GetHandleSize(block)));
  OpView op;
  ImageOp image;
  SharedImageTable& table = Table();
  // Walks every operation in the picture's stream. If a picture names the same serial twice, it
  // releases it only once, because the second erase finds nothing.
  while (stream.Next(op)) {
    if (op.opcode != kOpSharedImage || !ReadImageFields(op, image)) continue;
    auto found = table.bySerial.find(image.serial);
    // A byte copy of a holding picture names the serial but is not in `holders`, so it releases
    // nothing.
    if (found == table.bySerial.end() || found->second.holders.erase(pic) == 0) continue;
    if (!found->second.holders.empty()) continue;
    if (!found->second.key.empty()) table.byKey.erase(found->second.key);
    table.bySerial.erase(found);
    ForgetScaledImage(image.serial);
  }
}

size_t SharedImageCount() {
  return Table().bySerial.size();
}

}  // namespace qd
