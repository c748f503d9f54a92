// FSSpec records: FSMakeFSSpec and the POSIX paths behind FSSpecs.

#include <string>

#include "files/Catalog.h"
#include "files/Locations.h"
#include "files/Names.h"
#include "toolbox/Files.h"
#include "toolbox/Text.h"

using namespace files;

namespace {

// The spec of folder/leaf (the folder itself for an empty leaf), with noErr
// when the item exists and fnfErr when only its folder does.
OSErr SpecForItem(const std::string& folder, const std::string& leaf, FSSpec* spec) {
  // An empty leaf means the folder itself, which is not looked at again.
  std::string target = leaf.empty() ? folder : JoinPath(folder, leaf);
  FSSpec made;
  OSErr err = SpecForPath(target, made);
  if (err != noErr) return err;
  struct stat info;
  OSErr found = leaf.empty() ? OSErr(noErr) : LookAt(target, info);
  // Errors other than fnfErr leave `spec` untouched. On fnfErr the spec is still filled, naming an
  // item that does not exist yet in an existing folder.
  if (found != noErr && found != fnfErr) return found;
  *spec = made;
  return found;
}

}  // namespace

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec) {
  if (!spec) return paramErr;
  std::string folder, leaf;
  OSErr err = ResolveLocation(vRefNum, dirID, PascalView(fileName), folder, leaf);
  if (err != noErr) return err;
  return SpecForItem(folder, leaf, spec);
}

OSErr FSSpecGetPOSIXPath(const FSSpec* spec, std::string& utf8Path) {
  if (!spec) return paramErr;
  // The spec's name length byte is checked before its bytes are used.
  if (spec->name[0] > kMaxSpecNameLength) return bdNamErr;
  std::string folder, leaf;
  OSErr err = ResolveLocation(spec->vRefNum, spec->parID, PascalView(spec->name), folder, leaf);
  if (err != noErr) return err;
  utf8Path = leaf.empty() ? folder : JoinPath(folder, leaf);
  return noErr;
}

OSErr FSPathMakeFSSpec(std::string_view utf8Path, FSSpec* spec) {
  if (!spec) return paramErr;
  // A NUL inside the path would cut it short for the C calls below, so it is refused.
  if (utf8Path.empty() || utf8Path.find('\0') != std::string_view::npos) return bdNamErr;
  std::string tidy = TidyPath(utf8Path);
  if (tidy.empty()) return dirNFErr;
  std::string folder = ParentPath(tidy);
  // "/" has no leaf, and its spec is that of the root itself.
  std::string leaf = tidy == "/" ? std::string() : LeafName(tidy);
  struct stat info;
  // The parent must be an existing folder, else dirNFErr. For "/" the parent is "/" itself.
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return dirNFErr;
  return SpecForItem(leaf.empty() ? tidy : folder, leaf, spec);
}
