#pragma once
// An index by key beside the map of an open mapped record file, so that a
// lookup by key costs about the same whatever the map's size, while giving
// exactly what a scan of the map in order gives: the first record whose key
// matches by CompareCriteria, wildcards on either side.
//
// Every record gets a number that only grows (its sequence number). The map
// keeps its records in the order they were first saved and deletes keep the
// order of the rest, so map order is sequence order, and a record's place in
// the map is found from its number by a binary search.
//
// Stored keys with no wildcard are indexed by the fields a query names (one
// table for each set of named fields, made when first asked for and kept up
// to date from then on). Stored keys that hold a wildcard are kept apart in
// map order and tried one by one, only as far as the best indexed match.

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "SupportLibAsminC/Matching.h"

class slibMappedFileIndex {
 public:
  // Forgets everything and indexes `count` keys in map order.
  void Rebuild(const GRACompare* keys, size_t count);

  // A key added behind the last record.
  void Append(const GRACompare& key);

  // The record at map place `index` (holding `key`) removed; later ones move up.
  void Erase(size_t index, const GRACompare& key);

  // The map place of the first record whose key matches `query`, or -1.
  long Find(const GRACompare& query);

  // The number of records in the map.
  size_t Count() const { return mSeqs.size(); }

 private:
  struct KeyHash {
    size_t operator()(const GRACompare& k) const;
  };
  struct KeyEqual {
    bool operator()(const GRACompare& a, const GRACompare& b) const;
  };
  using Table = std::unordered_map<GRACompare, std::vector<UInt64>, KeyHash, KeyEqual>;
  struct Wild {
    UInt64 seq;
    GRACompare key;
  };

  void AddToTables(UInt64 seq, const GRACompare& key);

  std::vector<UInt64> mSeqs;                       // map order
  std::vector<GRACompare> mPlainKeys;              // keys of the plain records, for new tables
  std::vector<UInt64> mPlainSeqs;                  // their sequence numbers
  std::array<std::unique_ptr<Table>, 16> mTables;  // by the set of fields a query names
  std::vector<Wild> mWild;                         // stored keys holding a wildcard, map order
  UInt64 mNextSeq = 0;
};
