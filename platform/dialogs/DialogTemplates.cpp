/*
 * Decodes and encodes the big-endian dialog, alert and item-list resources through one
 * bounds-checked Reader. Each read checks the bytes left, and the first short read marks the
 * Reader failed and moves it to the end, so every later read also fails and yields zero. Because
 * of that, a parser can read a whole structure and then check Ok once to accept or refuse it.
 * BuildItemList writes the same item layout that ParseItemList reads, including the count less one
 * and the even padding.
 */
#include "dialogs/DialogTemplates.h"

#include <algorithm>

#include "toolbox/Dialogs.h"

namespace dialogs {
namespace {

// Reads big-endian values from a span, remembering whether it ran short.
class Reader {
 public:
  // A null span gets size 0, so every read from it fails.
  Reader(const UInt8* bytes, size_t size) : mBytes(bytes), mSize(bytes ? size : 0) {}
  // mOffset never passes mSize, because Fail sets it to mSize and reads advance only after Has, so
  // the subtraction cannot wrap.
  bool Has(size_t n) const { return mSize - mOffset >= n; }
  UInt8 U8() { return Has(1) ? mBytes[mOffset++] : Fail(); }
  SInt16 S16() {
    if (!Has(2)) return SInt16(Fail());
    const UInt16 v = UInt16(mBytes[mOffset] << 8 | mBytes[mOffset + 1]);
    mOffset += 2;
    return SInt16(v);
  }
  SInt32 S32() {
    // If the high half fails, the low half fails too and the result is 0.
    const UInt16 high = UInt16(S16());
    const UInt16 low = UInt16(S16());
    return SInt32(UInt32(high) << 16 | low);
  }
  Rect ReadRect() {
    Rect r;
    r.top = S16();
    r.left = S16();
    r.bottom = S16();
    r.right = S16();
    return r;
  }
  std::string Bytes(size_t n) {
    if (!Has(n)) {
      Fail();
      return {};
    }
    std::string out(reinterpret_cast<const char*>(mBytes + mOffset), n);
    mOffset += n;
    return out;
  }
  void Skip(size_t n) {
    if (!Has(n))
      Fail();
    else
      mOffset += n;
  }
  size_t Offset() const { return mOffset; }
  bool Ok() const { return !mFailed; }

 private:
  // Jumping to the end makes every later read fail too, and 0 is returned as the value of the
  // failed read.
  UInt8 Fail() {
    mFailed = true;
    mOffset = mSize;
    return 0;
  }
  const UInt8* mBytes;
  size_t mSize;
  size_t mOffset = 0;
  bool mFailed = false;
};

bool TakesResourceNumber(UInt8 type) {
  return type == iconItem || type == picItem || type == resCtrl;
}

}  // namespace

std::optional<std::vector<ItemTemplate>> ParseItemList(const UInt8* bytes, size_t size) {
  Reader in(bytes, size);
  const SInt16 countLessOne = in.S16();
  // A count of -1 runs the loop zero times and gives an empty list; anything lower is refused.
  if (!in.Ok() || countLessOne < -1) return std::nullopt;
  std::vector<ItemTemplate> items;
  for (int i = 0; i <= countLessOne; ++i) {
    ItemTemplate item;
    in.Skip(4);
    item.box = in.ReadRect();
    const UInt8 kind = in.U8();
    item.type = kind & 0x7F;
    item.disabled = (kind & itemDisable) != 0;
    const UInt8 length = in.U8();
    const size_t dataStart = in.Offset();
    // A resource-number item whose length is under 2 takes the text branch instead. For example,
    // an icon with length 0 gets an empty text and resourceID 0.
    if (TakesResourceNumber(item.type) && length >= 2) {
      item.resourceID = in.S16();
      // Any data after the 2-byte number is skipped.
      in.Skip(length - 2u);
    } else {
      item.text = in.Bytes(length);
    }
    // Only the bytes this item consumed are counted. For example, 5 data bytes take one pad byte,
    // so the next item starts on an even offset.
    if ((in.Offset() - dataStart) & 1) in.Skip(1);
    // One short item throws away the whole list, even if earlier items were read.
    if (!in.Ok()) return std::nullopt;
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<UInt8> BuildItemList(const std::vector<ItemTemplate>& items) {
  std::vector<UInt8> out;
  auto put16 = [&out](SInt16 v) {
    out.push_back(UInt8(UInt16(v) >> 8));
    out.push_back(UInt8(v));
  };
  // An empty vector writes -1, the count of an empty list.
  put16(SInt16(items.size()) - 1);
  for (const ItemTemplate& item : items) {
    out.insert(out.end(), 4, 0);
    put16(item.box.top);
    put16(item.box.left);
    put16(item.box.bottom);
    put16(item.box.right);
    out.push_back(UInt8(item.type | (item.disabled ? itemDisable : 0)));
    if (TakesResourceNumber(item.type)) {
      // Resource items are always written with length 2, so other data bytes they had in the
      // source are not kept.
      out.push_back(2);
      put16(item.resourceID);
    } else {
      const size_t length = std::min<size_t>(item.text.size(), 255);
      out.push_back(UInt8(length));
      out.insert(out.end(), item.text.begin(), item.text.begin() + long(length));
      // The pad byte matches the skip in ParseItemList.
      if (length & 1) out.push_back(0);
    }
  }
  return out;
}

std::optional<DialogTemplate> ParseDialogTemplate(const UInt8* bytes, size_t size) {
  Reader in(bytes, size);
  DialogTemplate t;
  t.bounds = in.ReadRect();
  t.procID = in.S16();
  t.visible = in.U8() != 0;
  in.Skip(1);
  t.goAway = in.U8() != 0;
  in.Skip(1);
  t.refCon = in.S32();
  t.itemsID = in.S16();
  const UInt8 titleLength = in.U8();
  // Any position code after the title is not read.
  t.title = in.Bytes(titleLength);
  if (!in.Ok()) return std::nullopt;
  return t;
}

std::optional<AlertTemplate> ParseAlertTemplate(const UInt8* bytes, size_t size) {
  Reader in(bytes, size);
  AlertTemplate t;
  t.bounds = in.ReadRect();
  t.itemsID = in.S16();
  t.stages = UInt16(in.S16());
  if (!in.Ok()) return std::nullopt;
  return t;
}

}  // namespace dialogs
