/*
 * Turns interface-file text into a NibFile and refuses anything that breaks the rules in
 * NibReader.h. ReadNibFile reads the bytes and hands them to ParseNibText. ParseNibText limits
 * size and nesting, parses, then walks the tree through ReadRoot, ReadTable, ReadMenuBar,
 * ReadMenuItem, ReadWindow, ReadControl and ReadRect. All readers share one Checker and push a
 * Scope for each member or index they enter, so the first Fail records a path such as
 * windows.About.controls[2].rect. Each reader returns false at its first fault, and the caller
 * receives the result only when the whole file has been read.
 */
#include "nib/NibReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>

#include "toolbox/Debug.h"
#include "toolbox/WholeFile.h"

namespace {

using Json = nlohmann::json;

constexpr int kMaxNesting = 32;
// Counts are checked against these bounds before any element is read, so an oversized array or
// table is refused without walking it.
constexpr size_t kMaxMenuBars = 64;
constexpr size_t kMaxWindows = 256;
constexpr size_t kMaxMenus = 32;
constexpr size_t kMaxItems = 128;
constexpr size_t kMaxControls = 256;
constexpr size_t kMaxTitleCharacters = 255;
constexpr size_t kMaxTextCharacters = 32767;

// What a string may hold.
enum class TextRule {
  title,     // at most 255 characters, no control characters
  text,      // at most 32767 characters; line breaks and tabs allowed
  fileName,  // a title that is also a plain file name
};

// Counts UTF-8 characters by skipping continuation bytes of the form 10xxxxxx. "café" is five
// bytes but four characters. Malformed UTF-8 is counted the same way; nothing here rejects it.
size_t CountCharacters(const std::string& utf8) {
  return size_t(std::count_if(utf8.begin(), utf8.end(),
                              [](char byte) { return (UInt8(byte) & 0xC0) != 0x80; }));
}

// The deepest nesting of arrays and objects in JSON text, counted without
// parsing so that absurdly deep text is refused before anything recurses.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  // Brackets inside strings are skipped, and an escaped quote keeps the string open, so a value
  // such as "[[[" adds no depth.
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Depth rises on each opener and only the maximum is kept. For example, {"a":[{}]} reaches
      // 3.
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Writes one message of the form "file: where: what" through DebugStr, which takes a Pascal
// string.
void ReportFault(std::string_view fileName, const std::string& what) {
  std::string line = std::string(fileName) + ": " + what;
  // Names in the file may hold line breaks; the report stays one line.
  std::replace_if(
      line.begin(), line.end(), [](char c) { return UInt8(c) < 0x20; }, '?');
  Str255 message;
  // The length byte caps the message at 255 bytes, so a 300-byte line loses its last 45.
  message[0] = UInt8(std::min<size_t>(line.size(), 255));
  std::memcpy(message + 1, line.data(), message[0]);
  DebugStr(message);
}

// Walks a parsed file, keeping where it is for the message about the first
// fault it finds.
class Checker {
 public:
  // Pushes one path piece for its own lifetime, so the path matches the part being read whenever
  // Fail runs. Scopes must nest, as they do when declared as locals.
  class Scope {
   public:
    Scope(Checker& checker, std::string piece) : mChecker(checker) {
      mChecker.mPath.push_back(std::move(piece));
    }
    ~Scope() { mChecker.mPath.pop_back(); }

   private:
    Checker& mChecker;
  };

  // Only the first fault is kept. Later calls still return false, so callers can write return
  // Fail(...) at every level as the failure unwinds.
  bool Fail(const std::string& what) {
    if (mFault.empty()) mFault = Where() + what;
    return false;
  }
  const std::string& Fault() const { return mFault; }

  // Rejects any member whose name is not in allowed. It requires none of them; each reader checks
  // its own required members.
  bool Members(const Json& object, std::initializer_list<const char*> allowed) {
    if (!object.is_object()) return Fail("must be an object");
    for (const auto& member : object.items()) {
      bool known = std::any_of(allowed.begin(), allowed.end(),
                               [&](const char* name) { return member.key() == name; });
      if (!known) return Fail("unknown member \"" + member.key() + "\"");
    }
    return true;
  }

  // When an optional member is absent, returns true and leaves *out as it was, so the model's
  // defaults stay. Title and file-name rules share the 255-character limit.
  bool String(const Json& object, const char* key, bool required, TextRule rule, std::string* out) {
    auto found = object.find(key);
    if (found == object.end()) return !required || Fail(std::string("missing \"") + key + "\"");
    Scope scope(*this, key);
    if (!found->is_string()) return Fail("must be a string");
    const std::string& value = found->get_ref<const std::string&>();
    size_t limit = rule == TextRule::text ? kMaxTextCharacters : kMaxTitleCharacters;
    if (CountCharacters(value) > limit) {
      return Fail("longer than " + std::to_string(limit) + " characters");
    }
    for (char c : value) {
      bool lineBreak = c == '\n' || c == '\t';
      // The UInt8 cast keeps UTF-8 bytes above 0x7F from counting as control characters. Only the
      // text rule lets \n and \t through.
      if (UInt8(c) < 0x20 && !(rule == TextRule::text && lineBreak)) {
        return Fail("holds a control character");
      }
    }
    // Keeps a picture name to a single entry in the resources folder: "", ".", ".." and anything
    // containing '/' are refused.
    if (rule == TextRule::fileName &&
        (value.empty() || value == "." || value == ".." || value.find('/') != std::string::npos)) {
      return Fail("must be a plain file name");
    }
    *out = value;
    return true;
  }

  bool Integer(const Json& object, const char* key, bool required, SInt64 low, SInt64 high,
               SInt64* out) {
    auto found = object.find(key);
    if (found == object.end()) return !required || Fail(std::string("missing \"") + key + "\"");
    Scope scope(*this, key);
    return IntegerValue(*found, low, high, out);
  }

  // Both bounds are inclusive.
  bool IntegerValue(const Json& value, SInt64 low, SInt64 high, SInt64* out) {
    if (!value.is_number_integer()) return Fail("must be a whole number");
    // Unsigned numbers above the SInt64 maximum are refused first, so the conversion below only
    // sees values that fit. For example, 9223372036854775808 gives "out of range".
    if (value.is_number_unsigned() &&
        value.get<UInt64>() > UInt64(std::numeric_limits<SInt64>::max())) {
      return Fail("out of range");
    }
    SInt64 number = value.get<SInt64>();
    if (number < low || number > high) {
      return Fail("must lie between " + std::to_string(low) + " and " + std::to_string(high));
    }
    *out = number;
    return true;
  }

  // An absent flag leaves *out untouched, so enabled stays true and resizable stays false.
  bool Flag(const Json& object, const char* key, bool* out) {
    auto found = object.find(key);
    if (found == object.end()) return true;
    Scope scope(*this, key);
    if (!found->is_boolean()) return Fail("must be true or false");
    *out = found->get<bool>();
    return true;
  }

  // An absent code leaves *out at 0, which the model treats as "no command".
  bool Code(const Json& object, const char* key, OSType* out) {
    auto found = object.find(key);
    if (found == object.end()) return true;
    Scope scope(*this, key);
    if (!found->is_string()) return Fail("must be a four-character string");
    const std::string& value = found->get_ref<const std::string&>();
    if (value.size() != 4 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
      return Fail("must be exactly four printable ASCII characters, not \"" + value + "\"");
    }
    OSType code = 0;
    // Packs the characters first to last into the high to low bytes. For "new ", 'n' lands in bits
    // 31–24 and the blank in bits 7–0. The blank survives because space (0x20) counts as
    // printable.
    for (char c : value) code = (code << 8) | UInt8(c);
    *out = code;
    return true;
  }

  // The array member `key`; null (with no fault) when it is absent and not
  // required.
  bool Array(const Json& object, const char* key, bool required, size_t maxCount,
             const Json** out) {
    *out = nullptr;
    auto found = object.find(key);
    if (found == object.end()) return !required || Fail(std::string("missing \"") + key + "\"");
    Scope scope(*this, key);
    if (!found->is_array()) return Fail("must be an array");
    // The entry count is checked before any element is touched.
    if (found->size() > maxCount) {
      return Fail("more than " + std::to_string(maxCount) + " entries");
    }
    *out = &*found;
    return true;
  }

 private:
  // Joins pieces with dots, but an index piece follows its array directly.
  // {"menubars","Main","menus","[0]","title"} gives "menubars.Main.menus[0].title: ". An empty
  // path gives "", so faults at the root have no prefix.
  std::string Where() const {
    std::string where;
    for (const std::string& piece : mPath) {
      if (!where.empty() && piece[0] != '[') where += '.';
      where += piece;
    }
    return where.empty() ? where : where + ": ";
  }

  std::vector<std::string> mPath;
  std::string mFault;
};

// Index(2) gives "[2]". Its leading '[' tells Where to omit the dot.
std::string Index(size_t i) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "[" + string.
  std::string text(1, '[');
  text += std::to_string(i);
  text += ']';
  return text;
}

// The separator flag is read before Members so that a separator gets its own check: it may hold
// nothing but "separator". An object like { "separator": false, "text": "Open" } is read as an
// ordinary item.
bool ReadMenuItem(Checker& checker, const Json& json, NibMenuItem* item) {
  if (!json.is_object()) return checker.Fail("must be an object");
  bool separator = false;
  if (!checker.Flag(json, "separator", &separator)) return false;
  if (separator) {
    item->separator = true;
    // size() == 1 is enough here, because "separator" is known to be present and true.
    return json.size() == 1 || checker.Fail("a separator has no other members");
  }
  if (!checker.Members(json, {"separator", "text", "command", "key", "enabled"})) return false;
  if (!checker.String(json, "text", /*required=*/true, TextRule::title, &item->text)) return false;
  // String accepts "", so empty item text is refused here.
  if (item->text.empty()) return checker.Fail("\"text\" is empty");
  if (!checker.Code(json, "command", &item->command)) return false;
  if (!checker.Flag(json, "enabled", &item->enabled)) return false;
  std::string key;
  if (!checker.String(json, "key", /*required=*/false, TextRule::title, &key)) return false;
  // contains tells an absent key, which is allowed, from an explicit "", which fails the length
  // check below.
  if (json.contains("key")) {
    Checker::Scope scope(checker, "key");
    // Exactly one byte is required, so a multi-byte UTF-8 character fails. Space and DEL are
    // refused along with control characters.
    if (key.size() != 1 || key[0] <= ' ' || key[0] >= 0x7F) {
      return checker.Fail("must be one printable ASCII character");
    }
    char c = key[0];
    // Lower-case letters are stored in upper case, so "n" is stored as 'N'.
    item->commandKey = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  }
  return true;
}

// Each menu is built locally and appended only after all its items are read. After a fault the
// partly filled bar is dropped along with the rest of the file.
bool ReadMenuBar(Checker& checker, const Json& json, NibMenuBar* bar) {
  if (!checker.Members(json, {"menus"})) return false;
  const Json* menus = nullptr;
  if (!checker.Array(json, "menus", /*required=*/true, kMaxMenus, &menus)) return false;
  // Array's own scope ended when it returned, so "menus" is pushed again for the elements. menus
  // cannot be null here because the member is required.
  Checker::Scope menusScope(checker, "menus");
  for (size_t m = 0; m < menus->size(); ++m) {
    Checker::Scope menuScope(checker, Index(m));
    const Json& menuJson = (*menus)[m];
    if (!checker.Members(menuJson, {"title", "items"})) return false;
    NibMenu menu;
    if (!checker.String(menuJson, "title", /*required=*/true, TextRule::title, &menu.title)) {
      return false;
    }
    if (menu.title.empty()) return checker.Fail("\"title\" is empty");
    const Json* items = nullptr;
    if (!checker.Array(menuJson, "items", /*required=*/true, kMaxItems, &items)) return false;
    Checker::Scope itemsScope(checker, "items");
    for (size_t i = 0; i < items->size(); ++i) {
      Checker::Scope itemScope(checker, Index(i));
      NibMenuItem item;
      if (!ReadMenuItem(checker, (*items)[i], &item)) return false;
      menu.items.push_back(std::move(item));
    }
    bar->menus.push_back(std::move(menu));
  }
  return true;
}

struct KindName {
  const char* name;
  NibControlKind kind;
};
// Lookup table for "kind". Names must match exactly, including case.
constexpr KindName kKinds[] = {
    {"pushButton", NibControlKind::pushButton}, {"staticText", NibControlKind::staticText},
    {"image", NibControlKind::image},           {"checkBox", NibControlKind::checkBox},
    {"editText", NibControlKind::editText},     {"userPane", NibControlKind::userPane},
};

// Every kind requires "rect". Equal sides are allowed, so [10, 10, 10, 10] is an empty rectangle,
// and [120, 230, 140, 300] is 20 high and 70 wide.
bool ReadRect(Checker& checker, const Json& json, Rect* rect) {
  auto found = json.find("rect");
  if (found == json.end()) return checker.Fail("missing \"rect\"");
  Checker::Scope scope(checker, "rect");
  if (!found->is_array() || found->size() != 4) {
    return checker.Fail("must be [top, left, bottom, right]");
  }
  SInt64 sides[4];
  for (size_t i = 0; i < 4; ++i) {
    Checker::Scope side(checker, Index(i));
    if (!checker.IntegerValue((*found)[i], -32768, 32767, &sides[i])) return false;
  }
  if (sides[2] < sides[0] || sides[3] < sides[1]) {
    return checker.Fail("bottom above top or right left of left");
  }
  *rect = Rect{SInt16(sides[0]), SInt16(sides[1]), SInt16(sides[2]), SInt16(sides[3])};
  return true;
}

bool ReadControl(Checker& checker, const Json& json, NibControl* control) {
  if (!checker.Members(json, {"kind", "signature", "id", "rect", "title", "text", "picture",
                              "textSize", "value"})) {
    return false;
  }
  std::string kindName;
  // "kind" is read first because it decides which of title, text and picture may appear.
  if (!checker.String(json, "kind", /*required=*/true, TextRule::title, &kindName)) return false;
  const KindName* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                      [&](const KindName& k) { return kindName == k.name; });
  if (kind == std::end(kKinds)) {
    Checker::Scope scope(checker, "kind");
    return checker.Fail("unknown kind \"" + kindName + "\"");
  }
  control->kind = kind->kind;
  bool titled =
      control->kind == NibControlKind::pushButton || control->kind == NibControlKind::checkBox;
  bool texted =
      control->kind == NibControlKind::staticText || control->kind == NibControlKind::editText;
  bool image = control->kind == NibControlKind::image;
  // These faults are reported at the control's path rather than inside the member.
  if (json.contains("title") && !titled) return checker.Fail("a " + kindName + " has no title");
  if (json.contains("text") && !texted) return checker.Fail("a " + kindName + " has no text");
  if (json.contains("picture") && !image) {
    return checker.Fail("a " + kindName + " has no picture");
  }

  SInt64 id = 0, textSize = 0, value = 0;
  bool checkBox = control->kind == NibControlKind::checkBox;
  // The chain stops at the first reader that fails. "picture" is required exactly when the kind is
  // image, and "value" narrows to 0–2 for check boxes.
  if (!checker.Code(json, "signature", &control->signature) ||
      !checker.Integer(json, "id", false, std::numeric_limits<SInt32>::min(),
                       std::numeric_limits<SInt32>::max(), &id) ||
      !ReadRect(checker, json, &control->bounds) ||
      !checker.String(json, "title", false, TextRule::title, &control->title) ||
      !checker.String(json, "text", false, TextRule::text, &control->title) ||
      !checker.String(json, "picture", image, TextRule::fileName, &control->picture) ||
      !checker.Integer(json, "textSize", false, 0, 255, &textSize) ||
      !checker.Integer(json, "value", false, checkBox ? 0 : std::numeric_limits<SInt32>::min(),
                       checkBox ? 2 : std::numeric_limits<SInt32>::max(), &value)) {
    return false;
  }
  // The ranges checked above make these narrowing casts exact; for example, textSize is 0–255.
  control->id = SInt32(id);
  control->textSize = SInt16(textSize);
  control->value = SInt32(value);
  return true;
}

bool ReadWindow(Checker& checker, const Json& json, NibWindow* window) {
  if (!checker.Members(json, {"title", "width", "height", "resizable", "closeBox", "controls"})) {
    return false;
  }
  SInt64 width = 0, height = 0;
  if (!checker.String(json, "title", /*required=*/true, TextRule::title, &window->title) ||
      !checker.Integer(json, "width", /*required=*/true, 1, 32767, &width) ||
      !checker.Integer(json, "height", /*required=*/true, 1, 32767, &height) ||
      !checker.Flag(json, "resizable", &window->resizable) ||
      !checker.Flag(json, "closeBox", &window->closeBox)) {
    return false;
  }
  // Width and height were bounded to 1–32767, so SInt16 holds them.
  window->width = SInt16(width);
  window->height = SInt16(height);
  const Json* controls = nullptr;
  if (!checker.Array(json, "controls", /*required=*/false, kMaxControls, &controls)) return false;
  // With no "controls" member the window keeps an empty list.
  if (!controls) return true;
  Checker::Scope controlsScope(checker, "controls");
  for (size_t i = 0; i < controls->size(); ++i) {
    Checker::Scope controlScope(checker, Index(i));
    NibControl control;
    if (!ReadControl(checker, (*controls)[i], &control)) return false;
    // Controls keep file order, which the model treats as back to front.
    window->controls.push_back(std::move(control));
  }
  return true;
}

// Reads one of the top-level tables of definitions by name.
template <typename Definition, typename ReadOne>
bool ReadTable(Checker& checker, const Json& root, const char* key, size_t maxCount,
               std::map<std::string, Definition, std::less<>>* table, ReadOne readOne) {
  auto found = root.find(key);
  // An absent table is not a fault; the file simply has no definitions of that sort.
  if (found == root.end()) return true;
  Checker::Scope scope(checker, key);
  if (!found->is_object()) return checker.Fail("must be an object of definitions by name");
  if (found->size() > maxCount) {
    return checker.Fail("more than " + std::to_string(maxCount) + " entries");
  }
  for (const auto& member : found->items()) {
    // The name's scope is pushed before the name is checked, so the message shows which name is at
    // fault. Length is counted in characters, so a 255-character name may take more bytes. Control
    // characters are not refused here, which is why ReportFault replaces them.
    Checker::Scope nameScope(checker, member.key());
    if (member.key().empty() || CountCharacters(member.key()) > kMaxTitleCharacters) {
      return checker.Fail("a name must have 1 to 255 characters");
    }
    Definition definition;
    if (!readOne(checker, member.value(), &definition)) return false;
    table->emplace(member.key(), std::move(definition));
  }
  return true;
}

bool ReadRoot(Checker& checker, const Json& root, NibFile* file) {
  if (!root.is_object()) return checker.Fail("the file must hold one JSON object");
  // Unknown top-level members are refused first, then "menubars" is read before "windows". The &&
  // chain stops at the first fault, so Fault() names that one.
  return checker.Members(root, {"menubars", "windows"}) &&
         ReadTable(checker, root, "menubars", kMaxMenuBars, &file->menuBars, ReadMenuBar) &&
         ReadTable(checker, root, "windows", kMaxWindows, &file->windows, ReadWindow);
}

}  // namespace

OSStatus ParseNibText(std::string_view text, std::string_view fileName, NibFile* out) {
  if (!out) return paramErr;
  // Size is checked before the nesting scan and the scan before parsing. The scan never reads more
  // than kNibMaxFileBytes, and the parser never meets nesting deeper than 32.
  if (text.size() > kNibMaxFileBytes) {
    ReportFault(fileName, "larger than " + std::to_string(kNibMaxFileBytes) + " bytes");
    return kNibMalformedErr;
  }
  if (NestingDepth(text) > kMaxNesting) {
    ReportFault(fileName, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    return kNibMalformedErr;
  }
  try {
    // With exceptions off, a syntax error yields a discarded value instead of a throw.
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
      ReportFault(fileName, "not valid JSON");
      return kNibMalformedErr;
    }
    // The file is read into a local and moved into *out only on success, so *out is unchanged
    // after any fault.
    NibFile file;
    Checker checker;
    if (!ReadRoot(checker, root, &file)) {
      ReportFault(fileName, checker.Fault());
      return kNibMalformedErr;
    }
    *out = std::move(file);
    return noErr;
  } catch (const std::bad_alloc&) {
    // Running out of memory returns memFullErr without writing a message.
    return memFullErr;
  } catch (const std::exception& error) {
    // The checks above leave nothing for the JSON library to throw about;
    // this keeps a mistake in them from crossing the API.
    ReportFault(fileName, std::string("unreadable: ") + error.what());
    return kNibMalformedErr;
  }
}

OSStatus ReadNibFile(std::string_view folder, std::string_view name, NibFile* out) {
  // Names containing '/' are refused so the path stays inside folder. For name "About" in folder
  // "/res", the path is "/res/About.nib" and messages name "About.nib".
  if (!out || name.empty() || name.find('/') != std::string_view::npos) return paramErr;
  std::string fileName = std::string(name) + ".nib";
  std::string path = std::string(folder) + "/" + fileName;

  std::vector<UInt8> bytes;
  // ReadWholeFile is given the same byte limit. Its too-large status becomes kNibMalformedErr, the
  // same result ParseNibText gives for oversized text.
  switch (ReadWholeFile(path, Size(kNibMaxFileBytes), &bytes)) {
    case noErr:
      break;
    case fnfErr:
      ReportFault(fileName, "not found in " + std::string(folder));
      return fnfErr;
    case kWholeFileTooLargeErr:
      ReportFault(fileName, "larger than " + std::to_string(kNibMaxFileBytes) + " bytes");
      return kNibMalformedErr;
    case memFullErr:
      return memFullErr;
    default:
      ReportFault(fileName, "cannot be read");
      return ioErr;
  }
  const std::string text(bytes.begin(), bytes.end());
  return ParseNibText(text, fileName, out);
}
