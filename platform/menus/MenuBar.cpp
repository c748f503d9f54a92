// The menu bar: which menus it holds, how its titles and drop-downs are laid
// out and drawn, and turning a chosen item into a command event.

#include <algorithm>

#include "events/EventTargets.h"
#include "menus/MenuInternals.h"
#include "quickdraw/PortStateSaver.h"
#include "quickdraw/TextLine.h"
#include "system/ProcessState.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/QDText.h"

namespace {

constexpr short kBarFontSize = 12;
constexpr short kTitlePadding = 9;  // either side of a title
constexpr short kBarLeft = 6;
constexpr short kItemTextLeft = 14;
constexpr short kItemRightMargin = 12;
constexpr short kKeyGap = 24;  // between an item's text and its key

constexpr RGBColor kBarColor = {0xEEEE, 0xEEEE, 0xEEEE};
constexpr RGBColor kEdgeColor = {0x9999, 0x9999, 0x9999};
constexpr RGBColor kTextColor = {0, 0, 0};
constexpr RGBColor kDisabledColor = {0x9999, 0x9999, 0x9999};
constexpr RGBColor kHighlightColor = {0x2F2F, 0x5C5C, 0xB8B8};
constexpr RGBColor kHighlightTextColor = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kMenuColor = {0xFFFF, 0xFFFF, 0xFFFF};

// Makes `port` current with the bar's font for as long as it lives.
class BarFont {
 public:
  // A null port falls back to the shared measuring port, so layout can measure text without a
  // window.
  explicit BarFont(CGrafPtr port) : mSaver(port ? port : MeasuringPort()) {
    TextFont(systemFont);
    TextSize(kBarFontSize);
    TextFace(normal);
    TextMode(srcOr);
  }
  BarFont(const BarFont&) = delete;
  BarFont& operator=(const BarFont&) = delete;

 private:
  // The port is created on first use, kept in MenuState and disposed in its destructor. If
  // NewGWorld fails, the port stays null and creation is tried again on the next call.
  static CGrafPtr MeasuringPort() {
    CGrafPtr& port = menus::State().measuringPort;
    if (!port) {
      Rect bounds = {0, 0, 1, 1};
      if (NewGWorld(&port, 32, &bounds, nullptr, nullptr, 0) != noErr) port = nullptr;
    }
    return port;
  }
  qd::PortStateSaver mSaver;
};

std::string KeyLabel(UInt8 key) {
  if (key == 0) return {};
  // Lowercase ASCII letters are shown upper-cased, so 'q' gives "Ctrl+Q"; other bytes are shown as
  // they are.
  return std::string("Ctrl+") + char(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
}

short ItemHeight(const MenuItemRecord& item) {
  return item.separator ? menus::kSeparatorHeight : menus::kItemHeight;
}

}  // namespace

namespace menus {

MenuState::~MenuState() {
  // Only menus made from interface files are owned and freed here; other bar menus are left to
  // their callers.
  for (MenuRef menu : nibMenus) {
    if (menu->target) DisposeEventTarget(menu->target);
    delete menu;
  }
  if (measuringPort) DisposeGWorld(measuringPort);
}

MenuState& State() {
  return toolbox::ManagerState<MenuState>();
}

const std::vector<MenuRef>& BarMenus() {
  return menus::State().bar;
}

void SetBarChangedHook(std::function<void()> hook) {
  State().barChanged = std::move(hook);
}

void NoteBarChanged() {
  // The hook is optional; with none set, changes go unreported.
  if (State().barChanged) State().barChanged();
}

// Titles are packed from kBarLeft, each as wide as its text plus padding on both sides. A 30-point
// title spans 6 to 54 (6 + 18 + 30), and the next title starts at 54. The layout is recomputed on
// every call.
std::vector<TitleSlot> LayoutBar() {
  BarFont font(nullptr);
  std::vector<TitleSlot> slots;
  short left = kBarLeft;
  for (MenuRef menu : menus::State().bar) {
    short right = SInt16(left + 2 * kTitlePadding + qd::TextLineWidth(menu->title));
    slots.push_back({menu, left, right});
    left = right;
  }
  return slots;
}

int TitleAt(Point pt) {
  // Points above or below the bar strip hit nothing; each slot's right edge is exclusive.
  if (pt.v < 0 || pt.v >= kMenuBarHeight) return -1;
  std::vector<TitleSlot> slots = LayoutBar();
  for (size_t i = 0; i < slots.size(); ++i)
    if (pt.h >= slots[i].left && pt.h < slots[i].right) return int(i);
  return -1;
}

void DrawBar(CGrafPtr port, short width, int highlighted) {
  std::vector<TitleSlot> slots = LayoutBar();
  BarFont font(port);
  PenNormal();
  Rect bar = {0, 0, kMenuBarHeight, width};
  RGBForeColor(&kBarColor);
  PaintRect(&bar);
  RGBForeColor(&kEdgeColor);
  // The edge line runs along the bar's bottom row.
  MoveTo(0, kMenuBarHeight - 1);
  LineTo(SInt16(width - 1), kMenuBarHeight - 1);
  const short baseline = qd::CentredBaseline(0, kMenuBarHeight - 1);
  for (size_t i = 0; i < slots.size(); ++i) {
    const bool lit = int(i) == highlighted;
    if (lit) {
      // The highlight stops one row short, leaving the edge line visible.
      Rect slot = {0, slots[i].left, kMenuBarHeight - 1, slots[i].right};
      RGBForeColor(&kHighlightColor);
      PaintRect(&slot);
    }
    // The highlight takes precedence over the disabled colour, so a highlighted disabled title
    // draws in the highlight text colour.
    const RGBColor& color = lit                      ? kHighlightTextColor
                            : slots[i].menu->enabled ? kTextColor
                                                     : kDisabledColor;
    qd::DrawTextLine(slots[i].menu->title, SInt16(slots[i].left + kTitlePadding), baseline, color);
  }
  RGBForeColor(&kTextColor);
}

// Width starts at the title's width and grows to the widest item, at most 1000. For example, a
// 60-point item text gives 14 + 60 + 12 = 86, and a command key adds 24 plus the label's width.
// Height is 2 for the frame plus each item's height, capped at 4000.
DropDown LayoutDropDown(int titleIndex) {
  std::vector<TitleSlot> slots = LayoutBar();
  if (titleIndex < 0 || size_t(titleIndex) >= slots.size()) return {};
  BarFont font(nullptr);
  MenuRef menu = slots[size_t(titleIndex)].menu;
  short width = SInt16(slots[size_t(titleIndex)].right - slots[size_t(titleIndex)].left);
  int height = 2;  // the frame
  for (const MenuItemRecord& item : menu->items) {
    int textWidth = kItemTextLeft + qd::TextLineWidth(item.text) + kItemRightMargin;
    if (item.commandKey) textWidth += kKeyGap + qd::TextLineWidth(KeyLabel(item.commandKey));
    width = SInt16(std::clamp(textWidth, int(width), 1000));
    height += ItemHeight(item);
  }
  DropDown dropDown;
  dropDown.menu = menu;
  const short left = slots[size_t(titleIndex)].left;
  // The drop-down hangs directly below the bar, left-aligned with its title.
  dropDown.bounds = {kMenuBarHeight, left, SInt16(kMenuBarHeight + std::min(height, 4000)),
                     SInt16(left + width)};
  return dropDown;
}

void DrawDropDown(CGrafPtr port, const DropDown& dropDown, MenuItemIndex highlighted) {
  if (!dropDown.menu) return;
  BarFont font(port);
  PenNormal();
  const short width = SInt16(dropDown.bounds.right - dropDown.bounds.left);
  Rect whole = {0, 0, SInt16(dropDown.bounds.bottom - dropDown.bounds.top), width};
  RGBForeColor(&kMenuColor);
  PaintRect(&whole);
  RGBForeColor(&kEdgeColor);
  FrameRect(&whole);
  // Items start one row down, inside the frame; this walk must match DropDownItemAt's, which
  // hit-tests the same bands.
  short top = 1;
  for (size_t i = 0; i < dropDown.menu->items.size(); ++i) {
    const MenuItemRecord& item = dropDown.menu->items[i];
    const short height = ItemHeight(item);
    if (item.separator) {
      RGBForeColor(&kEdgeColor);
      // A separator is a line across the middle of its band.
      MoveTo(1, SInt16(top + height / 2));
      LineTo(SInt16(width - 2), SInt16(top + height / 2));
    } else {
      // highlighted is 1-based, and separators are never drawn highlighted.
      const bool lit = highlighted == i + 1;
      if (lit) {
        Rect band = {top, 1, SInt16(top + height), SInt16(width - 1)};
        RGBForeColor(&kHighlightColor);
        PaintRect(&band);
      }
      const RGBColor& color = lit ? kHighlightTextColor
                              : ItemChoosable(dropDown.menu, MenuItemIndex(i + 1)) ? kTextColor
                                                                                   : kDisabledColor;
      const short baseline = qd::CentredBaseline(top, SInt16(top + height));
      qd::DrawTextLine(item.text, kItemTextLeft, baseline, color);
      if (item.commandKey) {
        std::string label = KeyLabel(item.commandKey);
        // The key label is right-aligned against the item's right margin.
        qd::DrawTextLine(label, SInt16(width - kItemRightMargin - qd::TextLineWidth(label)),
                         baseline, color);
      }
    }
    top = SInt16(top + height);
  }
  RGBForeColor(&kTextColor);
}

MenuItemIndex DropDownItemAt(const DropDown& dropDown, Point pt) {
  if (!dropDown.menu) return 0;
  const short width = SInt16(dropDown.bounds.right - dropDown.bounds.left);
  // Points on the frame's left or right column hit no item.
  if (pt.h < 1 || pt.h >= width - 1) return 0;
  short top = 1;
  for (size_t i = 0; i < dropDown.menu->items.size(); ++i) {
    const short height = ItemHeight(dropDown.menu->items[i]);
    if (pt.v >= top && pt.v < top + height)
      return ItemChoosable(dropDown.menu, MenuItemIndex(i + 1)) ? MenuItemIndex(i + 1) : 0;
    top = SInt16(top + height);
  }
  return 0;
}

}  // namespace menus

void InsertMenu(MenuRef theMenu, MenuID beforeID) {
  std::vector<MenuRef>& bar = menus::State().bar;
  // A null menu or one already in the bar is ignored. When beforeID matches no menu, find_if gives
  // end and the menu is appended.
  if (!theMenu || std::find(bar.begin(), bar.end(), theMenu) != bar.end()) return;
  auto before = std::find_if(bar.begin(), bar.end(),
                             [beforeID](MenuRef menu) { return menu->id == beforeID; });
  // A beforeID of 0 always appends, even when a bar menu has ID 0.
  if (beforeID == 0) before = bar.end();
  bar.insert(before, theMenu);
  menus::NoteBarChanged();
}

void DeleteMenu(MenuID menuID) {
  std::vector<MenuRef>& bar = menus::State().bar;
  auto it =
      std::find_if(bar.begin(), bar.end(), [menuID](MenuRef menu) { return menu->id == menuID; });
  // Only the first bar menu with this ID is removed; the menu itself is not disposed.
  if (it == bar.end()) return;
  bar.erase(it);
  menus::NoteBarChanged();
}

void ClearMenuBar() {
  // Menus are only removed from the bar, not disposed.
  menus::State().bar.clear();
  menus::NoteBarChanged();
}

MenuRef GetMenuHandle(MenuID menuID) {
  for (MenuRef menu : menus::State().bar)
    if (menu->id == menuID) return menu;
  return nullptr;
}

void DrawMenuBar() {
  // Both calls only fire the bar-changed hook; drawing is left to whoever installed it.
  menus::NoteBarChanged();
}
void InvalMenuBar() {
  menus::NoteBarChanged();
}

SInt32 MenuKey(CharParameter ch) {
  MenuRef menu = nullptr;
  MenuItemIndex item = 0;
  if (!menus::FindCommandKey(UInt8(ch), &menu, &item)) return 0;
  // The menu ID goes in the high 16 bits and the item in the low 16 bits, so ID 129 item 3 gives
  // 0x00810003; no match gives 0.
  return (SInt32(UInt16(menu->id)) << 16) | item;
}

EventTargetRef GetMenuEventTarget(MenuRef menu) {
  if (!menu) return nullptr;
  // The target is created on first request as a child of the application's target, and DisposeMenu
  // disposes it.
  if (!menu->target) menu->target = NewEventTarget(GetApplicationEventTarget(), menu);
  return menu->target;
}

OSStatus SendMenuItemCommand(MenuRef menu, MenuItemIndex item) {
  MenuCommand commandID = 0;
  // A missing item is reported as paramErr rather than menuItemNotFoundErr. A command ID of 0 is
  // still sent.
  if (GetMenuItemCommandID(menu, item, &commandID) != noErr) return paramErr;
  HICommand command = {};
  command.attributes = kHICommandFromMenu;
  command.commandID = commandID;
  command.menu.menuRef = menu;
  command.menu.menuItemIndex = item;
  return ProcessHICommand(&command);
}
