/*
 * Keeps the chain of open resource files and the lookups shared by the Resource Manager calls. All
 * state lives in one ResourceState held as toolbox manager state. Resources() starts it on first
 * use with the built-in system file, then puts the application's file in front when the bundle has
 * one. Files opened later go to the front and become current, so a search from the current file
 * runs toward the system file at the end. Handles are tied to entries through two maps, handles
 * per file and places per handle, which LoadedHandle, Forget and CloseFile keep in step.
 */
#include "resources/ResourceChain.h"

#include <algorithm>

#include "resources/SystemFile.h"
#include "system/ProcessState.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/Memory.h"

namespace resources {

namespace {

// Reaches the state without starting it. SetResError uses it, as does Resources() before deciding
// whether to start.
ResourceState& RawState() {
  return toolbox::ManagerState<ResourceState>();
}

std::string PathOfURL(CFURLRef url) {
  if (!url) return {};
  // The buffer is cut at the first zero after the call. The URL is released here, so callers pass
  // a copied URL that they own.
  std::string path(4096, '\0');
  const bool ok =
      CFURLGetFileSystemRepresentation(url, /*resolveAgainstBase=*/true,
                                       reinterpret_cast<UInt8*>(path.data()), CFIndex(path.size()));
  CFRelease(url);
  if (!ok) return {};
  path.resize(path.find('\0'));
  return path;
}

// The application's resource file: in the main bundle's resources, named
// after the bundle without its ".app".
std::string ApplicationFilePath() {
  CFBundleRef bundle = CFBundleGetMainBundle();
  if (!bundle) return {};
  std::string bundlePath = PathOfURL(CFBundleCopyBundleURL(bundle));
  std::string resourcesPath = PathOfURL(CFBundleCopyResourcesDirectoryURL(bundle));
  while (bundlePath.size() > 1 && bundlePath.back() == '/') bundlePath.pop_back();
  std::string name = bundlePath.substr(bundlePath.rfind('/') + 1);
  // Example: /Apps/Demo.app/ loses its slash and gives Demo, so the path is the resources folder
  // plus /Demo.rsrc. A bundle named exactly .app keeps the whole name, since the size must be over
  // 4.
  if (name.size() > 4 && name.ends_with(".app")) name.resize(name.size() - 4);
  if (name.empty() || resourcesPath.empty()) return {};
  return resourcesPath + "/" + name + ".rsrc";
}

void Start(ResourceState& state) {
  state.started = true;
  auto system = std::make_unique<OpenFile>();
  system->refNum = kSystemResFileRefNum;
  resfile::ReadResourceImage(std::span(kSystemResourceFile, kSystemResourceFileSize),
                             system->image);
  state.chain.push_back(std::move(system));
  state.current = kSystemResFileRefNum;

  const std::string appPath = ApplicationFilePath();
  std::vector<UInt8> bytes;
  auto app = std::make_unique<OpenFile>();
  // The application file is optional. With no path, no data fork or an unreadable image, only the
  // system file is open, and it stays current.
  if (appPath.empty() || ReadFork(appPath, ForkKind::data, bytes) != noErr ||
      resfile::ReadResourceImage(bytes, app->image) != noErr)
    return;
  app->refNum = state.nextRefNum++;
  app->path = appPath;
  state.appRefNum = app->refNum;
  state.current = app->refNum;
  state.chain.insert(state.chain.begin(), std::move(app));
}

// The position of a file in the chain, or the chain's size.
size_t IndexOf(const ResourceState& state, ResFileRefNum refNum) {
  // kSystemResFile is accepted as another number for the system file.
  if (refNum == kSystemResFile) refNum = kSystemResFileRefNum;
  for (size_t i = 0; i < state.chain.size(); ++i)
    if (state.chain[i]->refNum == refNum) return i;
  return state.chain.size();
}

}  // namespace

ResourceState& Resources() {
  ResourceState& state = RawState();
  if (!state.started) Start(state);
  return state;
}

OSErr SetResError(OSErr err) {
  RawState().lastError = err;
  return err;
}

OpenFile* FindFile(ResFileRefNum refNum) {
  ResourceState& state = Resources();
  const size_t index = IndexOf(state, refNum);
  return index < state.chain.size() ? state.chain[index].get() : nullptr;
}

std::vector<OpenFile*> SearchOrder(bool currentOnly) {
  ResourceState& state = Resources();
  std::vector<OpenFile*> files;
  // The search starts at the current file. When current names no open file, the list is empty.
  for (size_t i = IndexOf(state, state.current); i < state.chain.size(); ++i) {
    files.push_back(state.chain[i].get());
    if (currentOnly) break;
  }
  return files;
}

ResFileRefNum OpenResourceFile(const std::string& path, ForkKind fork, SInt8 permission) {
  ResourceState& state = Resources();
  for (const auto& file : state.chain) {
    // A file already open on the same path and fork is made current and returned without being
    // read again.
    if (file->path == path && file->fork == fork) {
      state.current = file->refNum;
      SetResError(noErr);
      return file->refNum;
    }
  }
  std::vector<UInt8> bytes;
  auto file = std::make_unique<OpenFile>();
  OSErr err = ReadFork(path, fork, bytes);
  if (err == noErr) err = resfile::ReadResourceImage(bytes, file->image);
  if (err != noErr) {
    SetResError(err);
    return kResFileNotOpened;
  }
  // Reference numbers go round past the largest, skipping those in use.
  do {
    file->refNum = state.nextRefNum;
    // After 0x7FFF the next number is kSystemResFileRefNum + 1.
    state.nextRefNum = state.nextRefNum == 0x7FFF ? kSystemResFileRefNum + 1 : state.nextRefNum + 1;
  } while (IndexOf(state, file->refNum) < state.chain.size());
  file->path = path;
  file->fork = fork;
  // A file is writable only when more than read permission was asked for and its map is not marked
  // read-only.
  file->writable = permission != fsRdPerm && !(file->image.mapAttributes & resfile::kMapReadOnly);
  state.current = file->refNum;
  const ResFileRefNum refNum = file->refNum;
  state.chain.insert(state.chain.begin(), std::move(file));
  SetResError(noErr);
  return refNum;
}

OSErr CreateResourceFork(const std::string& path, ForkKind fork) {
  std::vector<UInt8> bytes;
  OSErr err = ReadFork(path, fork, bytes);
  // A fork that already holds bytes is left alone. Only a missing or empty fork receives an empty
  // map.
  if (err == noErr) return dupFNErr;
  if (err != resFNotFound) return err;
  resfile::WriteResourceImage(resfile::ResourceImage(), bytes);
  return WriteFork(path, fork, bytes);
}

OSErr WriteFile(OpenFile& file) {
  if (!file.changed) return noErr;
  if (!file.writable || file.path.empty()) return wrPermErr;
  // Changed data is taken from the handles into a copy, so that a failed
  // write leaves the marks for the next try.
  resfile::ResourceImage image = file.image;
  for (auto& [key, handle] : file.handles) {
    resfile::Resource* resource = image.Find(key.first, key.second);
    if (!resource || !(resource->attributes & resfile::kResChanged)) continue;
    const Size size = GetHandleSize(handle);
    const UInt8* bytes = reinterpret_cast<const UInt8*>(*handle);
    resource->data.assign(bytes, bytes + size);
  }
  std::vector<UInt8> bytes;
  OSErr err = resfile::WriteResourceImage(image, bytes);
  if (err == noErr) err = WriteFork(file.path, file.fork, bytes);
  if (err != noErr) return err;
  // Marks are cleared only after the fork has been written, and on the copy that then becomes the
  // image.
  for (resfile::ResourceType& list : image.types)
    for (resfile::Resource& resource : list.resources)
      resource.attributes &= UInt8(~resfile::kResChanged);
  image.mapAttributes &= UInt16(~resfile::kMapChanged);
  file.image = std::move(image);
  file.changed = false;
  return noErr;
}

void CloseFile(ResFileRefNum refNum) {
  ResourceState& state = Resources();
  const size_t index = IndexOf(state, refNum);
  if (index >= state.chain.size()) return;
  OpenFile& file = *state.chain[index];
  // The closed file's handles are disposed, so any of them that callers still hold stop being
  // valid.
  for (auto& [key, handle] : file.handles) {
    state.places.erase(handle);
    DisposeHandle(handle);
  }
  // The current file moves to the next one down the chain, or to the system file when the closed
  // one was last.
  if (state.current == file.refNum) {
    state.current = index + 1 < state.chain.size() ? state.chain[index + 1]->refNum
                                                   : ResFileRefNum(kSystemResFileRefNum);
  }
  state.chain.erase(state.chain.begin() + std::ptrdiff_t(index));
}

Handle LoadedHandle(OpenFile& file, ResType type, const resfile::Resource& resource) {
  // Each type and ID in a file has at most one handle, so a second get returns the same handle.
  auto found = file.handles.find({type, resource.id});
  if (found != file.handles.end()) return found->second;
  Handle handle = NewHandle(Size(resource.data.size()));
  if (!handle) {
    SetResError(memFullErr);
    return nullptr;
  }
  if (!resource.data.empty())
    BlockMoveData(resource.data.data(), *handle, Size(resource.data.size()));
  file.handles[{type, resource.id}] = handle;
  Resources().places[handle] = Place{&file, type, resource.id};
  return handle;
}

Place* PlaceOf(Handle handle) {
  if (!handle) return nullptr;
  ResourceState& state = Resources();
  auto found = state.places.find(handle);
  return found == state.places.end() ? nullptr : &found->second;
}

resfile::Resource* EntryOf(const Place& place) {
  return place.file->image.Find(place.type, place.id);
}

ResourceState::~ResourceState() {
  // Handles still in the chain are disposed when the state goes away.
  for (auto& file : chain)
    for (auto& [key, handle] : file->handles) DisposeHandle(handle);
}

}  // namespace resources
