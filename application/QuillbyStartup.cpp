#include "QuillbyStartup.h"

#include "AboutWindow.h"
#include "QuillbyWindow.h"
#include "SupportFiles/SupportFiles.h"
#include "toolbox/Menus.h"
#include "toolbox/QDText.h"

IBNibRef gNibRef = nullptr;
FSSpec gAppFSSpec = {};

namespace {

// Quartz rendering and Quartz metrics: anti-aliased text with its own widths.
constexpr UInt32 kQuartzTextFlags = kQDUseCGTextRendering | kQDUseCGTextMetrics;

}  // namespace

OSStatus QuillbyMain() {
  const UInt32 savedTextFlags = SwapQDTextFlags(kQuartzTextFlags);
  OSStatus status = CreateNibReference(CFSTR("Quillby"), &gNibRef);
  if (status == noErr) {
    status = SetMenuBarFromNib(gNibRef, CFSTR("MenuBar"));
    InstallCommandHandler();  // even without a menu bar
    if (status == noErr) {
      if (CreateOrShowQuillbyWIND(nullptr, /*vis=*/true, /*newWindow=*/true)) {
        GetAppFSSpec(&gAppFSSpec);
        RunApplicationEventLoop();
      } else {
        // Without its window the program would run with nothing on screen and
        // no way to quit it.
        status = kIBCarbonRuntimeCantFindObject;
      }
    }
  }
  SwapQDTextFlags(savedTextFlags);
  return status;
}

void QuillbyEnd() {
  while (WindowRef window = GetWindowList()) {
    DisposeQuillbyWIND(window);
    DisposeAboutWWIND(window);
    if (IsValidWindowPtr(window)) DisposeWindow(window);
  }
  ClearMenuBar();
  DisposeNibReference(gNibRef);
  gNibRef = nullptr;
}

OSStatus InstallCommandHandler() {
  static const EventTypeSpec kCommands[] = {{kEventClassCommand, kEventCommandProcess}};
  return InstallApplicationEventHandler(CommandEventHandler, GetEventTypeCount(kCommands),
                                        kCommands, nullptr, nullptr);
}

OSStatus CommandEventHandler(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                             void* /*inUserData*/) {
  // A command that cannot be read is no command of ours: it goes on.
  HICommand command = {};
  GetEventParameter(inEvent, kEventParamDirectObject, typeHICommand, nullptr, sizeof command,
                    nullptr, &command);
  OSErr result = noErr;
  switch (command.commandID) {
    case kHICommandAbout:
      DoAbout();
      return noErr;
    case kHICommandNew:
    case kHICommandOpen:
      // Open asks for no file: it is one more colouring page, like New.
      CreateOrShowQuillbyWIND(nullptr, /*vis=*/true, /*newWindow=*/true);
      result = OSErr(CallNextEventHandler(inHandlerCallRef, inEvent));
      break;
    default:
      result = OSErr(CallNextEventHandler(inHandlerCallRef, inEvent));
      break;
  }
  return result;
}
