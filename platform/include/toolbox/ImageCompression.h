#pragma once
// Graphics importers: opening an image file, reading its natural size and
// turning it into a picture. The importer is chosen from the file's
// contents, not its name or type.
//
// Covered: JPEG files (baseline and progressive, grey, colour and CMYK).
// Left out: every other image format, importing from handles or data
// references, drawing an importer directly (GraphicsImportDraw), image
// descriptions, exporters and the rest of the Component Manager.

#include "toolbox/QDPictures.h"
#include "toolbox/Types.h"

struct ComponentInstanceRecord;
using ComponentInstance = ComponentInstanceRecord*;
using GraphicsImportComponent = ComponentInstance;
using ComponentResult = SInt32;

enum : OSErr {
  codecErr = -8960,  // the image data is damaged or cannot be decoded
};
enum : ComponentResult {
  badComponentInstance = ComponentResult(0x80008001),  // not an open importer
};

// Opens an importer for the file `theFile` names, picked from its contents.
// noErr with *gi set; otherwise *gi is null and the result is paramErr (null
// argument), the File Manager's error for a file that cannot be found or
// read (fnfErr, ...), or badComponentType when no importer reads the file
// (it is not a JPEG).
OSErr GetGraphicsImporterForFile(const FSSpec* theFile, GraphicsImportComponent* gi);

// The image's size: (0, 0, height, width). noErr, codecErr for a header that
// cannot be read, paramErr for a null rect, badComponentInstance for an
// importer that is not open. naturalBounds is (0, 0, 0, 0) on failure.
ComponentResult GraphicsImportGetNaturalBounds(GraphicsImportComponent ci, Rect* naturalBounds);

// Decodes the whole image into a new picture whose frame is its natural
// bounds; the caller owns the picture. On failure *picture is null and the
// result is codecErr (damaged or oversized image), memFullErr, paramErr or
// badComponentInstance.
ComponentResult GraphicsImportGetAsPicture(GraphicsImportComponent ci, PicHandle* picture);

// Begins importing the file `theFile` names in the background, for a
// program that knows at start-up which images it will show and at what
// sizes: the image is decoded, then scaled to each of the `count` sizes in
// `drawnSizes` (width in h, height in v) that its picture will be drawn at.
// The next GraphicsImportGetAsPicture of the same, unchanged file takes the
// decoded image, waiting for it if need be, and drawing that picture at a
// prepared size takes the scaled copy: the pixels are those the plain way
// gives. A file that cannot be decoded leaves nothing prepared (the plain
// way then reports why). noErr when the work began; paramErr for a null
// file, a negative count or a count without sizes; the File Manager's error
// when the file cannot be found; memFullErr when the work cannot be queued.
// Work begun early runs one piece at a time, in the order begun; what is
// never taken is freed.
OSErr PrepareGraphicsImport(const FSSpec* theFile, const Point* drawnSizes, short count);

// Closes the importer; invalidComponentID (and nothing done) when it is not
// an open importer.
OSErr CloseComponent(ComponentInstance aComponentInstance);
