#include "toolbox/Host.h"

#include <cstdlib>

#include "system/ProcessState.h"

namespace {

struct HostState {
  std::unique_ptr<Host> host;
};

// Counts hosts across resets too, so that a window id of an ended host is
// never taken for one of the next.
struct HostGeneration {
  UInt32 count = 0;
};

UInt32& Generation() {
  return toolbox::ManagerState<HostGeneration, toolbox::StateLifetime::process>().count;
}

std::unique_ptr<Host>& CurrentHost() {
  return toolbox::ManagerState<HostState>().host;
}

}  // namespace

Host* GetHost() {
  return CurrentHost().get();
}

void InstallHost(std::unique_ptr<Host> host) {
  // Destroy the old host first: the SDL host owns process-wide SDL state that
  // a new one would otherwise share.
  CurrentHost().reset();
  CurrentHost() = std::move(host);
  ++Generation();
}

UInt32 GetHostGeneration() {
  return Generation();
}

bool InstallDisplayHost(std::string* failure) {
  std::string why;
  std::unique_ptr<Host> host = NewSdlHost(&why);
  if (!host) {
    if (failure) *failure = why + "; without a display, run it under Xvfb: xvfb-run -a make run";
    return false;
  }
  InstallHost(std::move(host));
  return true;
}
