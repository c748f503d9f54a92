// The menu bar from an interface file.

#include <new>
#include <string>
#include <vector>

#include "menus/MenuInternals.h"
#include "nib/NibModel.h"
#include "toolbox/Debug.h"
#include "toolbox/Text.h"

namespace {

// Menus of the bar begin at this ID, as applications' menus always have.
constexpr MenuID kFirstNibMenuID = 128;

std::vector<MenuRef>& NibMenus() {
  return menus::State().nibMenus;
}

// UTF-8 as Mac OS Roman; a character without a Mac OS Roman form becomes '?'.
std::string MacRomanFromUTF8(const std::string& utf8) {
  std::string macRoman;
  if (UTF8ToMacRoman(utf8, macRoman)) return macRoman;
  macRoman.clear();
  CFStringRef string = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(utf8.data()),
                                               CFIndex(utf8.size()), kCFStringEncodingUTF8, false);
  if (!string) return macRoman;
  for (CFIndex i = 0, length = CFStringGetLength(string); i < length; ++i) {
    UniChar unit = CFStringGetCharacterAtIndex(string, i);
    UInt8 byte = '?';
    if (unit < 0xD800 || unit > 0xDFFF)
      UnicodeToMacRoman(char32_t(unit), byte);
    else if (unit <= 0xDBFF)
      ++i;  // the pair is one character, outside Mac OS Roman
    macRoman.push_back(char(byte));
  }
  CFRelease(string);
  return macRoman;
}

void SayMissing(CFStringRef name) {
  std::string utf8;
  CFStringGetUTF8String(name, utf8);
  Str255 message;
  PStrFromView("SetMenuBarFromNib: no menu bar \"" + utf8 + "\" in the interface file", message);
  DebugStr(message);
}

MenuRef MakeMenu(MenuID id, const NibMenu& definition) {
  Str255 text;
  PStrFromView(MacRomanFromUTF8(definition.title), text);
  MenuRef menu = NewMenu(id, text);
  if (!menu) return nullptr;
  for (const NibMenuItem& item : definition.items) {
    PStrFromView(item.separator ? std::string("-") : MacRomanFromUTF8(item.text), text);
    if (AppendMenuItemText(menu, text) != noErr) {
      DisposeMenu(menu);
      return nullptr;
    }
    const MenuItemIndex index = CountMenuItems(menu);
    if (item.separator) continue;
    // A separator made from "-" text is not what the file asked for.
    menu->items.back().separator = false;
    menu->items.back().enabled = item.enabled;
    SetMenuItemCommandID(menu, index, item.command);
    SetItemCmd(menu, short(index), UInt8(item.commandKey));
  }
  return menu;
}

}  // namespace

OSStatus SetMenuBarFromNib(IBNibRef inNibRef, CFStringRef inName) {
  if (!inNibRef || !inName) return paramErr;
  const NibMenuBar* bar = FindNibMenuBar(inNibRef, inName);
  if (!bar) {
    SayMissing(inName);
    return kIBCarbonRuntimeCantFindObject;
  }
  std::vector<MenuRef> made;
  MenuID id = kFirstNibMenuID;
  for (const NibMenu& definition : bar->menus) {
    MenuRef menu = MakeMenu(id++, definition);
    if (!menu) {
      for (MenuRef done : made) DisposeMenu(done);
      return memFullErr;
    }
    made.push_back(menu);
  }
  try {
    NibMenus().insert(NibMenus().end(), made.begin(), made.end());
  } catch (const std::bad_alloc&) {
    for (MenuRef done : made) DisposeMenu(done);
    return memFullErr;
  }
  ClearMenuBar();
  for (MenuRef menu : made) InsertMenu(menu, 0);
  return noErr;
}
