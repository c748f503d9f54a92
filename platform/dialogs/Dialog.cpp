// Dialogs as windows with controls: making, finding and changing items,
// drawing user items and the default button's ring, and hits on items.
#include <algorithm>
#include <cstring>

#include "dialogs/DialogInternals.h"
#include "system/ProcessState.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/Memory.h"
#include "toolbox/QDIcons.h"
#include "toolbox/Regions.h"

namespace dialogs {
namespace {

// A dialog counts only while it is in the manager's list; pointers already disposed, or never made
// here, fail.
bool IsLive(DialogRef dialog) {
  const auto& live = State().dialogs;
  return dialog && std::find(live.begin(), live.end(), dialog) != live.end();
}

// Item numbers start at 1, so item 1 is items[0]; 0 and numbers past the end give null.
DialogItemRecord* ItemOf(DialogRef dialog, DialogItemIndex itemNo) {
  if (!IsLive(dialog) || itemNo < 1 || size_t(itemNo) > dialog->items.size()) return nullptr;
  return &dialog->items[size_t(itemNo) - 1];
}

// The dialog and item number showing `control`; false when none does.
bool FindControlItem(ControlRef control, DialogRef* dialog, DialogItemIndex* itemNo) {
  if (!control) return false;
  // Searches every live dialog, so a control from any of them is found along with its owner.
  for (DialogRef d : State().dialogs)
    for (size_t i = 0; i < d->items.size(); ++i)
      if (d->items[i].control == control) {
        *dialog = d;
        *itemNo = DialogItemIndex(i + 1);
        return true;
      }
  return false;
}

// Text is cut to 255 bytes, the Pascal string limit, before becoming a CFString; the caller
// releases the result.
CFStringRef MacRomanString(const std::string& text) {
  Str255 pascal;
  pascal[0] = UInt8(std::min<size_t>(text.size(), 255));
  std::memcpy(pascal + 1, text.data(), pascal[0]);
  return CFStringCreateWithPascalString(nullptr, pascal, kCFStringEncodingMacRoman);
}

bool IsButton(const DialogItemRecord& item) {
  // Only plain push buttons match; check boxes and radio buttons have other item types.
  return item.spec.type == ctrlItem + btnCtrl;
}

bool IsText(const DialogItemRecord& item) {
  return item.spec.type == statText || item.spec.type == editText;
}

void SetControlText(ControlRef control, const std::string& text) {
  SetControlData(control, kControlEntireControl, kControlStaticTextTextTag, Size(text.size()),
                 text.data());
}

// Draws user, icon and other pane items when their control asks; panes of other dialogs are left
// unhandled. The window's port is current during the drawing and the earlier port is put back
// after.
OSStatus DrawUserPane(EventHandlerCallRef, EventRef event, void* userData) {
  auto* dialog = static_cast<DialogRef>(userData);
  ControlRef control = nullptr;
  GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control,
                    nullptr, &control);
  DialogRef owner = nullptr;
  DialogItemIndex itemNo = 0;
  if (!FindControlItem(control, &owner, &itemNo) || owner != dialog) return eventNotHandledErr;
  DialogItemRecord& item = dialog->items[size_t(itemNo) - 1];
  CGrafPtr saved = nullptr;
  QDSwapPort(GetWindowPort(dialog->window), &saved);
  if (item.spec.type == userItem && item.proc) {
    // The user item's procedure gets the dialog and the item's number, counted from 1.
    item.proc(dialog, itemNo);
  } else if (item.spec.type == iconItem) {
    // Icon items draw their resource's icon into the item's box when one loads.
    if (Handle icon = GetIcon(item.spec.resourceID)) PlotIcon(&item.spec.box, icon);
  }
  QDSwapPort(saved, nullptr);
  return noErr;
}

OSStatus ControlHit(EventHandlerCallRef, EventRef event, void* userData) {
  auto* dialog = static_cast<DialogRef>(userData);
  ControlRef control = nullptr;
  GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control,
                    nullptr, &control);
  DialogRef owner = nullptr;
  DialogItemIndex itemNo = 0;
  // Disabled items are not recorded, yet the event still counts as handled.
  if (FindControlItem(control, &owner, &itemNo) && owner == dialog &&
      !dialog->items[size_t(itemNo) - 1].spec.disabled)
    dialog->hit = itemNo;
  return noErr;
}

// Clicks that no control tracked: the first enabled item under the mouse.
OSStatus ContentClick(EventHandlerCallRef, EventRef event, void* userData) {
  auto* dialog = static_cast<DialogRef>(userData);
  Point where{0, 0};
  if (GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where,
                        nullptr, &where) != noErr)
    return eventNotHandledErr;
  // Items are tried in list order, so where boxes overlap the lowest-numbered enabled item wins.
  for (size_t i = 0; i < dialog->items.size(); ++i) {
    const DialogItemRecord& item = dialog->items[i];
    if (!item.spec.disabled && PtInRect(where, &item.spec.box)) {
      dialog->hit = DialogItemIndex(i + 1);
      return noErr;
    }
  }
  // With no enabled item under the mouse, the click is passed on.
  return eventNotHandledErr;
}

// The alert icon and the ring around the default button.
OSStatus DrawContent(EventHandlerCallRef, EventRef, void* userData) {
  auto* dialog = static_cast<DialogRef>(userData);
  CGrafPtr saved = nullptr;
  QDSwapPort(GetWindowPort(dialog->window), &saved);
  if (dialog->iconID >= 0) {
    // A 32-by-32 icon near the top-left corner of the content.
    const Rect iconRect{10, 20, 42, 52};
    if (Handle icon = GetIcon(dialog->iconID)) PlotIcon(&iconRect, icon);
  }
  // The ring is drawn only when the default item exists and is a push button.
  if (DialogItemRecord* item = ItemOf(dialog, dialog->defaultItem); item && IsButton(*item)) {
    PenState pen;
    GetPenState(&pen);
    PenNormal();
    PenSize(3, 3);
    Rect ring = item->spec.box;
    // The ring sits 4 pixels outside the button, drawn with a 3-pixel pen; the pen state is saved
    // and put back so later drawing is unaffected.
    InsetRect(&ring, -4, -4);
    FrameRoundRect(&ring, 16, 16);
    SetPenState(&pen);
  }
  QDSwapPort(saved, nullptr);
  // Reporting not handled lets the window's other content drawing go on after this.
  return eventNotHandledErr;
}

void MakeItemControl(DialogRef dialog, DialogItemRecord& item) {
  WindowRef window = dialog->window;
  const Rect* box = &item.spec.box;
  CFStringRef text = nullptr;
  switch (item.spec.type) {
    case ctrlItem + btnCtrl:
      text = MacRomanString(item.spec.text);
      CreatePushButtonControl(window, box, text, &item.control);
      break;
    case ctrlItem + chkCtrl:
    // Radio buttons are made as check boxes that do not toggle themselves, leaving their values to
    // the caller.
    case ctrlItem + radCtrl:
      text = MacRomanString(item.spec.text);
      CreateCheckBoxControl(window, box, text, 0, /*autoToggle=*/false, &item.control);
      break;
    case statText:
      // Static and edit text have ^0 to ^3 replaced by the ParamText strings as the control is
      // made.
      text = MacRomanString(Substitute(item.spec.text));
      CreateStaticTextControl(window, box, text, nullptr, &item.control);
      break;
    case editText:
      text = MacRomanString(Substitute(item.spec.text));
      CreateEditTextControl(window, box, text, false, false, nullptr, &item.control);
      break;
    default: {  // user, icon, picture and resource-control items
      CreateUserPaneControl(window, box, 0, &item.control);
      // Non-control items get a user pane whose draw event goes to DrawUserPane with this dialog.
      static const EventTypeSpec kDraw[] = {{kEventClassControl, kEventControlDraw}};
      if (item.control)
        InstallEventHandler(GetControlEventTarget(item.control), DrawUserPane, 1, kDraw, dialog,
                            nullptr);
      break;
    }
  }
  // Released once the control exists, as MacRomanString created it.
  if (text) CFRelease(text);
}

// procIDs 1 to 3 give modal windows, 5 a movable modal one, and every other value a document
// window.
SInt16 WindowClassFor(SInt16 procID) {
  switch (procID) {
    case 1:
    case 2:
    case 3:
      return kModalWindowClass;
    case 5:
      return kMovableModalWindowClass;
    default:
      return kDocumentWindowClass;
  }
}

}  // namespace

// Dialogs still in the list when the state goes are deleted here.
DialogState::~DialogState() {
  for (DialogRef dialog : dialogs) delete dialog;
}

DialogState& State() {
  return toolbox::ManagerState<DialogState>();
}

// Replaces ^0 to ^3 with the ParamText strings; a caret before any other character, or at the end,
// stays as written. With param 0 set to "Disk", "Eject ^0?" becomes "Eject Disk?". The result is
// cut to 255 bytes.
std::string Substitute(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
      out += State().params[text[i + 1] - '0'];
      ++i;
    } else {
      out += text[i];
    }
  }
  if (out.size() > 255) out.resize(255);
  return out;
}

DialogRef MakeDialog(const Rect& bounds, ConstStr255Param title, bool visible, SInt16 procID,
                     bool goAway, SInt32 refCon, const std::vector<ItemTemplate>& items) {
  WindowRef window = nullptr;
  const WindowAttributes attributes = goAway ? kWindowCloseBoxAttribute : kWindowNoAttributes;
  if (CreateNewWindow(WindowClass(WindowClassFor(procID)), attributes, &bounds, &window) != noErr ||
      !window)
    return nullptr;
  if (title) SetWTitle(window, title);
  SetWRefCon(window, refCon);
  auto* dialog = new OpaqueDialogPtr;
  dialog->window = window;
  // The dialog joins the live list before its items get controls.
  State().dialogs.push_back(dialog);
  // Every item record is added before any control is made, so the vector does not grow while
  // MakeItemControl writes through references into it.
  for (const ItemTemplate& spec : items) {
    DialogItemRecord item;
    item.spec = spec;
    dialog->items.push_back(item);
  }
  ControlRef firstEdit = nullptr;
  for (DialogItemRecord& item : dialog->items) {
    MakeItemControl(dialog, item);
    // The first edit text, in item order, gets the keyboard focus.
    if (item.spec.type == editText && !firstEdit) firstEdit = item.control;
  }
  if (firstEdit) SetKeyboardFocus(window, firstEdit, kControlEditTextPart);

  static const EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
  static const EventTypeSpec kClick[] = {{kEventClassWindow, kEventWindowHandleContentClick}};
  static const EventTypeSpec kDraw[] = {{kEventClassWindow, kEventWindowDrawContent}};
  EventTargetRef target = GetWindowEventTarget(window);
  // Each handler gets the dialog as its user data.
  InstallEventHandler(target, ControlHit, 1, kHit, dialog, nullptr);
  InstallEventHandler(target, ContentClick, 1, kClick, dialog, nullptr);
  InstallEventHandler(target, DrawContent, 1, kDraw, dialog, nullptr);
  // The window is shown only after all its items and handlers exist.
  if (visible) ShowWindow(window);
  return dialog;
}

}  // namespace dialogs

using dialogs::ItemOf;

DialogRef NewDialog(void*, const Rect* boundsRect, ConstStr255Param title, Boolean visible,
                    SInt16 procID, WindowRef, Boolean goAwayFlag, SInt32 refCon, Handle items) {
  // A null handle, or one with no data, gives no dialog, as does a list ParseItemList rejects.
  if (!boundsRect || !items || !*items) return nullptr;
  auto parsed =
      dialogs::ParseItemList(reinterpret_cast<const UInt8*>(*items), size_t(GetHandleSize(items)));
  if (!parsed) return nullptr;
  return dialogs::MakeDialog(*boundsRect, title, visible, procID, goAwayFlag, refCon, *parsed);
}

void DisposeDialog(DialogRef theDialog) {
  auto& live = dialogs::State().dialogs;
  auto it = std::find(live.begin(), live.end(), theDialog);
  // Unknown dialogs are ignored; a live one leaves the list before its window and record go, so
  // IsLive fails for it from then on.
  if (it == live.end()) return;
  live.erase(it);
  DisposeWindow(theDialog->window);
  delete theDialog;
}

WindowRef GetDialogWindow(DialogRef dialog) {
  return dialogs::IsLive(dialog) ? dialog->window : nullptr;
}

CGrafPtr GetDialogPort(DialogRef dialog) {
  WindowRef window = GetDialogWindow(dialog);
  return window ? GetWindowPort(window) : nullptr;
}

DialogRef GetDialogFromWindow(WindowRef window) {
  if (!window) return nullptr;
  for (DialogRef dialog : dialogs::State().dialogs)
    if (dialog->window == window) return dialog;
  return nullptr;
}

DialogItemIndex CountDITL(DialogRef theDialog) {
  return dialogs::IsLive(theDialog) ? DialogItemIndex(theDialog->items.size()) : 0;
}

void GetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType* itemType,
                   Handle* item, Rect* box) {
  const DialogItemRecord* record = ItemOf(theDialog, itemNo);
  // The type includes itemDisable for a disabled item; an unknown item reports type 0, a null
  // handle and an empty box.
  if (itemType)
    *itemType =
        record ? DialogItemType(record->spec.type | (record->spec.disabled ? itemDisable : 0)) : 0;
  if (item) {
    *item = nullptr;
    // User items hand back their procedure as the handle; all others hand back their control.
    if (record && record->spec.type == userItem)
      *item = reinterpret_cast<Handle>(record->proc);
    else if (record)
      *item = reinterpret_cast<Handle>(record->control);
  }
  if (box) *box = record ? record->spec.box : Rect{0, 0, 0, 0};
}

void SetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType itemType,
                   Handle item, const Rect* box) {
  DialogItemRecord* record = ItemOf(theDialog, itemNo);
  if (!record) return;
  // itemType only changes the disabled flag; the item's kind stays as it was made.
  record->spec.disabled = (itemType & itemDisable) != 0;
  // A procedure is stored only for user items.
  if (record->spec.type == userItem) record->proc = reinterpret_cast<UserItemUPP>(item);
  if (box) {
    record->spec.box = *box;
    // A new box also moves and resizes the item's control to match.
    if (record->control) {
      MoveControl(record->control, box->left, box->top);
      SizeControl(record->control, SInt16(box->right - box->left), SInt16(box->bottom - box->top));
    }
  }
  // The whole content is invalidated so the change, and any ring, is redrawn.
  Rect all = GetWindowPort(theDialog->window)->portRect;
  InvalWindowRect(theDialog->window, &all);
}

void GetDialogItemText(Handle item, Str255 text) {
  if (!text) return;
  text[0] = 0;
  DialogRef dialog = nullptr;
  DialogItemIndex itemNo = 0;
  // The handle must be the control of a live dialog's item; otherwise the text stays empty.
  if (!dialogs::FindControlItem(reinterpret_cast<ControlRef>(item), &dialog, &itemNo)) return;
  const DialogItemRecord& record = dialog->items[size_t(itemNo) - 1];
  // Text items read at most 255 bytes into the string's body, with the length byte capped at 255
  // even for longer text; other control items give their title; any other item gives empty text.
  if (dialogs::IsText(record)) {
    Size actual = 0;
    GetControlData(record.control, kControlEntireControl, kControlEditTextTextTag, 255, text + 1,
                   &actual);
    text[0] = UInt8(std::min<Size>(actual, 255));
  } else if (record.spec.type & ctrlItem) {
    GetControlTitle(record.control, text);
  }
}

void SetDialogItemText(Handle item, ConstStr255Param text) {
  DialogRef dialog = nullptr;
  DialogItemIndex itemNo = 0;
  if (!text || !dialogs::FindControlItem(reinterpret_cast<ControlRef>(item), &dialog, &itemNo))
    return;
  DialogItemRecord& record = dialog->items[size_t(itemNo) - 1];
  // Copies the Pascal string's body by its length byte.
  const std::string value(reinterpret_cast<const char*>(text + 1), text[0]);
  if (dialogs::IsText(record)) {
    // The raw text is kept in the item while static text is shown with ^0 to ^3 substituted; edit
    // text is shown as given.
    record.spec.text = value;
    dialogs::SetControlText(record.control,
                            record.spec.type == statText ? dialogs::Substitute(value) : value);
  } else if (record.spec.type & ctrlItem) {
    record.spec.text = value;
    SetControlTitle(record.control, text);
  }
}

OSErr SetDialogDefaultItem(DialogRef theDialog, DialogItemIndex newItem) {
  // 0 clears the default item; any other number must name an existing item.
  if (!dialogs::IsLive(theDialog) || (newItem != 0 && !ItemOf(theDialog, newItem))) return paramErr;
  theDialog->defaultItem = newItem;
  // Invalidates the content so the ring moves to the new default.
  Rect all = GetWindowPort(theDialog->window)->portRect;
  InvalWindowRect(theDialog->window, &all);
  return noErr;
}

OSErr SetDialogCancelItem(DialogRef theDialog, DialogItemIndex newItem) {
  if (!dialogs::IsLive(theDialog) || (newItem != 0 && !ItemOf(theDialog, newItem))) return paramErr;
  // Unlike the default item, changing the cancel item redraws nothing.
  theDialog->cancelItem = newItem;
  return noErr;
}

OSErr SetDialogTracksCursor(DialogRef theDialog, Boolean tracks) {
  if (!dialogs::IsLive(theDialog)) return paramErr;
  theDialog->tracksCursor = tracks;
  return noErr;
}

DialogItemIndex GetDialogDefaultItem(DialogRef theDialog) {
  return dialogs::IsLive(theDialog) ? theDialog->defaultItem : 0;
}

DialogItemIndex GetDialogCancelItem(DialogRef theDialog) {
  return dialogs::IsLive(theDialog) ? theDialog->cancelItem : 0;
}

// A null parameter stores an empty string. Text already shown keeps its old values; only later
// substitution uses these.
void ParamText(ConstStr255Param param0, ConstStr255Param param1, ConstStr255Param param2,
               ConstStr255Param param3) {
  ConstStr255Param params[4] = {param0, param1, param2, param3};
  for (int i = 0; i < 4; ++i)
    dialogs::State().params[i] =
        params[i] ? std::string(reinterpret_cast<const char*>(params[i] + 1), params[i][0])
                  : std::string();
}
