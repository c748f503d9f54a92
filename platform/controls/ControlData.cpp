// Tagged control data: the text of static and edit text controls, an edit
// text's selection, and the same text as a CFString.

#include <algorithm>
#include <cstring>

#include "controls/ControlInternals.h"

namespace {

// Only static and edit text controls carry text data; every other kind answers errDataNotSupported
// for all tags below.
bool HasText(ControlRef control) {
  return control->kind == ControlKind::staticText || control->kind == ControlKind::editText;
}

// What a tag is on this control.
enum class Tag { none, text, selection, cfString };

// Maps a tag to the data it names, or to none when the control's kind lacks it. The selection
// exists only on edit text, so a static text asked for the selection tag gets Tag::none.
Tag TagOf(ControlRef control, ResType tagName) {
  if (!HasText(control)) return Tag::none;
  switch (tagName) {
    case kControlEditTextTextTag:
      return Tag::text;
    case kControlEditTextCFStringTag:
      return Tag::cfString;
    case kControlEditTextSelectionTag:
      return control->kind == ControlKind::editText ? Tag::selection : Tag::none;
    default:
      return Tag::none;
  }
}

// Puts the selection inside the text: start into 0..length, then end into start..length, so end
// never comes before start. For a 5-byte text, {7, 2} becomes {5, 5} and {-1, 3} becomes {0, 3}.
void ClampSelection(ControlRef control) {
  const SInt16 length = SInt16(control->text.size());
  auto& selection = control->selection;
  selection.selStart = std::clamp<SInt16>(selection.selStart, 0, length);
  selection.selEnd = std::clamp<SInt16>(selection.selEnd, selection.selStart, length);
}

}  // namespace

// Reports how many bytes GetControlData would fill for the tag: the text's byte count, or the
// fixed size of one selection record or one CFStringRef.
OSStatus GetControlDataSize(ControlRef inControl, ControlPartCode /*inPart*/, ResType inTagName,
                            Size* outMaxSize) {
  if (!controls::IsValidControl(inControl) || !outMaxSize) return paramErr;
  switch (TagOf(inControl, inTagName)) {
    case Tag::text:
      *outMaxSize = Size(inControl->text.size());
      return noErr;
    case Tag::selection:
      *outMaxSize = sizeof(ControlEditTextSelectionRec);
      return noErr;
    case Tag::cfString:
      *outMaxSize = sizeof(CFStringRef);
      return noErr;
    case Tag::none:
      break;
  }
  return errDataNotSupported;
}

// With a null buffer and a size of 0 this is only a size query, setting outActualSize.
OSStatus GetControlData(ControlRef inControl, ControlPartCode /*inPart*/, ResType inTagName,
                        Size inBufferSize, void* inBuffer, Size* outActualSize) {
  // A negative size, or a positive size with no buffer, is refused before anything is read.
  if (!controls::IsValidControl(inControl) || inBufferSize < 0 || (inBufferSize > 0 && !inBuffer))
    return paramErr;
  switch (TagOf(inControl, inTagName)) {
    case Tag::text: {
      const Size length = Size(inControl->text.size());
      if (inBuffer)
        std::memcpy(inBuffer, inControl->text.data(), size_t(std::min(length, inBufferSize)));
      if (outActualSize) *outActualSize = length;
      return noErr;
    }
    case Tag::selection:
      if (outActualSize) *outActualSize = sizeof(ControlEditTextSelectionRec);
      if (!inBuffer) return noErr;
      if (inBufferSize < Size(sizeof(ControlEditTextSelectionRec))) return errDataSizeMismatch;
      std::memcpy(inBuffer, &inControl->selection, sizeof(ControlEditTextSelectionRec));
      return noErr;
    case Tag::cfString: {
      if (outActualSize) *outActualSize = sizeof(CFStringRef);
      if (!inBuffer) return noErr;
      if (inBufferSize < Size(sizeof(CFStringRef))) return errDataSizeMismatch;
      // A new string made from the Mac OS Roman bytes; under the CoreFoundation create rule the
      // caller owns it and must release it.
      CFStringRef string = CFStringCreateWithBytes(
          nullptr, reinterpret_cast<const UInt8*>(inControl->text.data()),
          CFIndex(inControl->text.size()), kCFStringEncodingMacRoman, false);
      if (!string) return memFullErr;
      std::memcpy(inBuffer, &string, sizeof string);
      return noErr;
    }
    case Tag::none:
      break;
  }
  return errDataNotSupported;
}

OSStatus SetControlData(ControlRef inControl, ControlPartCode /*inPart*/, ResType inTagName,
                        Size inSize, const void* inData) {
  if (!controls::IsValidControl(inControl) || inSize < 0 || (inSize > 0 && !inData))
    return paramErr;
  switch (TagOf(inControl, inTagName)) {
    case Tag::text: {
      // Text longer than kMaxTextLength is cut to that many bytes, which keeps the length within
      // SInt16 for the selection.
      const size_t length = std::min<size_t>(size_t(inSize), controls::kMaxTextLength);
      inControl->text.assign(static_cast<const char*>(inData), length);
      // Setting text puts the insertion point after its last byte.
      inControl->selection = {SInt16(length), SInt16(length)};
      controls::Invalidate(inControl);
      return noErr;
    }
    case Tag::selection:
      // The selection must come as exactly one record; shorter or longer data is refused with
      // nothing changed.
      if (inSize != Size(sizeof(ControlEditTextSelectionRec))) return errDataSizeMismatch;
      std::memcpy(&inControl->selection, inData, sizeof(ControlEditTextSelectionRec));
      ClampSelection(inControl);
      controls::Invalidate(inControl);
      return noErr;
    case Tag::cfString: {
      if (inSize != Size(sizeof(CFStringRef))) return errDataSizeMismatch;
      CFStringRef string = nullptr;
      // The data holds the CFStringRef itself, not its characters.
      std::memcpy(&string, inData, sizeof string);
      // Characters without a Mac OS Roman form come through as '?'; the result is then cut to
      // kMaxTextLength like plain text.
      inControl->text = controls::MacRomanFromCFString(string);
      if (inControl->text.size() > controls::kMaxTextLength)
        inControl->text.resize(controls::kMaxTextLength);
      const SInt16 length = SInt16(inControl->text.size());
      inControl->selection = {length, length};
      controls::Invalidate(inControl);
      return noErr;
    }
    case Tag::none:
      break;
  }
  return errDataNotSupported;
}
