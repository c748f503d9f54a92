#pragma once
// The base of every Core Foundation object: a reference count, freed at zero
// unless the object is one of the process's constants (CFSTR strings, the
// main bundle).

#include "toolbox/CoreFoundation.h"

namespace cf {

class Object {
 public:
  enum class Lifetime { counted, constant };

  explicit Object(Lifetime lifetime = Lifetime::counted);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  void Retain();
  // True when this dropped the last reference and the caller must delete.
  bool Release();
  CFIndex RetainCount() const;

 private:
  CFIndex mRetainCount = 1;
  Lifetime mLifetime;
};

// The object behind a CF reference (null for null).
inline const Object* ObjectOf(CFTypeRef cf) {
  return static_cast<const Object*>(cf);
}

// The number of counted objects alive.
CFIndex LiveObjectCount();

}  // namespace cf
