/*
 * Locates items of the running application's bundle and turns bundled image files into pictures. A
 * resource file is found by name through the main bundle as a CFURL, then converted to an FSRef
 * and on to an FSSpec, the form the picture routines take. PrepareBundledPicture and
 * PictureFromBundledFile both start from GetAppResourceFileFSSpec and pass on its errors. The
 * bundle itself is found through the current process's bundle location.
 */
#include "SupportFiles/BundleFiles.h"

#include <cstdlib>

#include "toolbox/CoreFoundation.h"
#include "toolbox/ImageCompression.h"
#include "toolbox/Processes.h"

OSErr GetAppResourceFileFSSpec(ConstStr255Param name, FSSpec* theSpec, FSRef* theRef) {
  // The name's bytes are read as Mac OS Roman; the lookup below passes no type or subdirectory, so
  // the name must carry any extension.
  CFStringRef resourceName =
      CFStringCreateWithPascalString(kCFAllocatorDefault, name, kCFStringEncodingMacRoman);
  CFURLRef resourceURL =
      CFBundleCopyResourceURL(CFBundleGetMainBundle(), resourceName, nullptr, nullptr);
  CFRelease(resourceName);
  if (!resourceURL) return fnfErr;

  FSRef localRef;
  // A caller that wants no FSRef still needs one here, because the FSSpec is made from it.
  FSRef* ref = theRef ? theRef : &localRef;
  Boolean converted = CFURLGetFSRef(resourceURL, ref);
  CFRelease(resourceURL);
  // A failed conversion is paramErr here, though GetApplicationResourceFSSpecFromBundle reports
  // the same case as fnfErr.
  if (!converted) return paramErr;
  return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, theSpec, nullptr);
}

OSErr GetApplicationResourceFSSpecFromBundle(FSSpec* theFSSpecPtr) {
  CFBundleRef mainBundle = CFBundleGetMainBundle();
  if (!mainBundle) return fnfErr;
  CFURLRef resourcesURL = CFBundleCopyResourcesDirectoryURL(mainBundle);
  if (!resourcesURL) return fnfErr;
  FSRef resourcesRef;
  Boolean converted = CFURLGetFSRef(resourcesURL, &resourcesRef);
  CFRelease(resourcesURL);
  if (!converted) return fnfErr;
  return FSGetCatalogInfo(&resourcesRef, kFSCatInfoNone, nullptr, nullptr, theFSSpecPtr, nullptr);
}

void GetAppFSSpec(FSSpec* fileSpec) {
  // High word 0 with kCurrentProcess in the low word names the calling process.
  ProcessSerialNumber currentProcess = {0, kCurrentProcess};
  FSRef bundleRef;
  if (GetProcessBundleLocation(&currentProcess, &bundleRef) != noErr) return;
  FSGetCatalogInfo(&bundleRef, kFSCatInfoNodeFlags, nullptr, nullptr, fileSpec, nullptr);
}

HFSUniStr255* GetAppPath() {
  // Released with free, not DisposePtr.
  auto* name = static_cast<HFSUniStr255*>(std::malloc(sizeof(HFSUniStr255)));
  if (!name) return nullptr;
  // A bundle that cannot be found leaves an empty name, never stray bytes.
  name->length = 0;
  ProcessSerialNumber currentProcess = {0, kCurrentProcess};
  FSRef bundleRef;
  if (GetProcessBundleLocation(&currentProcess, &bundleRef) == noErr)
    FSGetCatalogInfo(&bundleRef, kFSCatInfoNodeFlags, nullptr, name, nullptr, nullptr);
  return name;
}

OSErr PrepareBundledPicture(ConstStr255Param name, const Point* drawnSizes, short count) {
  FSSpec spec;
  if (OSErr status = GetAppResourceFileFSSpec(name, &spec, nullptr); status != noErr) return status;
  return PrepareGraphicsImport(&spec, drawnSizes, count);
}

PicHandle PictureFromBundledFile(ConstStr255Param name) {
  FSSpec spec;
  if (GetAppResourceFileFSSpec(name, &spec, nullptr) != noErr) return nullptr;
  GraphicsImportComponent importer = nullptr;
  if (GetGraphicsImporterForFile(&spec, &importer) != noErr || !importer) return nullptr;
  PicHandle picture = nullptr;
  if (GraphicsImportGetAsPicture(importer, &picture) == noErr) {
    Rect naturalBounds;  // read as the importers are used; the frame already holds it
    GraphicsImportGetNaturalBounds(importer, &naturalBounds);
  }
  CloseComponent(importer);
  return picture;
}
