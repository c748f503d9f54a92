/*
 * Reference counting for every Core Foundation object: counted objects start at one reference,
 * CFRetain and CFRelease move that count, and CFRelease deletes the object through its virtual
 * destructor once Release reports that the last reference is gone. Constant objects ignore both
 * calls and report the largest CFIndex as their count. A file-wide tally of live counted objects
 * rises in the constructor, falls in the destructor, and is what CFTestingLiveObjectCount reports.
 */
#include "cf/Object.h"

#include <cassert>
#include <limits>

#include "toolbox/CoreFoundationTesting.h"

namespace cf {
namespace {

struct ObjectCount {
  CFIndex live = 0;
};

// Like the Memory Manager's block counts, not the owner's: objects that
// managers' states hold are counted here until the last of them goes.
constinit ObjectCount gObjects;

CFIndex& LiveObjects() {
  return gObjects.live;
}

}  // namespace

Object::Object(Lifetime lifetime) : mLifetime(lifetime) {
  if (mLifetime == Lifetime::counted) ++LiveObjects();
}

Object::~Object() {
  if (mLifetime == Lifetime::counted) --LiveObjects();
}

void Object::Retain() {
  if (mLifetime == Lifetime::counted) ++mRetainCount;
}

bool Object::Release() {
  if (mLifetime == Lifetime::constant) return false;
  assert(mRetainCount > 0 && "a released object is not released again");
  return --mRetainCount == 0;
}

CFIndex Object::RetainCount() const {
  return mLifetime == Lifetime::constant ? std::numeric_limits<CFIndex>::max() : mRetainCount;
}

CFIndex LiveObjectCount() {
  return LiveObjects();
}

}  // namespace cf

CFTypeRef CFRetain(CFTypeRef cf) {
  if (cf) const_cast<cf::Object*>(cf::ObjectOf(cf))->Retain();
  return cf;
}

void CFRelease(CFTypeRef cf) {
  if (!cf) return;
  cf::Object* object = const_cast<cf::Object*>(cf::ObjectOf(cf));
  if (object->Release()) delete object;
}

CFIndex CFGetRetainCount(CFTypeRef cf) {
  return cf ? cf::ObjectOf(cf)->RetainCount() : 0;
}

CFIndex CFTestingLiveObjectCount() {
  return cf::LiveObjectCount();
}
