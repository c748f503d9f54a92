// Windows and their controls from an interface file, and the pictures of
// image controls from the bundle's resources.

#include <string>

#include "controls/ControlInternals.h"
#include "nib/NibModel.h"
#include "system/ProcessState.h"
#include "toolbox/Debug.h"
#include "toolbox/Host.h"
#include "toolbox/Imaging.h"
#include "toolbox/Text.h"

namespace {

// New windows from interface files step down and right from the main
// screen's top-left by this much, starting over when one would not fit.
constexpr short kStaggerStart = 40;
constexpr short kStaggerStep = 24;
constexpr short kMenuBarHeight = 20;

void Say(const std::string& message) {
  Str255 text;
  PStrFromView(message, text);
  DebugStr(text);
}

// The main screen in global coordinates.
Rect MainScreen() {
  if (Host* host = GetHost()) {
    std::vector<HostRect> screens = host->GetScreens();
    if (!screens.empty())
      return {SInt16(screens[0].y), SInt16(screens[0].x), SInt16(screens[0].y + screens[0].height),
              SInt16(screens[0].x + screens[0].width)};
  }
  return {0, 0, 768, 1024};
}

// Where the next window's content goes: staggered on the main screen,
// starting again at the top-left when the next step would leave the screen.
struct Placement {
  int placed = 0;  // windows placed since the last return to the top-left
};

Rect PlaceWindow(short width, short height) {
  int& placed = toolbox::ManagerState<Placement>().placed;
  const Rect screen = MainScreen();
  int offset = kStaggerStart + kStaggerStep * placed;
  if (placed > 0 && (screen.left + offset + width > screen.right ||
                     screen.top + offset + kMenuBarHeight + height > screen.bottom)) {
    placed = 0;
    offset = kStaggerStart;
  }
  ++placed;
  const int left = screen.left + offset;
  const int top = screen.top + offset + kMenuBarHeight;
  return {SInt16(top), SInt16(left), SInt16(top + height), SInt16(left + width)};
}

// The picture of a JPEG file among the bundle's resources; null when it is
// missing or cannot be read.
PicHandle BundlePicture(const std::string& fileName) {
  CFBundleRef bundle = CFBundleGetMainBundle();
  CFStringRef name =
      CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(fileName.data()),
                              CFIndex(fileName.size()), kCFStringEncodingUTF8, false);
  CFURLRef url = bundle && name ? CFBundleCopyResourceURL(bundle, name, nullptr, nullptr) : nullptr;
  if (name) CFRelease(name);
  std::string path;
  if (url) {
    if (CFStringRef posix = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)) {
      CFStringGetUTF8String(posix, path);
      CFRelease(posix);
    }
    CFRelease(url);
  }
  imaging::Image image;
  if (path.empty() || imaging::DecodeJpegFile(path, image) != imaging::ImageStatus::ok) {
    Say("CreateWindowFromNib: cannot read the picture \"" + fileName + "\"");
    return nullptr;
  }
  return QDNewImagePicture(image.pixels.data(), SInt16(image.width), SInt16(image.height),
                           image.RowBytes());
}

ControlKind KindOf(NibControlKind kind) {
  switch (kind) {
    case NibControlKind::pushButton:
      return ControlKind::pushButton;
    case NibControlKind::staticText:
      return ControlKind::staticText;
    case NibControlKind::image:
      return ControlKind::picture;
    case NibControlKind::checkBox:
      return ControlKind::checkBox;
    case NibControlKind::editText:
      return ControlKind::editText;
    case NibControlKind::userPane:
      break;
  }
  return ControlKind::userPane;
}

bool MakeControl(WindowRef window, const NibControl& definition) {
  ControlRef control = controls::NewControl(window, KindOf(definition.kind), definition.bounds,
                                            controls::MacRomanFromUTF8(definition.title));
  if (!control) return false;
  control->controlID = {definition.signature, definition.id};
  if (definition.textSize > 0) {
    control->style.flags = kControlUseSizeMask;
    control->style.size = definition.textSize;
  }
  if (control->kind == ControlKind::checkBox) {
    control->maximum = kControlCheckBoxMixedValue;
    control->autoToggle = true;
    control->value = definition.value;
  }
  if (control->kind == ControlKind::picture) {
    control->picture = BundlePicture(definition.picture);
    control->ownsPicture = control->picture != nullptr;
  }
  return true;
}

}  // namespace

OSStatus CreateWindowFromNib(IBNibRef inNibRef, CFStringRef inName, WindowRef* outWindow) {
  if (!outWindow) return paramErr;
  *outWindow = nullptr;
  if (!inNibRef || !inName) return paramErr;
  const NibWindow* definition = FindNibWindow(inNibRef, inName);
  if (!definition) {
    std::string name;
    CFStringGetUTF8String(inName, name);
    Say("CreateWindowFromNib: no window \"" + name + "\" in the interface file");
    return kIBCarbonRuntimeCantFindObject;
  }

  WindowAttributes attributes = kWindowNoAttributes;
  if (definition->closeBox) attributes |= kWindowCloseBoxAttribute;
  if (definition->resizable) attributes |= kWindowResizableAttribute | kWindowFullZoomAttribute;
  const Rect bounds = PlaceWindow(definition->width, definition->height);
  WindowRef window = nullptr;
  OSStatus status = CreateNewWindow(kDocumentWindowClass, attributes, &bounds, &window);
  if (status != noErr) return status;
  Str255 title;
  PStrFromView(controls::MacRomanFromUTF8(definition->title), title);
  SetWTitle(window, title);
  for (const NibControl& control : definition->controls) {
    if (!MakeControl(window, control)) {
      DisposeWindow(window);
      return memFullErr;
    }
  }
  *outWindow = window;
  return noErr;
}
