// The main bundle: the application's folder and its resources directory,
// found from the running executable.

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cf/Object.h"
#include "cf/String.h"
#include "cf/URL.h"
#include "files/Catalog.h"
#include "system/ProcessState.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/CoreFoundationTesting.h"

struct CFBundleObject : cf::Object {
  CFBundleObject(std::string bundle, std::string resources)
      : Object(Lifetime::constant),
        bundlePath(std::move(bundle)),
        resourcesPath(std::move(resources)) {}

  const std::string bundlePath;
  const std::string resourcesPath;
};

namespace {

struct MainBundleState {
  std::string executableOverride;  // set by tests; empty for the real executable
  CFBundleObject* current = nullptr;
  // Every main bundle ever handed out, kept so that none dangles.
  std::vector<std::unique_ptr<CFBundleObject>> made;
};

// The process's own bundle: a reset between tests keeps it.
MainBundleState& State() {
  return toolbox::ManagerState<MainBundleState, toolbox::StateLifetime::process>();
}

std::string RunningExecutable() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  path.resize(static_cast<size_t>(length));
  return path;
}

// A name of one step: not empty, no '/', no NUL, and neither "." nor "..".
bool IsPlainStep(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Name.app/Contents/MacOS/executable belongs to Name.app; any other
// executable's folder is its bundle and holds its resources.
std::unique_ptr<CFBundleObject> BundleForExecutable(std::string_view executable) {
  std::string tidy = files::TidyPath(executable);
  if (tidy.empty()) return nullptr;
  std::string folder = files::ParentPath(tidy);
  if (EndsWith(folder, "/Contents/MacOS")) {
    std::string bundle = files::ParentPath(files::ParentPath(folder));
    if (EndsWith(bundle, ".app") && files::LeafName(bundle) != ".app")
      return std::make_unique<CFBundleObject>(bundle, bundle + "/Contents/Resources");
  }
  return std::make_unique<CFBundleObject>(folder, folder);
}

std::string UTF8OrEmpty(CFStringRef string) {
  std::string utf8;
  CFStringGetUTF8String(string, utf8);
  return utf8;
}

}  // namespace

CFBundleRef CFBundleGetMainBundle() {
  MainBundleState& state = State();
  if (!state.current) {
    std::string executable =
        state.executableOverride.empty() ? RunningExecutable() : state.executableOverride;
    if (executable.empty()) return nullptr;
    std::unique_ptr<CFBundleObject> bundle = BundleForExecutable(executable);
    if (!bundle) return nullptr;
    state.current = bundle.get();
    state.made.push_back(std::move(bundle));
  }
  return state.current;
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName,
                                 CFStringRef resourceType, CFStringRef subDirName) {
  std::string name = UTF8OrEmpty(resourceName);
  std::string type = UTF8OrEmpty(resourceType);
  if (!type.empty()) name += "." + type;
  std::string subDir = UTF8OrEmpty(subDirName);
  // Look-ups stay inside the bundle's resources: a name is one plain step,
  // and a subfolder has no step up.
  if (!bundle || !IsPlainStep(name)) return nullptr;
  std::string folder = bundle->resourcesPath;
  if (!subDir.empty()) {
    if (subDir.front() == '/') return nullptr;
    for (size_t start = 0; start <= subDir.size();) {
      const size_t end = std::min(subDir.find('/', start), subDir.size());
      const std::string_view step = std::string_view(subDir).substr(start, end - start);
      if (step == ".." || step.find('\0') != std::string_view::npos) return nullptr;
      start = end + 1;
    }
    folder = files::JoinPath(folder, subDir);
  }
  std::string path = files::TidyPath(files::JoinPath(folder, name));
  struct stat info;
  if (path.rfind(bundle->resourcesPath + "/", 0) != 0 || stat(path.c_str(), &info) != 0)
    return nullptr;
  return cf::NewFileURL(path, S_ISDIR(info.st_mode));
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) {
  return bundle ? cf::NewFileURL(bundle->resourcesPath, /*isDirectory=*/true) : nullptr;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
  return bundle ? cf::NewFileURL(bundle->bundlePath, /*isDirectory=*/true) : nullptr;
}

void CFBundleTestingSetMainExecutable(std::string_view executablePath) {
  MainBundleState& state = State();
  state.executableOverride = executablePath;
  state.current = nullptr;
}
