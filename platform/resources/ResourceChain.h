#pragma once
// The Resource Manager's process-wide state: the chain of open resource
// files, the current file, and which handle is which resource.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "resfile/ResourceImage.h"
#include "resources/ForkBytes.h"
#include "toolbox/Resources.h"

namespace resources {

struct OpenFile {
  ResFileRefNum refNum = 0;
  std::string path;  // empty for the built-in system file
  ForkKind fork = ForkKind::data;
  bool writable = false;
  bool changed = false;  // the map or some data differs from the file
  resfile::ResourceImage image;
  // The handles of the resources found so far, by type and number.
  std::map<std::pair<ResType, ResID>, Handle> handles;
};

// Where a resource handle belongs.
struct Place {
  OpenFile* file;
  ResType type;
  ResID id;
};

// Ended with the toolbox: every file is closed without being written and
// every resource handle disposed of; the next use starts again from the
// system and application files.
struct ResourceState {
  ResourceState() = default;
  ResourceState(const ResourceState&) = delete;
  ResourceState& operator=(const ResourceState&) = delete;
  ~ResourceState();

  bool started = false;
  // Most recently opened first; the application's file (when there is one)
  // and the system file always last.
  std::vector<std::unique_ptr<OpenFile>> chain;
  ResFileRefNum current = kSystemResFileRefNum;
  ResFileRefNum appRefNum = kResFileNotOpened;
  ResFileRefNum nextRefNum = kSystemResFileRefNum + 1;
  std::map<Handle, Place> places;
  OSErr lastError = noErr;
};

// The state, with the system and application files opened on first use.
ResourceState& Resources();

// Sets the status ResError gives and returns it.
OSErr SetResError(OSErr err);

// The open file with this reference number (0: the system file), or null.
OpenFile* FindFile(ResFileRefNum refNum);
// The files searched from the current one, in order; only the current file
// when `currentOnly`.
std::vector<OpenFile*> SearchOrder(bool currentOnly);

// Opens the resource file at `path`, or gives the one already open; makes it
// current. Sets ResError.
ResFileRefNum OpenResourceFile(const std::string& path, ForkKind fork, SInt8 permission);
// Writes an empty resource map into the fork of an existing file. dupFNErr
// when the fork already holds something.
OSErr CreateResourceFork(const std::string& path, ForkKind fork);

// Writes the file when it changed: every changed resource's handle is copied
// into the file's image first.
OSErr WriteFile(OpenFile& file);
// Takes a file out of the chain, disposing of its handles.
void CloseFile(ResFileRefNum refNum);

// The handle of a resource of `file`, made from its data on first use.
// Null (memFullErr) when memory is short.
Handle LoadedHandle(OpenFile& file, ResType type, const resfile::Resource& resource);

// The place of a resource handle, or null.
Place* PlaceOf(Handle handle);
// The image entry a place points to.
resfile::Resource* EntryOf(const Place& place);

}  // namespace resources
