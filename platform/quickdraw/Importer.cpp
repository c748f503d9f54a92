// Graphics importers: an importer holds the bytes of one image file, read
// when it is opened, and decodes them when a picture is asked for.

#include <sys/stat.h>

#include <algorithm>
#include <future>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "quickdraw/Pictures.h"
#include "quickdraw/SharedImages.h"
#include "system/Background.h"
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

// An import begun early (PrepareGraphicsImport): the decoded image and its
// scaled copies, made in the background.
struct PreparedImport {
  imaging::ImageStatus status = imaging::ImageStatus::damaged;
  imaging::Image image;
  std::vector<imaging::Image> scaled;
};

// Reads and decodes the file, then scales the image to each size as drawing
// its picture would. Touches nothing of the toolbox: it runs in the
// background.
PreparedImport Prepare(const std::string& path, const std::vector<Point>& sizes) {
  PreparedImport done;
  std::vector<UInt8> bytes;
  if (ReadWholeFile(path, Size(imaging::kMaxImageBytes), &bytes) != noErr ||
      !imaging::LooksLikeJpeg(bytes))
    return done;
  done.status = imaging::DecodeJpeg(bytes, done.image);
  if (done.status != imaging::ImageStatus::ok) return done;
  const imaging::ConstImageView source{done.image.pixels.data(), done.image.width,
                                       done.image.height, done.image.RowBytes()};
  for (const Point size : sizes) {
    if (size.h == done.image.width && size.v == done.image.height) continue;  // drawn as it is
    if (UInt64(size.h) * UInt64(size.v) * 4 > qd::pict::kLargestCachedImage) continue;  // not kept
    try {
      imaging::Image copy;
      copy.width = size.h;
      copy.height = size.v;
      copy.pixels.resize(size_t(size.h) * size_t(size.v));
      if (imaging::ScaleImage(source, size.h, size.v, imaging::ViewOf(copy)))
        done.scaled.push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  return done;
}

// Imports under way or done, by the identity of their file.
struct PreparedImportSet {
  std::vector<std::pair<std::string, std::future<PreparedImport>>> imports;
};

PreparedImportSet& PreparedImports() {
  return toolbox::ManagerState<PreparedImportSet>();
}

// The import prepared for the file of `identity`, waited for and taken out
// of the set; false when none was, or when it failed.
bool TakePreparedImport(const std::string& identity, PreparedImport& taken) {
  if (identity.empty()) return false;
  auto& imports = PreparedImports().imports;
  auto found = std::find_if(imports.begin(), imports.end(),
                            [&](const auto& entry) { return entry.first == identity; });
  if (found == imports.end()) return false;
  std::future<PreparedImport> work = std::move(found->second);
  imports.erase(found);
  try {
    taken = work.get();
  } catch (const std::exception&) {
    return false;  // the plain way then does the work
  }
  return taken.status == imaging::ImageStatus::ok;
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
  PreparedImport prepared;
  if (!TakePreparedImport(ci->identity, prepared)) {
    const imaging::ImageStatus status = imaging::DecodeJpeg(ci->bytes, prepared.image);
    if (status != imaging::ImageStatus::ok) return ResultOf(status);
  }
  *picture = qd::NewSharedImagePicture(std::move(prepared.image), ci->identity,
                                       std::move(prepared.scaled));
  return *picture ? noErr : memFullErr;
}

OSErr PrepareGraphicsImport(const FSSpec* theFile, const Point* drawnSizes, short count) {
  if (!theFile || count < 0 || (count > 0 && !drawnSizes)) return paramErr;
  std::string path;
  if (OSErr status = FSSpecGetPOSIXPath(theFile, path); status != noErr) return status;
  try {
    std::string identity = FileIdentity(path);
    if (identity.empty()) return fnfErr;
    std::vector<Point> sizes;
    for (short i = 0; i < count; ++i)
      if (drawnSizes[i].h > 0 && drawnSizes[i].v > 0) sizes.push_back(drawnSizes[i]);
    auto& imports = PreparedImports().imports;
    imports.reserve(imports.size() + 1);  // so that queued work always has its place
    std::future<PreparedImport> work =
        toolbox::InBackground([path, sizes = std::move(sizes)] { return Prepare(path, sizes); });
    if (!work.valid()) return memFullErr;
    imports.emplace_back(std::move(identity), std::move(work));
    return noErr;
  } catch (const std::bad_alloc&) {
    return memFullErr;
  }
}

OSErr CloseComponent(ComponentInstance aComponentInstance) {
  if (!IsOpen(aComponentInstance)) return invalidComponentID;
  OpenImporters().erase(aComponentInstance);
  delete aComponentInstance;
  return noErr;
}
