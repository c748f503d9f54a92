#pragma once
// The readable text form of a resource file: what the resource compiler
// reads and the decompiler prints.
//
//   resource 'STR#' 23411 "Month names" purgeable {
//     "January"
//     "February"
//   }
//
// A file is a list of resources, each `resource`, its type in single quotes,
// its number, an optional name in double quotes, optional attributes
// (sysheap, purgeable, locked, protected, preload, or `attributes N` for the
// whole byte) and a body in braces. `mapattributes N` anywhere at the top
// level sets the map's attributes. `#` starts a comment to the end of the
// line. Strings are UTF-8 text stored as Mac OS Roman, with the escapes \"
// \\ \n \r \t and \xHH (a byte as it is). Numbers are decimal or 0x hex.
//
// Bodies by type:
//   'STR#'  one string per entry          'STR '  one string
//   'TEXT'  strings, joined
//   'CURS'  `hotspot V H`, then 16 rows of 16: '.' clear, '#' black,
//           'o' white, 'x' inverted (data and mask bits)
//   'ICON'  32 rows of 32: '.' clear, '#' set
//   'PAT '  8 rows of 8: '.' clear, '#' set
//   'RCT#'  `rect TOP LEFT BOTTOM RIGHT` per rectangle
//   'ALRT'  `bounds T L B R`, `items ID`, `stages N` [, `position N`]
//   'DLOG'  `bounds T L B R`, `proc N`, `visible B`, `goaway B`, `refcon N`,
//           `items ID`, `title "..."` [, `position N`]
//   'DITL'  per item: KIND [disabled] T L B R and its text or number, KIND one
//           of button, checkbox, radio, static, edit (text), control, icon,
//           picture (number) and user (nothing)
//   'ppat'  `pattern` and 8 rows of 8 (the one-bit pattern), `color "c" R G
//           B` per colour (c a letter), then 8 rows of 8 colour letters
//   any     `hex "0123 4567 ..."`: the bytes themselves
// A body of any type may be written as hex. The printer uses the typed form
// only when compiling it gives back exactly the resource's bytes, so that
// printing and compiling again never changes a file.

#include <string>
#include <string_view>

#include "resfile/ResourceImage.h"

namespace resfile {

// Compiles the text into `image`. True on success; false with a message
// naming the line in `error` (image unspecified).
bool CompileResourceText(std::string_view text, ResourceImage& image, std::string& error);

// Prints `image` in the text form, resources in map order.
std::string PrintResourceText(const ResourceImage& image);

}  // namespace resfile
