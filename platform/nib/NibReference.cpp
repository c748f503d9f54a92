// Open interface files: CreateNibReference and the model the menu and window
// managers read through an IBNibRef.

#include <memory>
#include <string>

#include "nib/NibModel.h"
#include "nib/NibReader.h"

// Owns the model read from one file. An IBNibRef points to one of these: CreateNibReference makes
// it and DisposeNibReference deletes it.
struct OpaqueIBNibRef {
  NibFile model;
};

namespace {

// The main bundle's resources directory as a POSIX path; empty when there is
// no bundle.
std::string ResourcesFolder() {
  // Each object returned by a CF Copy call is released here. Any failure yields an empty folder,
  // which CreateNibReference turns into fnfErr.
  CFBundleRef bundle = CFBundleGetMainBundle();
  if (!bundle) return {};
  CFURLRef url = CFBundleCopyResourcesDirectoryURL(bundle);
  if (!url) return {};
  std::string folder;
  if (CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)) {
    CFStringGetUTF8String(path, folder);
    CFRelease(path);
  }
  CFRelease(url);
  return folder;
}

}  // namespace

// The map's std::less<> comparator lets it search with a string_view without building a
// std::string.
const NibMenuBar* NibFile::FindMenuBar(std::string_view name) const {
  auto found = menuBars.find(name);
  return found == menuBars.end() ? nullptr : &found->second;
}

const NibWindow* NibFile::FindWindow(std::string_view name) const {
  auto found = windows.find(name);
  return found == windows.end() ? nullptr : &found->second;
}

OSStatus CreateNibReference(CFStringRef inNibName, IBNibRef* outNibRef) {
  std::string name;
  if (!outNibRef || !CFStringGetUTF8String(inNibName, name) || name.empty() ||
      name.find('/') != std::string::npos) {
    return paramErr;
  }
  std::string folder = ResourcesFolder();
  if (folder.empty()) return fnfErr;
  // The reference stays in a unique_ptr until the read succeeds, so a failed read frees it. On
  // success the caller owns it and must pass it to DisposeNibReference.
  auto nib = std::make_unique<OpaqueIBNibRef>();
  OSStatus status = ReadNibFile(folder, name, &nib->model);
  if (status != noErr) return status;
  *outNibRef = nib.release();
  return noErr;
}

void DisposeNibReference(IBNibRef inNibRef) {
  delete inNibRef;
}

const NibFile* GetNibFileModel(IBNibRef nibRef) {
  return nibRef ? &nibRef->model : nullptr;
}

const NibMenuBar* FindNibMenuBar(IBNibRef nibRef, CFStringRef name) {
  std::string utf8;
  // A name that cannot be converted to UTF-8 finds nothing.
  if (!nibRef || !CFStringGetUTF8String(name, utf8)) return nullptr;
  return nibRef->model.FindMenuBar(utf8);
}

const NibWindow* FindNibWindow(IBNibRef nibRef, CFStringRef name) {
  std::string utf8;
  if (!nibRef || !CFStringGetUTF8String(name, utf8)) return nullptr;
  return nibRef->model.FindWindow(utf8);
}

OSStatus GetWindowContentSizeFromNib(IBNibRef inNibRef, CFStringRef inName, Point* outSize) {
  if (!inNibRef || !inName || !outSize) return paramErr;
  const NibWindow* window = FindNibWindow(inNibRef, inName);
  if (!window) return kIBCarbonRuntimeCantFindObject;
  *outSize = Point{window->height, window->width};
  return noErr;
}
