// Graphics importers: an importer holds the bytes of one image file, read
// when it is opened, and decodes them when a picture is asked for.

#include <sys/stat.h>

#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "quickdraw/SharedImages.h"
#include "system/ProcessState.h"
#include "toolbox/Files.h"
#include "toolbox/ImageCompression.h"
#include "toolbox/Imaging.h"
#include "toolbox/WholeFile.h"

struct ComponentInstanceRecord {
  std::vector<UInt8> bytes;
  std::string identity;  // of the file read, so its decoded image can be shared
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

// The file's identity: the same file, unchanged since, gives the same one;
// empty when it cannot be told.
std::string FileIdentity(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
         std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec);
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
    importer->identity = FileIdentity(path);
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
  // Every picture of one file shares one decoded image.
  if (!ci->identity.empty()) {
    *picture = qd::NewPictureOfSharedImage(ci->identity);
    if (*picture) return noErr;
  }
  imaging::Image image;
  const imaging::ImageStatus status = imaging::DecodeJpeg(ci->bytes, image);
  if (status != imaging::ImageStatus::ok) return ResultOf(status);
  *picture = qd::NewSharedImagePicture(std::move(image), ci->identity);
  return *picture ? noErr : memFullErr;
}

OSErr CloseComponent(ComponentInstance aComponentInstance) {
  if (!IsOpen(aComponentInstance)) return invalidComponentID;
  OpenImporters().erase(aComponentInstance);
  delete aComponentInstance;
  return noErr;
}
