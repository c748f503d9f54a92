#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SupportFiles/MappedFileIndex.h"

namespace {

// The plain lookup the index stands in for: the first key in map order that
// matches by CompareCriteria.
long ScanForFirstMatch(const std::vector<GRACompare>& keys, const GRACompare& query) {
  for (size_t i = 0; i < keys.size(); ++i)
    if (CompareCriteria(&query, &keys[i])) return long(i);
  return -1;
}

// Keys from a small range so that duplicates and wildcard matches are common.
GRACompare RandomKey(std::mt19937& random, int wildPercent) {
  auto field = [&](UInt32 range, UInt32 base) {
    return int(random() % 100) < wildPercent ? kGRAWildcard : base + UInt32(random() % range);
  };
  return {field(3, 'TYP0'), field(4, 0), field(3, 0), field(2, 7)};
}

TEST(MappedFileIndex, FindsWhatAScanInMapOrderFinds) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    // Some runs store no wildcard keys, some many; queries always vary.
    const int storedWild = int(seed % 4) * 8;
    std::vector<GRACompare> keys;
    slibMappedFileIndex index;
    for (int step = 0; step < 1500; ++step) {
      const unsigned op = random() % 10;
      if (op < 4) {
        keys.push_back(RandomKey(random, storedWild));
        index.Append(keys.back());
      } else if (op < 6 && !keys.empty()) {
        const size_t at = random() % keys.size();
        index.Erase(at, keys[at]);
        keys.erase(keys.begin() + long(at));
      } else if (op == 6 && random() % 20 == 0) {
        // Keys renumbered in place: the index is made again from the map.
        for (GRACompare& k : keys)
          if (random() % 3 == 0 && k.compare1 != kGRAWildcard) k.compare1 = random() % 4;
        index.Rebuild(keys.data(), keys.size());
      } else {
        const GRACompare query = RandomKey(random, 30);
        ASSERT_EQ(index.Find(query), ScanForFirstMatch(keys, query))
            << "seed " << seed << " step " << step;
      }
      ASSERT_EQ(index.Count(), keys.size());
    }
  }
}

TEST(MappedFileIndex, TakesTheEarlierOfAStoredWildcardAndAnExactKey) {
  const GRACompare keys[] = {
      {'TEXT', 1, 2, 3},
      {kGRAWildcard, 5, 5, 5},
      {'TEXT', 5, 5, 5},
      {'TEXT', 5, 5, 5},
  };
  slibMappedFileIndex index;
  index.Rebuild(keys, 4);
  EXPECT_EQ(index.Find({'TEXT', 5, 5, 5}), 1);
  EXPECT_EQ(index.Find({'PICT', 5, 5, 5}), 1);
  EXPECT_EQ(index.Find({'PICT', 1, 2, 3}), -1);
  EXPECT_EQ(index.Find({kGRAWildcard, kGRAWildcard, 2, kGRAWildcard}), 0);
  index.Erase(1, keys[1]);
  EXPECT_EQ(index.Find({'TEXT', 5, 5, 5}), 1) << "the duplicate behind it is next";
  index.Erase(1, keys[2]);
  EXPECT_EQ(index.Find({'TEXT', 5, 5, 5}), 1);
  index.Erase(1, keys[3]);
  EXPECT_EQ(index.Find({'TEXT', 5, 5, 5}), -1);
}

}  // namespace
