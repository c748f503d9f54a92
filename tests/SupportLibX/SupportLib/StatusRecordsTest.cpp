/*
 * Checks the status-record chain: AddStatusRecord appends a record to a chain of handles linked by
 * next and back, taking its text from a Pascal string, a handle or a resource, and
 * RemoveStatusRecord takes one out by identifier or, with identifier 0, by record.
 * GetStatusTextHandle hands back a handle that the caller disposes. A refused allocation leaves
 * the chain unchanged, and with the redraw flag set, either call redraws visible windows of the
 * given kind. The fixture empties its chain after each test, record by record from the head.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SupportLib/StatusRecords.h"
#include "SupportLib/WindowControl.h"
#include "platform/windows/WindowTestSupport.h"
#include "support/TempFolder.h"
#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"
#include "toolbox/Resources.h"
#include "toolbox/Time.h"
#include "toolbox/ToolboxTesting.h"

namespace {

std::string Bytes(Handle h) {
  return h ? std::string(*h, size_t(GetHandleSize(h))) : "<none>";
}

// The result is a length byte followed by the bytes; the vector lives until the end of the full
// expression that uses data().
std::vector<UInt8> P(const std::string& s) {
  std::vector<UInt8> p(1, UInt8(s.size()));
  p.insert(p.end(), s.begin(), s.end());
  return p;
}

// A status list that is emptied at the end of each test.
class StatusRecords : public ::testing::Test {
 protected:
  void TearDown() override {
    while (head) RemoveStatusRecord(&head, 0, head, false, 0);
  }
  StatusRecordHdl AddText(const std::string& text) {
    EXPECT_EQ(AddStatusRecord(&head, kstypeStr255, nullptr, P(text).data(), false, 0), noErr);
    // New records go at the end, so the tail is the one just added.
    StatusRecordHdl last = head;
    while ((**last).next) last = (**last).next;
    return last;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    StatusRecordHdl before = nullptr;
    for (StatusRecordHdl r = head; r; before = r, r = (**r).next) {
      // Each back link must name the record before it, and the head's must be null.
      EXPECT_EQ((**r).back, before);
      Handle text = GetStatusTextHandle(r, 0);
      texts.push_back(Bytes(text));
      DisposeHandle(text);
    }
    return texts;
  }
  StatusRecordHdl head = nullptr;
};

TEST_F(StatusRecords, AddAndRemoveKeepTheChainInOrder) {
  StatusRecordHdl first = AddText("one");
  StatusRecordHdl second = AddText("two");
  AddText("three");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(RemoveStatusRecord(&head, (**first).statusID, nullptr, false, 0), noErr);
  EXPECT_EQ(head, second);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"two", "three"}));
  // By record (id 0), from the middle; an unknown identifier removes nothing.
  AddText("four");
  RemoveStatusRecord(&head, 0, (**head).next, false, 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"two", "four"}));
  UInt32 unknown = 1;
  while (unknown == (**head).statusID || unknown == (**(**head).next).statusID) ++unknown;
  RemoveStatusRecord(&head, unknown, nullptr, false, 0);
  EXPECT_EQ(Texts().size(), 2u);
  while (head) RemoveStatusRecord(&head, (**head).statusID, nullptr, false, 0);
  EXPECT_EQ(head, nullptr);
}

TEST_F(StatusRecords, NewRecordsGetUniqueNonZeroIdsAndTheirTimes) {
  // A fixed seed makes the identifiers the same on every run.
  SetQDGlobalsRandomSeed(1);
  std::set<UInt32> ids;
  for (int i = 0; i < 200; ++i) {
    StatusRecordHdl r = AddText("x");
    EXPECT_NE((**r).statusID, 0u);
    EXPECT_TRUE(ids.insert((**r).statusID).second);
    EXPECT_FALSE((**r).expires);
    EXPECT_EQ((**r).when, 0u);
    EXPECT_GT((**r).whenAbsolute, 0u);
  }
}

TEST_F(StatusRecords, TextComesFromEachKindOfSource) {
  // A given record is appended as it is.
  StatusRecordHdl odd = reinterpret_cast<StatusRecordHdl>(NewHandleClear(sizeof(StatusRecord)));
  (**odd).messageType = StatusMessageType(7);
  (**odd).statusID = 99;
  // The given record is linked in as it is: its id 99 stays, and message type 7 yields no text.
  EXPECT_EQ(AddStatusRecord(&head, kstypeStr255, odd, nullptr, false, 0), noErr);
  EXPECT_EQ(GetStatusTextHandle(odd, 0), nullptr);
  EXPECT_EQ((**odd).statusID, 99u);

  Handle mine = NewHandle(5);
  std::memcpy(*mine, "hello", 5);
  // The address of the handle is passed, not the handle itself.
  AddStatusRecord(&head, kstypeTextHandle, nullptr, &mine, false, 0);
  std::memcpy(*mine, "HELLO", 5);  // the record has its own copy
  AddText("Ready");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"<none>", "hello", "Ready"}));
  DisposeHandle(mine);
}

TEST_F(StatusRecords, ResourceTextsAreCopied) {
  ResetToolboxForTesting();
  TempFolder folder;
  FSRef parent;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.Path().c_str()), &parent, nullptr),
            noErr);
  const UniChar name[] = {'s', '.', 'r', 's', 'r', 'c'};
  FSRef file;
  ASSERT_EQ(FSCreateResourceFile(&parent, 6, name, 0, nullptr, 0, nullptr, &file, nullptr), noErr);
  ResFileRefNum refNum = 0;
  ASSERT_EQ(FSOpenResourceFile(&file, 0, nullptr, fsRdWrPerm, &refNum), noErr);
  auto add = [](ResType type, ResID id, const std::string& bytes) {
    Handle h = NewHandle(Size(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    AddResource(h, type, id, nullptr);
  };
  add('STR ', 300, "\x05Ready");
  add('TEXT', 301, "Plain text");

  const SInt16 strID = 300, textID = 301, missing = 302;
  // The 'STR ' text keeps its length byte, as "\x05Ready" below shows, and a missing 'TEXT' yields
  // no text at all.
  AddStatusRecord(&head, kstypeResString, nullptr, &strID, false, 0);
  AddStatusRecord(&head, kstypeResText, nullptr, &textID, false, 0);
  AddStatusRecord(&head, kstypeResText, nullptr, &missing, false, 0);
  const SInt16 months[2] = {23411, 3};  // no application file here: an empty string
  // Two numbers are passed, list then index, and the index is kept in the fourth record's resInfo.
  AddStatusRecord(&head, kstypeIndString, nullptr, months, false, 0);
  EXPECT_EQ((**(**(**(**head).next).next).next).types.resInfo.index, 3);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"\x05Ready", "Plain text", "<none>", ""}));
  // Closing and resetting leaves no file open for later tests.
  CloseResFile(refNum);
  ResetToolboxForTesting();
}

TEST_F(StatusRecords, RefusedMemoryAppendsNothing) {
  MemoryFailureReset reset;
  AddText("kept");
  // The very next allocation fails, so no record is appended.
  FailNextAllocations(1);
  EXPECT_EQ(AddStatusRecord(&head, kstypeStr255, nullptr, P("lost").data(), false, 0), memFullErr);
  Handle text = NewHandle(3);
  // The record can be had, its copy of the text cannot.
  SetMemoryBudget(LiveMemoryBytes() + Size(sizeof(StatusRecord)));
  EXPECT_EQ(AddStatusRecord(&head, kstypeTextHandle, nullptr, &text, false, 0), memFullErr);
  // Failures are reset before Texts runs, since it allocates new text handles.
  ResetMemoryFailures();
  DisposeHandle(text);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"kept"}));
}

class StatusWindow : public WindowTest {};

TEST_F(StatusWindow, UpdateRedrawsTheVisibleWindowOfTheKind) {
  WindowRef window = MakeWindow(10, 10, 80, 60);
  SetWindowKind(window, 1234);
  // Running the loop settles the window's first draws before counting starts.
  RunLoop();
  seen.clear();
  StatusRecordHdl head = nullptr;
  AddStatusRecord(&head, kstypeStr255, nullptr, P("a").data(), true, 1234);
  RunLoop();
  EXPECT_EQ(CountSeen(window, kEventWindowDrawContent), 1u);
  seen.clear();
  RemoveStatusRecord(&head, 0xFFFFFFFF, nullptr, true, 1234);  // none removed, still redrawn
  RunLoop();
  EXPECT_EQ(CountSeen(window, kEventWindowDrawContent), 1u);
  seen.clear();
  // The record is still removed; only the redraw depends on the kind.
  RemoveStatusRecord(&head, 0, head, true, 4321);  // another kind: no redraw
  RunLoop();
  EXPECT_EQ(CountSeen(window, kEventWindowDrawContent), 0u);
  EXPECT_EQ(head, nullptr);
}

}  // namespace
