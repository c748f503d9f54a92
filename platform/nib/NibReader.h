#pragma once
// Reading interface files. An interface file Name.nib is a JSON object with
// two optional members, "menubars" and "windows", each an object from names
// to definitions:
//
//   {
//     "menubars": {
//       "MenuBar": { "menus": [
//         { "title": "File", "items": [
//           { "text": "New", "command": "new ", "key": "N" },
//           { "separator": true },
//           { "text": "Quit", "command": "quit", "key": "Q" } ] } ] }
//     },
//     "windows": {
//       "About": {
//         "title": "About Quillby", "width": 320, "height": 160,
//         "resizable": false, "closeBox": true,
//         "controls": [
//           { "kind": "staticText", "text": "Quillby 1.0", "rect": [20, 20, 40, 300],
//             "textSize": 12 },
//           { "kind": "image", "picture": "qbmain.jpg", "rect": [50, 20, 110, 80] },
//           { "kind": "pushButton", "signature": "ABOU", "id": 1000, "title": "OK",
//             "rect": [120, 230, 140, 300] } ] }
//     }
//   }
//
// Menus: "title" (required) and "items" (required, may be empty). An item is
// either { "separator": true } alone, or has "text" (required), "command" (a
// four-character code), "key" (one printable character, the command key,
// typed with Ctrl) and "enabled" (default true).
// Windows: "title", "width" and "height" (content size, 1 to 32767) are
// required; "resizable" (default false), "closeBox" (default true) and
// "controls" (default none) are optional.
// Controls: "kind" is one of pushButton, staticText, image, checkBox,
// editText, userPane; "rect" is [top, left, bottom, right], each -32768 to
// 32767, bottom not above top and right not left of left. Optional:
// "signature" (four characters) and "id" (a 32-bit number), "title" (push
// buttons and check boxes), "text" (static and edit text), "picture" (images:
// required, a file name among the bundle's resources), "textSize" (0 to 255),
// "value" (check boxes: 0, 1 or 2).
//
// Four-character codes are exactly four printable ASCII characters ("new "
// keeps its blank). Texts are UTF-8; titles and names hold at most 255
// characters and no control characters; "text" holds at most 32767
// characters and may hold line breaks. A file holds at most 64 menu bars and
// 256 windows, a menu bar 32 menus, a menu 128 items, a window 256 controls;
// JSON nests at most 32 deep and a file is at most 1 MiB. Members not named
// here are faults, so a misspelt one is caught.
//
// Any fault gives kNibMalformedErr and one line on standard error (DebugStr)
// that names the file, where in it, and what is wrong. Nothing here throws.

#include <string>
#include <string_view>

#include "nib/NibModel.h"

// The largest interface file read.
inline constexpr size_t kNibMaxFileBytes = 1 << 20;

// Reads `folder`/`name`.nib into `out`. fnfErr when the file does not exist,
// ioErr when it cannot be read, kNibMalformedErr (and a line on standard
// error) when it is not a valid interface file, memFullErr when memory runs
// out. `out` is changed only on success.
OSStatus ReadNibFile(std::string_view folder, std::string_view name, NibFile* out);

// Reads interface-file text; `fileName` names the file in messages. Results
// as ReadNibFile.
OSStatus ParseNibText(std::string_view text, std::string_view fileName, NibFile* out);
