/*
 * Implements the key index for mapped record files. Each record gets a sequence number. Stored
 * keys that name all four fields go into mPlainKeys and mPlainSeqs and into every per-field-set
 * table already made. Keys that hold a wildcard go into mWild. Find projects the query onto the
 * fields it names, builds that field set's table on first use, takes the earliest indexed match,
 * and then tries only the wildcard keys that come before it. Every list stays in ascending
 * sequence order, which lets Erase and Find use binary searches.
 */
#include "SupportFiles/MappedFileIndex.h"

#include <algorithm>

namespace {

// Bit i set: field i of the key (type, compare1..3) is not the wildcard.
unsigned NamedFields(const GRACompare& key) {
  // Bit 1 is the type, 2 compare1, 4 compare2 and 8 compare3. A key naming only the type and
  // compare2 gives 1 | 4 = 5; 15 means no wildcard and 0 means all four are wildcards.
  return (key.unitType != kGRAWildcard ? 1u : 0u) | (key.compare1 != kGRAWildcard ? 2u : 0u) |
         (key.compare2 != kGRAWildcard ? 4u : 0u) | (key.compare3 != kGRAWildcard ? 8u : 0u);
}

// The key with the fields outside `fields` set to the wildcard.
GRACompare Project(const GRACompare& key, unsigned fields) {
  // Once both sides are projected onto the query's named fields, a full stored key equals the
  // projected query exactly when CompareCriteria would match them. Only the query holds wildcards
  // in that case.
  return {fields & 1 ? key.unitType : kGRAWildcard, fields & 2 ? key.compare1 : kGRAWildcard,
          fields & 4 ? key.compare2 : kGRAWildcard, fields & 8 ? key.compare3 : kGRAWildcard};
}

// seqs is sorted ascending, so a binary search finds the number. A number that is absent leaves
// the list as it is.
void EraseSeq(std::vector<UInt64>& seqs, UInt64 seq) {
  auto at = std::lower_bound(seqs.begin(), seqs.end(), seq);
  if (at != seqs.end() && *at == seq) seqs.erase(at);
}

}  // namespace

// Mixes the four 32-bit fields as two 64-bit halves. Keys whose fields are all equal hash alike,
// as KeyEqual requires.
size_t slibMappedFileIndex::KeyHash::operator()(const GRACompare& k) const {
  UInt64 h = (UInt64(k.unitType) << 32 | k.compare1) * 0x9E3779B97F4A7C15ull;
  h ^= (UInt64(k.compare2) << 32 | k.compare3) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
  return size_t(h ^ (h >> 31));
}

bool slibMappedFileIndex::KeyEqual::operator()(const GRACompare& a, const GRACompare& b) const {
  return a.unitType == b.unitType && a.compare1 == b.compare1 && a.compare2 == b.compare2 &&
         a.compare3 == b.compare3;
}

// Drops every table so each is rebuilt from the new keys when first asked for. Sequence numbers
// restart at 0.
void slibMappedFileIndex::Rebuild(const GRACompare* keys, size_t count) {
  mSeqs.clear();
  mPlainKeys.clear();
  mPlainSeqs.clear();
  mWild.clear();
  for (auto& table : mTables) table.reset();
  mNextSeq = 0;
  mSeqs.reserve(count);
  for (size_t i = 0; i < count; ++i) Append(keys[i]);
}

// Only tables already made are kept up to date; the rest are built from mPlainKeys when Find first
// needs them. Set 0 never gets a table, since Find answers such a query without one.
void slibMappedFileIndex::AddToTables(UInt64 seq, const GRACompare& key) {
  for (unsigned fields = 1; fields < 16; ++fields)
    if (mTables[fields]) (*mTables[fields])[Project(key, fields)].push_back(seq);
}

void slibMappedFileIndex::Append(const GRACompare& key) {
  // Numbers only grow, so appending keeps every list sorted by sequence.
  const UInt64 seq = mNextSeq++;
  mSeqs.push_back(seq);
  // A stored key with a wildcard can match queries that no projection finds, so it is kept apart
  // and tried by CompareCriteria.
  if (NamedFields(key) != 15) {
    mWild.push_back({seq, key});
    return;
  }
  mPlainKeys.push_back(key);
  mPlainSeqs.push_back(seq);
  AddToTables(seq, key);
}

void slibMappedFileIndex::Erase(size_t index, const GRACompare& key) {
  // An index past the end is ignored. key must be the key at that place, because it decides which
  // lists are searched.
  if (index >= mSeqs.size()) return;
  const UInt64 seq = mSeqs[index];
  mSeqs.erase(mSeqs.begin() + long(index));
  if (NamedFields(key) != 15) {
    // mWild is in sequence order, so a binary search on seq finds the entry.
    auto at = std::lower_bound(mWild.begin(), mWild.end(), seq,
                               [](const Wild& w, UInt64 s) { return w.seq < s; });
    if (at != mWild.end() && at->seq == seq) mWild.erase(at);
    return;
  }
  auto at = std::lower_bound(mPlainSeqs.begin(), mPlainSeqs.end(), seq);
  if (at != mPlainSeqs.end() && *at == seq) {
    // mPlainKeys and mPlainSeqs run in step, so the same offset removes the matching key.
    mPlainKeys.erase(mPlainKeys.begin() + (at - mPlainSeqs.begin()));
    mPlainSeqs.erase(at);
  }
  for (unsigned fields = 1; fields < 16; ++fields) {
    if (!mTables[fields]) continue;
    auto bucket = mTables[fields]->find(Project(key, fields));
    if (bucket == mTables[fields]->end()) continue;
    EraseSeq(bucket->second, seq);
    // An empty bucket is dropped, so a later Find does not land on a bucket with no numbers.
    if (bucket->second.empty()) mTables[fields]->erase(bucket);
  }
}

// For example, take records with numbers 0, 2 and 5. If the table gives plain record 5 but the
// wildcard record 2 also matches, the result is 2; its map place 1 comes from the binary search at
// the end.
long slibMappedFileIndex::Find(const GRACompare& query) {
  if (mSeqs.empty()) return -1;
  const unsigned fields = NamedFields(query);
  if (fields == 0) return 0;  // a query of four wildcards matches the first record

  // best starts above every sequence number, which means no match yet.
  UInt64 best = ~UInt64(0);
  if (!mPlainSeqs.empty()) {
    if (!mTables[fields]) {
      mTables[fields] = std::make_unique<Table>();
      mTables[fields]->reserve(mPlainKeys.size());
      for (size_t i = 0; i < mPlainKeys.size(); ++i)
        (*mTables[fields])[Project(mPlainKeys[i], fields)].push_back(mPlainSeqs[i]);
    }
    auto bucket = mTables[fields]->find(Project(query, fields));
    // Bucket numbers are pushed in ascending order, so the front is the earliest plain record that
    // matches.
    if (bucket != mTables[fields]->end()) best = bucket->second.front();
  }
  for (const Wild& w : mWild) {
    // mWild is in map order, so once its numbers reach best, no earlier wildcard match can follow.
    if (w.seq >= best) break;
    if (CompareCriteria(&query, &w.key)) {
      best = w.seq;
      break;
    }
  }
  if (best == ~UInt64(0)) return -1;
  // The map place is best's position in mSeqs. After deletes it can be smaller than the number:
  // numbers 0, 2, 5 put sequence 5 at place 2.
  return long(std::lower_bound(mSeqs.begin(), mSeqs.end(), best) - mSeqs.begin());
}
