#pragma once
// The three resource layouts of dialogs and alerts, decoded from untrusted
// bytes. All integers are big-endian; every length is checked against the
// bytes really there, and a template that does not fit is refused whole.
//
// 'DITL' item list:
//   0  2  number of items less one (signed; -1 is an empty list)
//   then per item:
//   +0 4  reserved (the item's handle or procedure when loaded)
//   +4 8  display rectangle: top, left, bottom, right
//   +12 1 kind: low 7 bits the type (0 user item, 4 button, 5 check box,
//         6 radio button, 7 resource control, 8 static text, 16 edit text,
//         32 icon, 64 picture), bit 7 set when the item is disabled
//   +13 1 length n of the data
//   +14 n data: the text of buttons, boxes and text items (Mac OS Roman);
//         a 2-byte resource number for icon, picture and resource-control
//         items; nothing for user items. The data is padded to an even length.
//
// 'DLOG' dialog template:
//   0 8 bounds (global), 8 2 window definition number, 10 1 visible,
//   11 1 filler, 12 1 close box, 13 1 filler, 14 4 reference constant,
//   18 2 item list number, 20 title (length-prefixed), then an optional
//   2-byte position code after an even pad.
//
// 'ALRT' alert template:
//   0 8 bounds, 8 2 item list number, 10 2 stages (four 4-bit stages, the
//   first in the low bits; in each, bit 3 chooses item 2 rather than item 1
//   as the default button), then an optional 2-byte position code.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "toolbox/Types.h"

namespace dialogs {

struct ItemTemplate {
  UInt8 type = 0;         // the kind without the disabled bit
  bool disabled = false;  // bit 7 of the kind
  Rect box{};
  std::string text;  // Mac OS Roman bytes, at most 255
  SInt16 resourceID = 0;
};

struct DialogTemplate {
  Rect bounds{};
  SInt16 procID = 0;
  bool visible = false;
  bool goAway = false;
  SInt32 refCon = 0;
  SInt16 itemsID = 0;
  std::string title;  // Mac OS Roman bytes
};

struct AlertTemplate {
  Rect bounds{};
  SInt16 itemsID = 0;
  UInt16 stages = 0;
};

// The items of a 'DITL'; nullopt when the bytes are cut short or the count
// is below -1 (more than 255 items' worth of bytes are fine).
std::optional<std::vector<ItemTemplate>> ParseItemList(const UInt8* bytes, size_t size);

// Writes items as a 'DITL' (texts cut to 255 bytes). The inverse of
// ParseItemList, for building dialogs in code and tests.
std::vector<UInt8> BuildItemList(const std::vector<ItemTemplate>& items);

std::optional<DialogTemplate> ParseDialogTemplate(const UInt8* bytes, size_t size);
std::optional<AlertTemplate> ParseAlertTemplate(const UInt8* bytes, size_t size);

}  // namespace dialogs
