/*
 * Converts between the bytes of a resource file and a ResourceImage of typed, numbered resources.
 * The bytes hold a 16-byte header (data offset, map offset, data length, map length) and a data
 * area where each resource is a 4-byte length followed by its bytes. They also hold a map made of
 * a 28-byte header, a type list, the reference lists it points to, and a name list. ReadMap walks
 * the map through bounds-checked Readers and refuses duplicate types or ids and overlapping lists
 * or data. WriteResourceImage lays everything out afresh, with the data starting at byte 256.
 */
#include "resfile/ResourceImage.h"

#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace resfile {

namespace {

constexpr UInt32 kHeaderSize = 16;
constexpr UInt32 kDataStart = 256;
constexpr UInt32 kMapHeaderSize = 28;
constexpr UInt32 kTypeEntrySize = 8;
constexpr UInt32 kRefEntrySize = 12;
// A reference whose name offset is 0xFFFF has no name, so no real name may start at that offset.
constexpr UInt16 kNoName = 0xFFFF;

// Reads big-endian integers from a range of bytes; every read is checked
// against the range and a failed one leaves `ok` false.
class Reader {
 public:
  explicit Reader(std::span<const UInt8> bytes) : mBytes(bytes) {}

  bool Has(UInt64 offset, UInt64 length) const {
    // Checks offset first and then compares length against size - offset, so a huge offset plus
    // length cannot wrap around.
    return offset <= mBytes.size() && length <= mBytes.size() - offset;
  }
  // Reads big-endian: bytes 01 02 at width 2 give 0x0102. A failed read returns 0 and leaves `ok`
  // false for all later reads, so callers test it once after a group of reads.
  UInt32 Get(UInt64 offset, int width) {
    if (!Has(offset, UInt64(width))) {
      ok = false;
      return 0;
    }
    UInt32 value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | mBytes[offset + UInt64(i)];
    return value;
  }
  std::span<const UInt8> Slice(UInt64 offset, UInt64 length) {
    if (!Has(offset, length)) {
      ok = false;
      return {};
    }
    return mBytes.subspan(offset, length);
  }

  bool ok = true;

 private:
  std::span<const UInt8> mBytes;
};

// Ranges of bytes already claimed; a new range that overlaps one is refused.
class ClaimedRanges {
 public:
  // Ranges are half-open. With [10,20) held, [20,30) is accepted and [15,25) is refused because of
  // the range before it. An empty range is checked but not stored.
  bool Claim(UInt64 start, UInt64 end) {
    auto next = mRanges.lower_bound(start);
    if (next != mRanges.end() && next->first < end) return false;
    if (next != mRanges.begin() && std::prev(next)->second > start) return false;
    if (start < end) mRanges.emplace(start, end);
    return true;
  }

 private:
  std::map<UInt64, UInt64> mRanges;  // start -> end
};

void Put(std::vector<UInt8>& bytes, size_t offset, UInt32 value, int width) {
  // Writes `width` bytes big-endian by filling from the last byte backwards: 0x0102 at width 2
  // gives 01 02.
  for (int i = width - 1; i >= 0; --i, value >>= 8) bytes[offset + size_t(i)] = UInt8(value);
}

void Append(std::vector<UInt8>& bytes, UInt32 value, int width) {
  bytes.resize(bytes.size() + size_t(width));
  Put(bytes, bytes.size() - size_t(width), value, width);
}

OSErr ReadMap(std::span<const UInt8> bytes, ResourceImage& image) {
  Reader file(bytes);
  const UInt32 dataOffset = file.Get(0, 4);
  const UInt32 mapOffset = file.Get(4, 4);
  const UInt32 dataLength = file.Get(8, 4);
  const UInt32 mapLength = file.Get(12, 4);
  if (!file.ok || !file.Has(dataOffset, dataLength) || !file.Has(mapOffset, mapLength) ||
      mapLength < kMapHeaderSize + 2)
    return mapReadErr;
  // From here on, offsets are relative to the data area or to the map, and each read is bounded by
  // that part alone.
  Reader data(file.Slice(dataOffset, dataLength));
  Reader map(file.Slice(mapOffset, mapLength));

  image.mapAttributes = UInt16(map.Get(22, 2));
  const UInt32 typeListOffset = map.Get(24, 2);
  const UInt32 nameListOffset = map.Get(26, 2);
  // The stored count is one less than the real count. The & 0xFFFF turns a stored 0xFFFF into zero
  // types, and a stored 0 means one type.
  const UInt32 typeCount = (map.Get(typeListOffset, 2) + 1) & 0xFFFF;
  if (!map.ok || !map.Has(typeListOffset + 2, UInt64(typeCount) * kTypeEntrySize) ||
      nameListOffset > mapLength)
    return mapReadErr;
  Reader names(map.Slice(nameListOffset, mapLength - nameListOffset));

  // Each reference entry belongs to one type only: lists that share or
  // overlap entries are damage, not a second view of the same resources.
  // Likewise each resource's data belongs to it alone, which also bounds
  // what reading copies by the size of the file.
  ClaimedRanges refLists;
  ClaimedRanges dataRanges;
  std::set<ResType> seenTypes;
  for (UInt32 t = 0; t < typeCount; ++t) {
    const UInt64 entry = typeListOffset + 2 + UInt64(t) * kTypeEntrySize;
    ResourceType list;
    list.type = map.Get(entry, 4);
    // Also stored minus one, but not wrapped: a stored 0xFFFF means 65536 resources.
    const UInt32 count = map.Get(entry + 4, 2) + 1;
    // Reference list offsets are counted from the start of the type list.
    const UInt64 refList = typeListOffset + UInt64(map.Get(entry + 6, 2));
    if (!map.ok || !seenTypes.insert(list.type).second ||
        !map.Has(refList, UInt64(count) * kRefEntrySize))
      return mapReadErr;
    if (!refLists.Claim(refList, refList + UInt64(count) * kRefEntrySize)) return mapReadErr;
    std::set<SInt16> seenIds;
    for (UInt32 r = 0; r < count; ++r) {
      const UInt64 ref = refList + UInt64(r) * kRefEntrySize;
      Resource resource;
      resource.id = SInt16(map.Get(ref, 2));
      const UInt32 nameOffset = map.Get(ref + 2, 2);
      const UInt32 attributesAndData = map.Get(ref + 4, 4);
      if (!map.ok || !seenIds.insert(resource.id).second) return mapReadErr;
      resource.attributes = UInt8(attributesAndData >> 24);
      // The low 24 bits are the data offset from the start of the data area, and the top byte
      // holds the attributes.
      const UInt32 offset = attributesAndData & 0xFFFFFF;
      const UInt32 length = data.Get(offset, 4);
      std::span<const UInt8> body = data.Slice(UInt64(offset) + 4, length);
      // The claim covers the 4-byte length as well as the body.
      if (!data.ok || !dataRanges.Claim(offset, UInt64(offset) + 4 + length)) return mapReadErr;
      resource.data.assign(body.begin(), body.end());
      if (nameOffset != kNoName) {
        // A name is a length byte followed by that many bytes, at an offset into the name list.
        const UInt32 nameLength = names.Get(nameOffset, 1);
        std::span<const UInt8> name = names.Slice(UInt64(nameOffset) + 1, nameLength);
        if (!names.ok) return mapReadErr;
        resource.hasName = true;
        resource.name.assign(name.begin(), name.end());
      }
      list.resources.push_back(std::move(resource));
    }
    image.types.push_back(std::move(list));
  }
  return noErr;
}

}  // namespace

Resource* ResourceImage::Find(ResType type, SInt16 id) {
  // Reuses the const lookup and casts away the const that the delegation added.
  return const_cast<Resource*>(std::as_const(*this).Find(type, id));
}

const Resource* ResourceImage::Find(ResType type, SInt16 id) const {
  for (const ResourceType& list : types) {
    if (list.type != type) continue;
    for (const Resource& resource : list.resources)
      if (resource.id == id) return &resource;
  }
  return nullptr;
}

ResourceType* ResourceImage::FindType(ResType type, bool create) {
  for (ResourceType& list : types)
    if (list.type == type) return &list;
  if (!create) return nullptr;
  // The returned pointer points into `types` and becomes invalid the next time that vector grows.
  types.push_back(ResourceType{type, {}});
  return &types.back();
}

OSErr ReadResourceImage(std::span<const UInt8> bytes, ResourceImage& image) {
  image = ResourceImage();
  OSErr err = ReadMap(bytes, image);
  // Resets the image again on failure, so it never holds a partial read.
  if (err != noErr) image = ResourceImage();
  return err;
}

OSErr WriteResourceImage(const ResourceImage& image, std::vector<UInt8>& bytes) {
  // Cleared first, so on any failure `bytes` is left empty.
  bytes.clear();
  // A type without resources has no form in the map; it is left out.
  std::vector<const ResourceType*> lists;
  size_t resourceCount = 0;
  for (const ResourceType& list : image.types) {
    if (list.resources.empty()) continue;
    // Counts are stored minus one in 16 bits, so 65536 is the most resources per type and the most
    // types.
    if (list.resources.size() > 0x10000) return addResFailed;
    lists.push_back(&list);
    resourceCount += list.resources.size();
  }
  if (lists.size() > 0x10000) return addResFailed;
  const UInt64 typeListSize =
      2 + lists.size() * UInt64(kTypeEntrySize) + resourceCount * UInt64(kRefEntrySize);
  const UInt64 nameListOffset = kMapHeaderSize + typeListSize;
  // The name list offset is a 16-bit field in the map header.
  if (nameListOffset > 0xFFFF) return addResFailed;

  std::vector<UInt8> out(kDataStart, 0);
  std::vector<UInt8> refs;
  std::vector<UInt8> nameList;
  std::vector<UInt8> typeList;
  // Zero types writes 0xFFFF, which ReadMap reads back as zero.
  Append(typeList, UInt32(lists.size() - 1) & 0xFFFF, 2);
  // Reference lists follow the type entries, with offsets from the type list start. With 2 types
  // the first list is at 18; if it has 3 resources, the next starts at 18 + 36 = 54.
  UInt32 refListOffset = UInt32(2 + lists.size() * kTypeEntrySize);
  for (const ResourceType* list : lists) {
    Append(typeList, list->type, 4);
    Append(typeList, UInt32(list->resources.size() - 1), 2);
    Append(typeList, refListOffset, 2);
    refListOffset += UInt32(list->resources.size() * kRefEntrySize);
    for (const Resource& resource : list->resources) {
      // The offset of this resource's length word within the data area, which must fit in a
      // reference's 24 bits.
      const UInt64 dataOffset = out.size() - kDataStart;
      if (dataOffset > 0xFFFFFF || resource.data.size() > 0xFFFFFFFFu) return addResFailed;
      Append(out, UInt32(resource.data.size()), 4);
      out.insert(out.end(), resource.data.begin(), resource.data.end());
      Append(refs, UInt16(resource.id), 2);
      if (resource.hasName) {
        // A name offset must stay below 0xFFFF, the no-name marker, and a name's length must fit
        // in its length byte.
        if (nameList.size() >= kNoName || resource.name.size() > 255) return addResFailed;
        Append(refs, UInt32(nameList.size()), 2);
        nameList.push_back(UInt8(resource.name.size()));
        nameList.insert(nameList.end(), resource.name.begin(), resource.name.end());
      } else {
        Append(refs, kNoName, 2);
      }
      // Written files never carry the changed attribute, and the map's attributes are treated the
      // same way below.
      const UInt8 attributes = resource.attributes & UInt8(~kResChanged);
      Append(refs, (UInt32(attributes) << 24) | UInt32(dataOffset), 4);
      // Four zero bytes end each 12-byte reference entry.
      Append(refs, 0, 4);
    }
  }

  const UInt64 dataLength = out.size() - kDataStart;
  const UInt64 mapOffset = out.size();
  const UInt64 mapLength = nameListOffset + nameList.size();
  if (mapOffset + mapLength > 0xFFFFFFFFu) return addResFailed;
  // The header takes the first 16 of the 256 bytes reserved before the data.
  Put(out, 0, kDataStart, 4);
  Put(out, 4, UInt32(mapOffset), 4);
  Put(out, 8, UInt32(dataLength), 4);
  Put(out, 12, UInt32(mapLength), 4);
  out.insert(out.end(), out.begin(), out.begin() + kHeaderSize);
  Append(out, 0, 4);  // next map
  Append(out, 0, 2);  // file reference number
  Append(out, image.mapAttributes & UInt16(~kMapChanged), 2);
  Append(out, kMapHeaderSize, 2);
  Append(out, UInt32(nameListOffset), 2);
  out.insert(out.end(), typeList.begin(), typeList.end());
  out.insert(out.end(), refs.begin(), refs.end());
  out.insert(out.end(), nameList.begin(), nameList.end());
  bytes = std::move(out);
  return noErr;
}

}  // namespace resfile
