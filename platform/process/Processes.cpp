#include "toolbox/Processes.h"

#include "toolbox/CoreFoundation.h"

OSErr GetCurrentProcess(ProcessSerialNumber* PSN) {
  if (!PSN) return paramErr;
  *PSN = ProcessSerialNumber{0, kCurrentProcess};
  return noErr;
}

OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location) {
  if (!psn || !location) return paramErr;
  if (psn->highLongOfPSN != 0 || psn->lowLongOfPSN != kCurrentProcess) return procNotFound;
  CFURLRef bundleURL = CFBundleCopyBundleURL(CFBundleGetMainBundle());
  if (!bundleURL) return fnfErr;
  Boolean found = CFURLGetFSRef(bundleURL, location);
  CFRelease(bundleURL);
  return found ? noErr : fnfErr;
}
