#pragma once
// Files in the application bundle: finding the bundle, the files among its
// resources, and pictures made from bundled image files.

#include "toolbox/Files.h"
#include "toolbox/QDPictures.h"
#include "toolbox/Types.h"

// Finds the file `name` (Mac OS Roman) in the application bundle's resources
// directory and fills theSpec, and theRef when it is not null. fnfErr, with
// both left untouched, when there is no such file (or the name is empty);
// paramErr when its FSRef cannot be made; else the status of making the
// FSSpec.
OSErr GetAppResourceFileFSSpec(ConstStr255Param name, FSSpec* theSpec, FSRef* theRef);

// Fills the FSSpec of the application bundle's resources directory. fnfErr
// when there is no main bundle or no resources directory.
OSErr GetApplicationResourceFSSpecFromBundle(FSSpec* theFSSpecPtr);

// Fills the FSSpec of the running application's bundle. Errors are not
// reported; fileSpec is left as it was when the bundle cannot be found.
void GetAppFSSpec(FSSpec* fileSpec);

// A new 512-byte HFSUniStr255 (allocated with malloc; the caller frees it)
// holding the name of the running application's bundle; its length is 0
// when the bundle cannot be found. Null when memory is short.
HFSUniStr255* GetAppPath();

// The picture of the image file `name` in the bundle's resources (a JPEG),
// its frame the image's size in pixels; the caller owns it. Null when the
// file is not there or no importer can read it (not an image, damaged).
PicHandle PictureFromBundledFile(ConstStr255Param name);

// Begins, in the background, the work PictureFromBundledFile(name) and
// drawing its picture at each of the `count` sizes in `drawnSizes` (width in
// h, height in v) will need, so that it is done or under way when they come:
// meant for start-up, while the display opens. The pictures are the same as
// without it. fnfErr when the file is not there; otherwise as
// PrepareGraphicsImport.
OSErr PrepareBundledPicture(ConstStr255Param name, const Point* drawnSizes, short count);
