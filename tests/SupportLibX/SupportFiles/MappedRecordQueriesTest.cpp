/*
 * Tests the positional, filtered and numbering queries on an open mapped record file. SetUp
 * creates and opens a fresh read-write file whose reference number every test uses. SaveABAA fills
 * it with four entries, and Entries exposes the map handle so that record pointers returned by the
 * queries turn into map places. The number tests replay the toolbox random generator from a known
 * seed and compare each answer with a plain scan written here. TearDown also resets the random
 * seed to 1, so seeded draws here do not carry into later tests.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RecordFileFixture.h"
#include "SupportFiles/MappedRecordQueries.h"
#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"
#include "toolbox/Time.h"

namespace {

constexpr UInt32 W = kGRAWildcard;

// An open file holding the map A, B, A, A (and the key's criteria 10, 20,
// 30, 40), or the keys a test gives.
class MappedRecordQueries : public RecordFileTest {
 protected:
  void SetUp() override {
    RecordFileTest::SetUp();
    const FSSpec spec = Spec("records");
    ASSERT_EQ(CreateMFile(&spec, 'RSED', 'DATA'), noErr);
    ASSERT_EQ(OpenMFile(&spec, fsRdWrPerm, &mRefNum), noErr);
  }
  void TearDown() override {
    CloseAllMappedFiles();
    ResetMemoryFailures();
    SetQDGlobalsRandomSeed(1);
    RecordFileTest::TearDown();
  }

  // Entry i gets compare1 (i + 1) × 10 and the 6-byte data "entry" + i, so its data starts at 16 +
  // 6i.
  void SaveABAA() {
    const OSType types[] = {'AAAA', 'BBBB', 'AAAA', 'AAAA'};
    for (UInt32 i = 0; i < 4; ++i) {
      const std::string data = "entry" + std::to_string(i);
      ASSERT_EQ(
          SaveMEntry(mRefNum, {types[i], (i + 1) * 10, 0, 0}, data.data(), SInt32(data.size())),
          noErr);
    }
  }

  MRAHandle Entries() const { return (**abcdefGetFileMap(mRefNum)).entries; }

  // The map place of the record a positional lookup found, or -1.
  long Place(OSErr err, MRAPtr found) const { return err == noErr ? long(found - *Entries()) : -1; }

  static std::string Bytes(Handle h) {
    std::string s = h ? std::string(*h, size_t(GetHandleSize(h))) : "<none>";
    if (h) DisposeHandle(h);
    return s;
  }

  SInt16 mRefNum = 0;
};

TEST_F(MappedRecordQueries, FindsByPlaceAmongOneType) {
  SaveABAA();
  struct Case {
    OSType type;
    UInt32 which;
    long place;
  } cases[] = {
      {'AAAA', 0, 0}, {'AAAA', 2, 3},  {'AAAA', 3, -1}, {W, 3, 3},
      {'BBBB', 0, 1}, {'BBBB', 1, -1}, {'CCCC', 0, -1},
  };
  // The index counts from 0 among records of the given type, and the wildcard type counts every
  // record. So place 3 is the fourth record of any type, but there is no fourth AAAA.
  for (const Case& c : cases) {
    MRAPtr found = nullptr;
    const OSErr err = FindIndexedMEntry(Entries(), 4, c.type, &found, c.which);
    EXPECT_EQ(err, c.place < 0 ? OSErr(kMEntryNotFoundErr) : OSErr(noErr));
    EXPECT_EQ(Place(err, found), c.place);
  }
  EXPECT_EQ(FindIndexedMEntry(Entries(), 0, W, nullptr, 0), kMEntryNotFoundErr);
  // A count larger than the block never reads past it.
  EXPECT_EQ(FindIndexedMEntry(Entries(), 1000, W, nullptr, 4), kMEntryNotFoundErr);

  GRACompare key{};
  // Index 2 among AAAA records is place 3, so the key comes back with compare1 40 and the data is
  // entry3.
  EXPECT_EQ(Bytes(ReadIndexedMEntry(mRefNum, 2, 'AAAA', &key)), "entry3");
  EXPECT_EQ(key.compare1, 40u);
  EXPECT_EQ(Bytes(ReadIndexedMEntry(mRefNum, 3, 'AAAA', nullptr)), "<none>");
  EXPECT_EQ(Bytes(ReadIndexedMEntry(mRefNum, -1, W, nullptr)), "<none>");
  EXPECT_EQ(IndexToIndexedMEntry(mRefNum, 'BBBB', 0), noErr);
  SInt64 mark = 0;
  FSGetForkPosition(mRefNum, &mark);
  // IndexToIndexedMEntry leaves the mark at the BBBB data, just after entry0's 6 bytes.
  EXPECT_EQ(mark, 16 + 6);
  EXPECT_EQ(IndexToIndexedMEntry(mRefNum, 'BBBB', 1), kMEntryNotFoundErr);
}

TEST_F(MappedRecordQueries, FiltersFieldByFieldWithTheWildcardAsAValue) {
  // Filters compare each enabled field by equality. So the stored wildcard record at place 4 fails
  // the AAAA filter, and a wildcard type in the filter matches only that record.
  SaveABAA();
  ASSERT_EQ(SaveMEntry(mRefNum, {W, 50, 0, 0}, "wild", 4), noErr);
  auto filter = [](bool isType, OSType type, bool isC1, UInt32 c1) {
    CompareArray a{};
    a.isType = isType;
    a.unitType = type;
    a.isC1 = isC1;
    a.compare1 = c1;
    return a;
  };
  struct Case {
    CompareArray filter;
    std::vector<long> places;
  } cases[] = {
      {filter(false, 0, false, 0), {0, 1, 2, 3, 4}},
      {filter(true, 'AAAA', false, 0), {0, 2, 3}},
      {filter(true, W, false, 0), {4}},
      {filter(true, 'AAAA', true, 30), {2}},
      {filter(false, 0, true, 99), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountFullMEntries(mRefNum, c.filter), SInt32(c.places.size()));
    // Runs one index past the expected places to check that the next index finds nothing.
    for (size_t i = 0; i <= c.places.size(); ++i) {
      MRAPtr found = nullptr;
      const OSErr err = FindFullIndexedMEntry(Entries(), 5, 0, &found, UInt32(i), c.filter);
      EXPECT_EQ(Place(err, found), i < c.places.size() ? c.places[i] : -1);
    }
    MRAHandle collected = CollectTypeEntries(mRefNum, c.filter);
    ASSERT_NE(collected, nullptr);
    // The collection holds copies of the matching map records in map order, sized exactly by their
    // count.
    ASSERT_EQ(GetHandleSize(reinterpret_cast<Handle>(collected)),
              Size(c.places.size() * sizeof(MRAHeader)));
    for (size_t i = 0; i < c.places.size(); ++i)
      EXPECT_EQ((*collected)[i].filePos, (*Entries())[c.places[i]].filePos);
    DisposeHandle(reinterpret_cast<Handle>(collected));
  }
  GRACompare key{};
  // Index 1 among AAAA records is place 2, which has compare1 30.
  InfoFullIndexedMEntry(mRefNum, 1, &key, filter(true, 'AAAA', false, 0));
  EXPECT_EQ(key.compare1, 30u);
  EXPECT_EQ(Bytes(ReadFullIndexedMEntry(mRefNum, 0, 0, &key, filter(true, W, false, 0))), "wild");
  // CountMEntries with the wildcard type counts only the one stored wildcard record.
  EXPECT_EQ(CountMEntries(mRefNum, 'AAAA'), 3);
  EXPECT_EQ(CountMEntries(mRefNum, W), 1);

  // A collection that cannot be had is none, not a short handle.
  FailNextAllocations(1);
  EXPECT_EQ(CollectTypeEntries(mRefNum, filter(false, 0, false, 0)), nullptr);
}

TEST_F(MappedRecordQueries, RenumbersByPlaceInTheWholeMapAndWritesItAtClose) {
  SaveABAA();
  // The flags pick compare1 and compare3. Each AAAA record gets its place in the whole map plus
  // one, so places 0, 2 and 3 give 1, 3 and 4, while BBBB at place 1 keeps 20 and 0.
  ReIndexMEntries(mRefNum, 'AAAA', true, false, true);
  const UInt32 expected1[] = {1, 20, 3, 4};
  const UInt32 expected3[] = {1, 0, 3, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ((*Entries())[i].unitCompare.compare1, expected1[i]);
    EXPECT_EQ((*Entries())[i].unitCompare.compare3, expected3[i]);
  }
  // Lookups by key see the new numbers.
  EXPECT_EQ(Bytes(ReadMEntry(mRefNum, {'AAAA', 3, 0, 3})), "entry2");
  EXPECT_EQ(Bytes(ReadMEntry(mRefNum, {'AAAA', 30, W, W})), "<none>");
  ASSERT_EQ(CloseMFile(mRefNum), noErr);
  const FSSpec spec = Spec("records");
  ASSERT_EQ(OpenMFile(&spec, fsRdWrPerm, &mRefNum), noErr);
  // After reopening, place 3 still has compare1 4, so the close wrote the renumbered map.
  EXPECT_EQ((*Entries())[3].unitCompare.compare1, 4u);
}

// The plain search for an unused number: from a drawn candidate, a pass over
// every record, one up at each duplicate and the pass begun again.
UInt32 UniqueByNestedScan(const std::vector<GRACompare>& keys, const CompareArray& c,
                          UInt32 candidate) {
  for (bool again = true; again;) {
    again = false;
    for (const GRACompare& k : keys) {
      if ((c.isC1 && k.compare1 == candidate) || (c.isC2 && k.compare2 == candidate) ||
          (c.isC3 && k.compare3 == candidate)) {
        ++candidate;
        if (candidate == 0) ++candidate;  // 0 is never a number
        again = true;
        break;
      }
    }
  }
  return candidate;
}

UInt32 FirstDraw(long seed) {
  SetQDGlobalsRandomSeed(seed);
  UInt32 candidate = 0;
  while (candidate == 0) {
    // The first draw fills the high 16 bits through the wrap of × 65536, and the second is added
    // sign-extended, so a negative draw subtracts: draws 1 and -1 give 0x10000 + 0xFFFFFFFF, which
    // wraps to 65535. A zero result is drawn again.
    const UInt32 first = UInt32(SInt32(Random()));
    candidate = first * 65536u + UInt32(SInt32(Random()));
  }
  return candidate;
}

TEST_F(MappedRecordQueries, UniqueNumbersMatchTheNestedScan) {
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    // Each round picks a seed from 1 to 100000 and rebuilds an empty file, so only that round's
    // records count.
    const long seed = long(random() % 100000) + 1;
    const UInt32 first = FirstDraw(seed);
    // Records that crowd the numbers just above the first draw.
    CloseAllMappedFiles();
    const FSSpec spec = Spec("records");
    ASSERT_EQ(InitMFile(&spec), noErr);
    ASSERT_EQ(OpenMFile(&spec, fsRdWrPerm, &mRefNum), noErr);
    std::vector<GRACompare> keys;
    const int count = int(random() % 60);
    for (int i = 0; i < count; ++i) {
      // compare1 and compare2 fall in first to first + 39, so the first draw often clashes, while
      // compare3 stays between 0 and 2.
      keys.push_back({'TEXT', first + UInt32(random() % 40), first + UInt32(random() % 40),
                      UInt32(random() % 3)});
      ASSERT_EQ(SaveMEntry(mRefNum, keys.back(), "", 0), noErr);
    }
    CompareArray c{};
    c.isC1 = random() % 2;
    c.isC2 = random() % 2;
    c.isC3 = random() % 2;
    // Reseeding makes GetUniqueMID start from the same candidate that FirstDraw returned.
    SetQDGlobalsRandomSeed(seed);
    const UInt32 got = GetUniqueMID(mRefNum, c);
    EXPECT_EQ(got, UniqueByNestedScan(keys, c, first)) << "round " << round;
    EXPECT_NE(got, 0u);
  }
  // Numbers 5 and 6 in use and a first draw of 5 give 7.
  std::vector<GRACompare> keys = {{'TEXT', 5, 0, 0}, {'TEXT', 6, 0, 0}};
  CompareArray c1{};
  c1.isC1 = true;
  EXPECT_EQ(UniqueByNestedScan(keys, c1, 5), 7u);
  // Climbing past the largest number goes round to 1, never 0.
  keys = {{'TEXT', 0xFFFFFFFF, 0, 0}, {'TEXT', 1, 0, 0}};
  EXPECT_EQ(UniqueByNestedScan(keys, c1, 0xFFFFFFFF), 2u);
}

TEST_F(MappedRecordQueries, QuickNumbersAreTheFirstNonZeroDraw) {
  SaveABAA();
  for (long seed = 1; seed < 200; ++seed) {
    // Each call reseeds so it starts from the same draw. mRefNum + 5 has no open file.
    const UInt32 first = FirstDraw(seed);
    SetQDGlobalsRandomSeed(seed);
    EXPECT_EQ(GetQuickUniqueMID(mRefNum, 'AAAA'), first);
    SetQDGlobalsRandomSeed(seed);
    EXPECT_NE(GetQuickUniqueMID(mRefNum + 5, 'AAAA'), 0u) << "no open file: still never 0";
  }
}

}  // namespace
