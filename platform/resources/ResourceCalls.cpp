// The toolbox calls of the Resource Manager, on top of the chain.

#include <cstring>
#include <iterator>

#include "files/Names.h"
#include "resources/ResourceChain.h"
#include "toolbox/Memory.h"
#include "toolbox/Text.h"

using namespace resources;

namespace {

// The resource fork's name as FSGetResourceForkName gives it; the data
// fork's name is empty.
constexpr char16_t kResourceForkName[] = u"RESOURCE_FORK";

// An empty name means the data fork. Any other name must match kResourceForkName unit for unit.
// fork is set to resource before the comparison, so after a false return it holds a value that
// callers do not use.
bool ForkFromName(UniCharCount length, const UniChar* name, ForkKind& fork) {
  if (length == 0) {
    fork = ForkKind::data;
    return true;
  }
  const std::u16string_view resourceName(kResourceForkName);
  if (!name || length != resourceName.size()) return false;
  fork = ForkKind::resource;
  return std::equal(name, name + length, resourceName.begin());
}

// A null spec gives paramErr. dirNFErr from the lookup becomes resFNotFound, while fnfErr is
// passed on for callers to map.
std::string PathOfSpec(const FSSpec* spec, OSErr& err) {
  std::string path;
  err = spec ? FSSpecGetPOSIXPath(spec, path) : OSErr(paramErr);
  if (err == dirNFErr) err = resFNotFound;
  return path;
}

std::string PathOfRef(const FSRef* ref, OSErr& err) {
  std::string path;
  err = ref ? FSRefGetPOSIXPath(ref, path) : OSErr(paramErr);
  return path;
}

// Compares ignoring case but not diacritics. An entry with no name never matches, not even an
// empty name.
bool SameName(const resfile::Resource& resource, ConstStr255Param name) {
  if (!resource.hasName || !name) return false;
  Str255 own;
  PStrFromView(resource.name, own);
  return EqualString(own, name, /*caseSensitive=*/false, /*diacSensitive=*/true);
}

// The first resource along `files` that `matches`, loaded; sets ResError.
template <typename Match>
Handle FindAlong(const std::vector<OpenFile*>& files, ResType type, Match matches) {
  // Files are searched in the given order and each type list from front to back, so the first
  // match wins and hides later files' resources. A match whose handle cannot be made stops the
  // search with memFullErr from LoadedHandle instead of going on to later files.
  for (OpenFile* file : files) {
    resfile::ResourceType* list = file->image.FindType(type);
    if (!list) continue;
    for (const resfile::Resource& resource : list->resources) {
      if (!matches(resource)) continue;
      Handle handle = LoadedHandle(*file, type, resource);
      if (handle) SetResError(noErr);
      return handle;
    }
  }
  SetResError(resNotFound);
  return nullptr;
}

// index counts from 1 across every file's list of the type, in search order. Example: lists of 3
// and 5 resources with index 5. Since 5 is more than 3, remaining becomes 2, and the second
// resource of the second file is loaded.
Handle GetIndAlong(const std::vector<OpenFile*>& files, ResType type, SInt16 index) {
  if (index < 1) {
    SetResError(resNotFound);
    return nullptr;
  }
  size_t remaining = size_t(index);
  for (OpenFile* file : files) {
    resfile::ResourceType* list = file->image.FindType(type);
    if (!list) continue;
    if (remaining <= list->resources.size()) {
      Handle handle = LoadedHandle(*file, type, list->resources[remaining - 1]);
      if (handle) SetResError(noErr);
      return handle;
    }
    remaining -= list->resources.size();
  }
  SetResError(resNotFound);
  return nullptr;
}

// Resources with the same ID in several files are each counted. The sum is capped at 0x7FFF so
// that it fits SInt16.
SInt16 CountAlong(const std::vector<OpenFile*>& files, ResType type) {
  size_t count = 0;
  for (OpenFile* file : files)
    if (const resfile::ResourceType* list = file->image.FindType(type))
      count += list->resources.size();
  SetResError(noErr);
  return SInt16(std::min<size_t>(count, 0x7FFF));
}

// The place and entry of a resource handle, or null with ResError set.
resfile::Resource* EntryOrError(Handle handle, Place** place = nullptr, OSErr err = resNotFound) {
  // A handle is a resource only while places holds it and its file's image still has that type and
  // ID. Otherwise ResError is set to err and the result is null.
  Place* found = PlaceOf(handle);
  resfile::Resource* entry = found ? EntryOf(*found) : nullptr;
  if (!entry) {
    SetResError(err);
    return nullptr;
  }
  if (place) *place = found;
  SetResError(noErr);
  return entry;
}

// Lets the handle go: it is no longer a resource.
void Forget(Place& place, Handle handle) {
  // Clearing both maps makes the next get build a fresh handle. Disposing of or keeping this
  // handle is left to the caller.
  place.file->handles.erase({place.type, place.id});
  Resources().places.erase(handle);
}

}  // namespace

OSErr ResError() {
  return Resources().lastError;
}

// --- Files ---------------------------------------------------------------------

void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, SInt16) {
  OSErr err;
  std::string path = PathOfSpec(spec, err);
  if (err == noErr) {
    err = CreateFile(path, creator, fileType);
    if (err == dupFNErr) err = noErr;  // an existing file gets a resource map
  }
  // CreateResourceFork gives dupFNErr when the fork already holds bytes, and that code becomes
  // ResError.
  if (err == noErr) err = CreateResourceFork(path, ForkKind::resource);
  SetResError(err);
}

ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission) {
  OSErr err;
  std::string path = PathOfSpec(spec, err);
  // fnfErr from the path lookup becomes resFNotFound, matching what PathOfSpec does for dirNFErr.
  if (err == fnfErr) err = resFNotFound;
  if (err != noErr) {
    SetResError(err);
    return kResFileNotOpened;
  }
  return OpenResourceFile(path, ForkKind::resource, permission);
}

ResFileRefNum FSOpenResFile(const FSRef* ref, SInt8 permission) {
  ResFileRefNum refNum = kResFileNotOpened;
  // Always opens the resource fork. On failure the result stays kResFileNotOpened, and
  // FSOpenResourceFile sets ResError.
  FSOpenResourceFile(ref, std::size(kResourceForkName) - 1,
                     reinterpret_cast<const UniChar*>(kResourceForkName), permission, &refNum);
  return refNum;
}

OSErr FSCreateResourceFile(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                           FSCatalogInfoBitmap, const FSCatalogInfo*, UniCharCount forkNameLength,
                           const UniChar* forkName, FSRef* newRef, FSSpec* newSpec) {
  ForkKind fork;
  // Names over 255 units are refused before any conversion. The name is converted to Mac OS Roman
  // and then to a disk name, and failure of either step gives bdNamErr.
  if (!name || nameLength == 0 || nameLength > 255) return SetResError(paramErr);
  if (!ForkFromName(forkNameLength, forkName, fork)) return SetResError(errFSForkNotFound);
  OSErr err;
  std::string folder = PathOfRef(parentRef, err);
  std::string macName, diskName;
  if (err == noErr &&
      (!UTF16ToMacRoman(std::u16string_view(reinterpret_cast<const char16_t*>(name), nameLength),
                        macName) ||
       !files::DiskNameFromMacName(macName, diskName)))
    err = bdNamErr;
  if (err != noErr) return SetResError(err);
  const std::string path = folder + "/" + diskName;
  // Creator and type are zero. An existing file gives dupFNErr here, unlike FSpCreateResFile,
  // which accepts it.
  err = CreateFile(path, 0, 0);
  if (err == noErr) err = CreateResourceFork(path, fork);
  if (err == noErr && newRef)
    err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), newRef, nullptr);
  if (err == noErr && newSpec) err = FSPathMakeFSSpec(path, newSpec);
  return SetResError(err);
}

OSErr FSOpenResourceFile(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName,
                         SInt8 permissions, ResFileRefNum* refNum) {
  ForkKind fork;
  if (!refNum) return SetResError(paramErr);
  if (!ForkFromName(forkNameLength, forkName, fork)) return SetResError(errFSForkNotFound);
  *refNum = kResFileNotOpened;
  OSErr err;
  std::string path = PathOfRef(ref, err);
  if (err != noErr) return SetResError(err);
  *refNum = OpenResourceFile(path, fork, permissions);
  return ResError();
}

void CloseResFile(ResFileRefNum refNum) {
  OpenFile* file = FindFile(refNum);
  if (!file) {
    SetResError(resFNotFound);
    return;
  }
  // The system file and the application's file stay open. Closing either one succeeds and does
  // nothing, not even a write.
  if (file->refNum == kSystemResFileRefNum || file->refNum == Resources().appRefNum) {
    SetResError(noErr);
    return;
  }
  // The file is closed even when the write fails, so its unwritten changes are lost and the error
  // is only reported.
  const OSErr err = WriteFile(*file);
  CloseFile(file->refNum);
  SetResError(err);
}

void UpdateResFile(ResFileRefNum refNum) {
  OpenFile* file = FindFile(refNum);
  // WriteFile returns noErr without writing when nothing in the file has changed.
  SetResError(file ? WriteFile(*file) : OSErr(resFNotFound));
}

ResFileRefNum CurResFile() {
  SetResError(noErr);
  return Resources().current;
}

void UseResFile(ResFileRefNum refNum) {
  OpenFile* file = FindFile(refNum);
  if (!file) {
    SetResError(resFNotFound);
    return;
  }
  Resources().current = file->refNum;
  SetResError(noErr);
}

ResFileRefNum HomeResFile(Handle theResource) {
  Place* place = PlaceOf(theResource);
  SetResError(place ? noErr : resNotFound);
  return place ? place->file->refNum : ResFileRefNum(kResFileNotOpened);
}

// --- Finding resources --------------------------------------------------------

Handle GetResource(ResType theType, ResID theID) {
  // SearchOrder(false) runs from the current file to the end of the chain. The Get1 forms pass
  // true and look only in the current file.
  return FindAlong(SearchOrder(false), theType,
                   [theID](const resfile::Resource& resource) { return resource.id == theID; });
}

Handle Get1Resource(ResType theType, ResID theID) {
  return FindAlong(SearchOrder(true), theType,
                   [theID](const resfile::Resource& resource) { return resource.id == theID; });
}

Handle GetNamedResource(ResType theType, ConstStr255Param name) {
  return FindAlong(SearchOrder(false), theType,
                   [name](const resfile::Resource& resource) { return SameName(resource, name); });
}

Handle Get1NamedResource(ResType theType, ConstStr255Param name) {
  return FindAlong(SearchOrder(true), theType,
                   [name](const resfile::Resource& resource) { return SameName(resource, name); });
}

SInt16 CountResources(ResType theType) {
  return CountAlong(SearchOrder(false), theType);
}

SInt16 Count1Resources(ResType theType) {
  return CountAlong(SearchOrder(true), theType);
}

Handle GetIndResource(ResType theType, SInt16 index) {
  return GetIndAlong(SearchOrder(false), theType, index);
}

Handle Get1IndResource(ResType theType, SInt16 index) {
  return GetIndAlong(SearchOrder(true), theType, index);
}

SInt16 Count1Types() {
  size_t count = 0;
  // Only the current file is counted. Types whose lists are empty are left out.
  for (const resfile::ResourceType& list : SearchOrder(true).front()->image.types)
    if (!list.resources.empty()) ++count;
  SetResError(noErr);
  return SInt16(std::min<size_t>(count, 0x7FFF));
}

void Get1IndType(ResType* theType, SInt16 index) {
  if (!theType) return;
  *theType = 0;
  SInt16 seen = 0;
  for (const resfile::ResourceType& list : SearchOrder(true).front()->image.types) {
    // seen counts only non-empty lists, from 1. An index below 1 or past the count leaves *theType
    // zero, which gives resNotFound.
    if (list.resources.empty() || ++seen != index) continue;
    *theType = list.type;
    break;
  }
  SetResError(*theType ? noErr : resNotFound);
}

// --- Resource handles ---------------------------------------------------------

void LoadResource(Handle theResource) {
  // Resources are loaded when they are got, so this only checks the handle and sets ResError.
  EntryOrError(theResource);
}

void ReleaseResource(Handle theResource) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place);
  if (!entry) return;
  // A changed resource is kept, because its handle holds data that has not been written yet.
  if (entry->attributes & resfile::kResChanged) {
    SetResError(resAttrErr);
    return;
  }
  Forget(*place, theResource);
  DisposeHandle(theResource);
}

void DetachResource(Handle theResource) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place);
  if (!entry) return;
  if (entry->attributes & resfile::kResChanged) {
    SetResError(resAttrErr);
    return;
  }
  // The entry stays in the image. The handle now belongs to the caller, and the next get makes a
  // new handle from the entry's stored bytes.
  Forget(*place, theResource);
}

void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name) {
  OpenFile& file = *SearchOrder(true).front();
  // Refused when the handle is already a resource, when the current file is read-only, or when the
  // type and ID are already taken in that file.
  if (!theData || PlaceOf(theData) || !file.writable || file.image.Find(theType, theID)) {
    SetResError(addResFailed);
    return;
  }
  resfile::Resource resource;
  resource.id = theID;
  resource.attributes = resfile::kResChanged;
  if (name) {
    resource.hasName = true;
    resource.name = std::string(PascalView(name));
  }
  resource.data.assign(reinterpret_cast<const UInt8*>(*theData),
                       reinterpret_cast<const UInt8*>(*theData) + GetHandleSize(theData));
  // Refuse what the file's format could not hold, before anything changes.
  resfile::ResourceImage trial = file.image;
  // The trial copy carries the data so WriteResourceImage can check the file's limits. The real
  // entry is then added without data.
  trial.FindType(theType, /*create=*/true)->resources.push_back(resource);
  std::vector<UInt8> bytes;
  if (resfile::WriteResourceImage(trial, bytes) != noErr) {
    SetResError(addResFailed);
    return;
  }
  resource.data.clear();  // taken from the handle when written
  file.image.FindType(theType, /*create=*/true)->resources.push_back(std::move(resource));
  // From here the caller's handle is the resource. Because the entry is marked changed, WriteFile
  // copies the handle's bytes into the image.
  file.handles[{theType, theID}] = theData;
  Resources().places[theData] = Place{&file, theType, theID};
  file.changed = true;
  SetResError(noErr);
}

void RemoveResource(Handle theResource) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place, rmvResFailed);
  if (!entry) return;
  // Protected resources and resources in read-only files cannot be removed. ResError stays noErr
  // from EntryOrError on success.
  if ((entry->attributes & resfile::kResProtected) || !place->file->writable) {
    SetResError(rmvResFailed);
    return;
  }
  OpenFile& file = *place->file;
  resfile::ResourceType* list = file.image.FindType(place->type);
  const ResID id = place->id;
  std::erase_if(list->resources,
                [id](const resfile::Resource& resource) { return resource.id == id; });
  // Entries with the ID are removed first, then any type left empty, so Count1Types and
  // Get1IndType no longer see it. The handle is not disposed; it passes to the caller.
  std::erase_if(file.image.types,
                [](const resfile::ResourceType& type) { return type.resources.empty(); });
  Forget(*place, theResource);
  file.changed = true;
}

void ChangedResource(Handle theResource) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place);
  if (!entry) return;
  if (!place->file->writable) {
    SetResError(wrPermErr);
    return;
  }
  // This only marks the resource. The handle's bytes reach the image at the next WriteFile.
  entry->attributes |= resfile::kResChanged;
  place->file->changed = true;
}

void WriteResource(Handle theResource) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place);
  // An unchanged resource writes nothing. A changed one writes the whole file, with every other
  // changed resource in it.
  if (!entry || !(entry->attributes & resfile::kResChanged)) return;
  SetResError(WriteFile(*place->file));
}

void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place);
  if (!entry) return;
  if (theID) *theID = entry->id;
  if (theType) *theType = place->type;
  // An unnamed resource gives an empty Pascal string.
  if (name) PStrFromView(entry->hasName ? entry->name : std::string(), name);
}

void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place);
  if (!entry) return;
  OpenFile& file = *place->file;
  if ((entry->attributes & resfile::kResProtected) || !file.writable) {
    SetResError(resAttrErr);
    return;
  }
  // Moving to an ID already used for this type in this file is refused. Keeping the same ID with a
  // new name is allowed.
  if (theID != entry->id && file.image.Find(place->type, theID)) {
    SetResError(addResFailed);
    return;
  }
  if (name) {
    entry->hasName = true;
    entry->name = std::string(PascalView(name));
  }
  // The handle map key and the place both follow the new ID, so lookups by handle and by ID still
  // agree.
  if (theID != entry->id) {
    file.handles.erase({place->type, entry->id});
    file.handles[{place->type, theID}] = theResource;
    entry->id = theID;
    place->id = theID;
  }
  file.changed = true;
}

ResAttributes GetResAttrs(Handle theResource) {
  resfile::Resource* entry = EntryOrError(theResource);
  return entry ? ResAttributes(entry->attributes) : 0;
}

void SetResAttrs(Handle theResource, ResAttributes attrs) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place);
  if (!entry) return;
  if (!place->file->writable) {
    SetResError(resAttrErr);
    return;
  }
  // The changed mark stays the Resource Manager's own.
  entry->attributes = UInt8((attrs & ~resChanged) | (entry->attributes & resChanged));
  place->file->changed = true;
}

long GetResourceSizeOnDisk(Handle theResource) {
  Place* place;
  resfile::Resource* entry = EntryOrError(theResource, &place);
  if (!entry) return -1;
  // A changed resource reports its handle's size, since that is what will be written. An unchanged
  // one reports its stored bytes.
  return (entry->attributes & resfile::kResChanged) ? long(GetHandleSize(theResource))
                                                    : long(entry->data.size());
}

// --- Strings -------------------------------------------------------------------

void GetIndString(Str255 theString, SInt16 strListID, SInt16 index) {
  if (!theString) return;
  theString[0] = 0;
  Handle list = GetResource('STR#', strListID);
  if (!list || index < 1) return;
  // Walk the list within the handle's size: a damaged list gives an empty
  // string, never bytes from beyond it.
  const UInt8* bytes = reinterpret_cast<const UInt8*>(*list);
  const size_t size = size_t(GetHandleSize(list));
  // The first two bytes are the big-endian count, and an index past it gives an empty string.
  // Example: with bytes 00 03 and index 2, the walk starts at offset 2, skips one length byte and
  // that many bytes, then copies the second string.
  if (size < 2 || ((bytes[0] << 8) | bytes[1]) < index) return;
  size_t offset = 2;
  for (SInt16 i = 1; i < index; ++i) {
    if (offset >= size) return;
    offset += 1 + bytes[offset];
  }
  // Both the chosen string's length byte and its bytes must lie within the handle.
  if (offset >= size || offset + 1 + bytes[offset] > size) return;
  std::memcpy(theString, bytes + offset, 1 + bytes[offset]);
}

StringHandle GetString(SInt16 stringID) {
  Handle string = GetResource('STR ', stringID);
  if (string &&
      (GetHandleSize(string) < 1 || GetHandleSize(string) < 1 + Size(UInt8((*string)[0])))) {
    SetResError(resNotFound);
    return nullptr;
  }
  return reinterpret_cast<StringHandle>(string);
}
