// Events and their typed parameters.

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "toolbox/CarbonEvents.h"

// Created with one reference by CreateEvent and freed by ReleaseEvent when the count drops to
// zero. Parameter names are unique, because SetEventParameter replaces an existing entry rather
// than adding a second one.
struct OpaqueEventRef {
  struct Parameter {
    EventParamName name;
    EventParamType type;
    std::vector<UInt8> bytes;
  };

  UInt32 eventClass = 0;
  UInt32 kind = 0;
  EventTime when = 0;
  EventAttributes attributes = 0;
  int references = 1;
  std::vector<Parameter> parameters;

  Parameter* Find(EventParamName name) {
    for (Parameter& parameter : parameters) {
      if (parameter.name == name) return &parameter;
    }
    return nullptr;
  }
};

namespace {

// The x-then-y pair of doubles that the coercions read and write for typeHIPoint.
struct HIPointValue {
  double x;
  double y;
};

// An integer parameter's value, for the integer types that coerce into one
// another.
std::optional<SInt64> IntegerValue(EventParamType type, const std::vector<UInt8>& bytes) {
  // The stored size must equal the type's size exactly. The bytes are copied in host order and
  // widened to 64 bits.
  auto read = [&bytes](auto value) -> std::optional<SInt64> {
    if (bytes.size() != sizeof value) return std::nullopt;
    std::memcpy(&value, bytes.data(), sizeof value);
    return SInt64(value);
  };
  switch (type) {
    case typeSInt16:
      return read(SInt16());
    case typeUInt16:
      return read(UInt16());
    case typeSInt32:
      return read(SInt32());
    case typeUInt32:
      return read(UInt32());
    default:
      return std::nullopt;
  }
}

// Fails when the value does not fit T. For example, 70000 into SInt16 or -1 into UInt16 gives
// nullopt rather than a wrapped value.
template <typename T>
std::optional<std::vector<UInt8>> BytesOf(SInt64 value) {
  if (value < SInt64(std::numeric_limits<T>::min()) ||
      value > SInt64(std::numeric_limits<T>::max())) {
    return std::nullopt;
  }
  T narrow = T(value);
  std::vector<UInt8> bytes(sizeof narrow);
  std::memcpy(bytes.data(), &narrow, sizeof narrow);
  return bytes;
}

SInt16 ClampToSInt16(double value) {
  // NaN fails every comparison, so the negation sends it here.
  if (!(value > -32768.0)) return -32768;  // also catches NaN
  if (value > 32767.0) return 32767;
  // Floors rather than truncating, so -0.5 becomes -1.
  return SInt16(std::floor(value));
}

// The stored bytes given as `desired`, or nothing when they cannot be.
std::optional<std::vector<UInt8>> Coerce(EventParamType stored, const std::vector<UInt8>& bytes,
                                         EventParamType desired) {
  // QuickDraw h becomes x and v becomes y; both fit a double exactly.
  if (stored == typeQDPoint && desired == typeHIPoint && bytes.size() == sizeof(Point)) {
    Point point;
    std::memcpy(&point, bytes.data(), sizeof point);
    HIPointValue converted{double(point.h), double(point.v)};
    std::vector<UInt8> out(sizeof converted);
    std::memcpy(out.data(), &converted, sizeof converted);
    return out;
  }
  if (stored == typeHIPoint && desired == typeQDPoint && bytes.size() == sizeof(HIPointValue)) {
    HIPointValue point;
    std::memcpy(&point, bytes.data(), sizeof point);
    // The first Point member receives y and the second receives x, mirroring the conversion above.
    Point converted{ClampToSInt16(point.y), ClampToSInt16(point.x)};
    std::vector<UInt8> out(sizeof converted);
    std::memcpy(out.data(), &converted, sizeof converted);
    return out;
  }
  // Only the four integer types convert into one another, each checked against the target's range;
  // every other pair fails.
  if (std::optional<SInt64> value = IntegerValue(stored, bytes)) {
    switch (desired) {
      case typeSInt16:
        return BytesOf<SInt16>(*value);
      case typeUInt16:
        return BytesOf<UInt16>(*value);
      case typeSInt32:
        return BytesOf<SInt32>(*value);
      case typeUInt32:
        return BytesOf<UInt32>(*value);
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

OSStatus CreateEvent(CFAllocatorRef /*inAllocator*/, UInt32 inClassID, UInt32 inKind,
                     EventTime inWhen, EventAttributes inAttributes, EventRef* outEvent) {
  if (!outEvent) return paramErr;
  auto* event = new OpaqueEventRef;
  event->eventClass = inClassID;
  event->kind = inKind;
  // A time of 0 means now.
  event->when = inWhen == 0 ? GetCurrentEventTime() : inWhen;
  event->attributes = inAttributes;
  *outEvent = event;
  return noErr;
}

EventRef RetainEvent(EventRef inEvent) {
  if (inEvent) {
    // The assert only runs in builds with asserts enabled.
    assert(inEvent->references > 0 && "retaining an event that was already freed");
    ++inEvent->references;
  }
  return inEvent;
}

void ReleaseEvent(EventRef inEvent) {
  if (!inEvent) return;
  assert(inEvent->references > 0 && "releasing an event that was already freed");
  if (--inEvent->references == 0) delete inEvent;
}

UInt32 GetEventClass(EventRef inEvent) {
  return inEvent ? inEvent->eventClass : 0;
}
UInt32 GetEventKind(EventRef inEvent) {
  return inEvent ? inEvent->kind : 0;
}
EventTime GetEventTime(EventRef inEvent) {
  return inEvent ? inEvent->when : 0;
}

OSStatus SetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inType,
                           ByteCount inSize, const void* inPtr) {
  // A null pointer is allowed when the size is 0, which stores an empty parameter.
  if (!inEvent || (inSize > 0 && !inPtr)) return paramErr;
  const auto* first = static_cast<const UInt8*>(inPtr);
  std::vector<UInt8> bytes(first, first + inSize);
  if (OpaqueEventRef::Parameter* existing = inEvent->Find(inName)) {
    existing->type = inType;
    existing->bytes = std::move(bytes);
  } else {
    inEvent->parameters.push_back({inName, inType, std::move(bytes)});
  }
  return noErr;
}

OSStatus GetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inDesiredType,
                           EventParamType* outActualType, ByteCount inBufferSize,
                           ByteCount* outActualSize, void* outData) {
  if (!inEvent) return paramErr;
  OpaqueEventRef::Parameter* parameter = inEvent->Find(inName);
  if (!parameter) return eventParameterNotFoundErr;

  const std::vector<UInt8>* bytes = &parameter->bytes;
  EventParamType actualType = parameter->type;
  std::optional<std::vector<UInt8>> coerced;
  // A wildcard or matching type hands back the stored bytes unconverted.
  if (inDesiredType != typeWildCard && inDesiredType != parameter->type) {
    coerced = Coerce(parameter->type, parameter->bytes, inDesiredType);
    if (!coerced) return errAECoercionFail;
    bytes = &*coerced;
    actualType = inDesiredType;
  }

  if (outActualType) *outActualType = actualType;
  // The size is reported even without a buffer, so a caller can ask for it first. With a buffer
  // that is too small, the type and size are still written before paramErr is returned.
  if (outActualSize) *outActualSize = bytes->size();
  if (outData) {
    if (inBufferSize < bytes->size()) return paramErr;
    if (!bytes->empty()) std::memcpy(outData, bytes->data(), bytes->size());
  }
  return noErr;
}
