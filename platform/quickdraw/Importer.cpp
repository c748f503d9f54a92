// Graphics importers: an importer holds the bytes of one image file, read
// when it is opened, and decodes them when a picture is asked for.

#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "system/ProcessState.h"
#include "toolbox/Files.h"
#include "toolbox/ImageCompression.h"
#include "toolbox/Imaging.h"
#include "toolbox/WholeFile.h"

struct ComponentInstanceRecord {
  std::vector<UInt8> bytes;
};

namespace {

// Importers handed out and not yet closed, so that a stale or made-up
// instance is refused instead of read.
struct OpenImporterSet {
  std::set<ComponentInstance> importers;
  OpenImporterSet() = default;
  OpenImporterSet(const OpenImporterSet&) = delete;
  OpenImporterSet& operator=(const OpenImporterSet&) = delete;
  ~OpenImporterSet() {
    for (ComponentInstance importer : importers) delete importer;
  }
};

std::set<ComponentInstance>& OpenImporters() {
  return toolbox::ManagerState<OpenImporterSet>().importers;
}

bool IsOpen(ComponentInstance ci) {
  return ci && OpenImporters().count(ci) != 0;
}

ComponentResult ResultOf(imaging::ImageStatus status) {
  switch (status) {
    case imaging::ImageStatus::ok:
      return noErr;
    case imaging::ImageStatus::noMemory:
      return memFullErr;
    case imaging::ImageStatus::notJpeg:
      return badComponentType;
    default:
      return codecErr;
  }
}

}  // namespace

OSErr GetGraphicsImporterForFile(const FSSpec* theFile, GraphicsImportComponent* gi) {
  if (gi) *gi = nullptr;
  if (!theFile || !gi) return paramErr;
  std::string path;
  if (OSErr status = FSSpecGetPOSIXPath(theFile, path); status != noErr) return status;
  try {
    auto importer = std::make_unique<ComponentInstanceRecord>();
    if (OSErr status = ReadWholeFile(path, Size(imaging::kMaxImageBytes), &importer->bytes);
        status != noErr)
      return status == kWholeFileTooLargeErr ? OSErr(codecErr) : status;
    if (!imaging::LooksLikeJpeg(importer->bytes)) return badComponentType;
    OpenImporters().insert(importer.get());
    *gi = importer.release();
    return noErr;
  } catch (const std::bad_alloc&) {
    return memFullErr;
  }
}

ComponentResult GraphicsImportGetNaturalBounds(GraphicsImportComponent ci, Rect* naturalBounds) {
  if (naturalBounds) *naturalBounds = Rect{0, 0, 0, 0};
  if (!IsOpen(ci)) return badComponentInstance;
  if (!naturalBounds) return paramErr;
  SInt32 width = 0, height = 0;
  const imaging::ImageStatus status = imaging::ReadJpegSize(ci->bytes, width, height);
  if (status != imaging::ImageStatus::ok) return ResultOf(status);
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return codecErr;
  *naturalBounds = Rect{0, 0, SInt16(height), SInt16(width)};
  return noErr;
}

ComponentResult GraphicsImportGetAsPicture(GraphicsImportComponent ci, PicHandle* picture) {
  if (picture) *picture = nullptr;
  if (!IsOpen(ci)) return badComponentInstance;
  if (!picture) return paramErr;
  imaging::Image image;
  const imaging::ImageStatus status = imaging::DecodeJpeg(ci->bytes, image);
  if (status != imaging::ImageStatus::ok) return ResultOf(status);
  *picture = QDNewImagePicture(image.pixels.data(), SInt16(image.width), SInt16(image.height),
                               image.RowBytes());
  return *picture ? noErr : memFullErr;
}

OSErr CloseComponent(ComponentInstance aComponentInstance) {
  if (!IsOpen(aComponentInstance)) return invalidComponentID;
  OpenImporters().erase(aComponentInstance);
  delete aComponentInstance;
  return noErr;
}
