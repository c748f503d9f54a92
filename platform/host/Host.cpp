#include "toolbox/Host.h"

#include <cstdlib>

namespace {

std::unique_ptr<Host>& CurrentHost() {
  static std::unique_ptr<Host> host;
  return host;
}

UInt32 gHostGeneration = 0;

}  // namespace

Host* GetHost() {
  return CurrentHost().get();
}

void InstallHost(std::unique_ptr<Host> host) {
  // Destroy the old host first: the SDL host owns process-wide SDL state that
  // a new one would otherwise share.
  CurrentHost().reset();
  CurrentHost() = std::move(host);
  ++gHostGeneration;
}

UInt32 GetHostGeneration() {
  return gHostGeneration;
}

bool InstallDisplayHost(std::string* failure) {
  std::string why;
  std::unique_ptr<Host> host = NewSdlHost(&why);
  if (!host) {
    if (failure) *failure = "no display (" + why + "): run it under Xvfb: xvfb-run -a make run";
    return false;
  }
  InstallHost(std::move(host));
  return true;
}
