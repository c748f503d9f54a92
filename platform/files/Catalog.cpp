/*
 * Maps tidied absolute paths to two kinds of identifier. Node IDs are handed out in order from
 * kFirstNodeID, except that each volume's mount point gets fsRtDirID. FSRefs carry an index into a
 * path table plus a salted check value. Neither table ever drops an entry, so an identifier keeps
 * naming the same path for the life of the process. The path helpers expect TidyPath's form:
 * absolute, with no empty, "." or ".." parts and no trailing slash.
 */
#include "files/Catalog.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include "files/Volumes.h"
#include "system/ProcessState.h"

namespace files {
namespace {

// FSRef layout: a tag, the index of the path in the table, a check value
// that ties the index to this process, then zeros.
constexpr UInt32 kRefTag = 'QbRf';

// Node IDs and ref indexes are kept in separate tables, so the two numbers for one path are
// unrelated.
class PathTable {
 public:
  SInt32 NodeID(const std::string& path) {
    auto [it, added] = mNodeIDs.try_emplace(path, 0);
    if (added) {
      assert(mNextNodeID < INT32_MAX && "node numbers run out after two billion items");
      it->second = mNextNodeID++;
      mNodePaths.emplace(it->second, path);
    }
    return it->second;
  }

  const std::string* PathOfNode(SInt32 nodeID) const {
    auto it = mNodePaths.find(nodeID);
    return it == mNodePaths.end() ? nullptr : &it->second;
  }

  // The index is the path's position in mRefPaths, so repeated calls with the same path give the
  // same index.
  UInt32 RefIndex(const std::string& path) {
    auto [it, added] = mRefIndexes.try_emplace(path, static_cast<UInt32>(mRefPaths.size()));
    if (added) mRefPaths.push_back(path);
    return it->second;
  }

  const std::string* PathOfRef(UInt32 index) const {
    return index < mRefPaths.size() ? &mRefPaths[index] : nullptr;
  }

  // The index is multiplied by an odd constant and XORed with a salt drawn at random for each
  // process. A ref built elsewhere therefore rarely passes, and index 0's check is the salt
  // itself.
  UInt32 Check(UInt32 index) const { return (index * 2654435761u) ^ mSalt; }

 private:
  std::unordered_map<std::string, SInt32> mNodeIDs;
  std::unordered_map<SInt32, std::string> mNodePaths;
  std::unordered_map<std::string, UInt32> mRefIndexes;
  std::vector<std::string> mRefPaths;
  SInt32 mNextNodeID = kFirstNodeID;
  UInt32 mSalt = std::random_device{}();
};

// Identifiers handed out stay good for the whole process.
PathTable& Table() {
  return toolbox::ManagerState<PathTable, toolbox::StateLifetime::process>();
}

// Values are stored in native byte order through memcpy, which avoids alignment trouble in
// `hidden`.
void PutUInt32(UInt8* bytes, UInt32 value) {
  std::memcpy(bytes, &value, sizeof value);
}

UInt32 GetUInt32(const UInt8* bytes) {
  UInt32 value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

// Example: with cwd "/home/u", the input "a/./b/../c/" becomes "/home/u/a/./b/../c/". Its kept
// parts are a and c, giving "/home/u/a/c". A ".." at the root is dropped. Empty input, or a getcwd
// failure, returns an empty string.
std::string TidyPath(std::string_view path) {
  if (path.empty()) return {};
  std::string full;
  if (path[0] != '/') {
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return {};
    full = cwd;
    std::free(cwd);
    full += '/';
  }
  full += path;

  std::vector<std::string_view> components;
  std::string_view rest = full;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(component);
  }
  std::string tidy;
  for (std::string_view component : components) {
    tidy += '/';
    tidy += component;
  }
  return tidy.empty() ? "/" : tidy;
}

// "/a/b" gives "/a"; "/a" gives "/", because its slash is at 0.
std::string ParentPath(std::string_view tidyPath) {
  size_t slash = tidyPath.rfind('/');
  return slash == 0 || slash == std::string_view::npos ? "/"
                                                       : std::string(tidyPath.substr(0, slash));
}

// "/a/b" gives "b"; "/" gives "".
std::string LeafName(std::string_view tidyPath) {
  size_t slash = tidyPath.rfind('/');
  return slash == std::string_view::npos ? std::string(tidyPath)
                                         : std::string(tidyPath.substr(slash + 1));
}

// The root gets no extra slash, so "/" joined with "x" is "/x", not "//x".
std::string JoinPath(std::string_view tidyFolder, std::string_view name) {
  std::string joined(tidyFolder);
  if (joined != "/") joined += '/';
  joined += name;
  return joined;
}

// Mount points are checked first, so a volume root never takes a number from the table.
SInt32 NodeIDForPath(const std::string& tidyPath) {
  if (VolumeForPath(tidyPath).mountPoint == tidyPath) return fsRtDirID;
  return Table().NodeID(tidyPath);
}

const std::string* PathForNodeID(SInt32 nodeID) {
  return Table().PathOfNode(nodeID);
}

void MakeRef(const std::string& tidyPath, FSRef& ref) {
  std::memset(ref.hidden, 0, sizeof ref.hidden);
  UInt32 index = Table().RefIndex(tidyPath);
  PutUInt32(ref.hidden, kRefTag);
  PutUInt32(ref.hidden + 4, index);
  PutUInt32(ref.hidden + 8, Table().Check(index));
}

// A ref is rejected when its tag is wrong, its check does not match its index, or its padding is
// not zero. An index past the table's end also yields null.
const std::string* PathForRef(const FSRef& ref) {
  if (GetUInt32(ref.hidden) != kRefTag) return nullptr;
  UInt32 index = GetUInt32(ref.hidden + 4);
  if (GetUInt32(ref.hidden + 8) != Table().Check(index)) return nullptr;
  if (!std::all_of(ref.hidden + 12, std::end(ref.hidden), [](UInt8 b) { return b == 0; }))
    return nullptr;
  return Table().PathOfRef(index);
}

}  // namespace files
