/*
 * Tests the Navigation Services file dialogs against a scripted headless host. Each test queues
 * answers on the host, calls NavGetFile or NavPutFile, and then checks the reply record and the
 * questions the host logged. The fixture installs the host and prepares an empty reply before each
 * test. It disposes of the reply and removes the host afterwards, so no test sees another's
 * answers or selection.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/HeadlessHost.h"
#include "support/TempFolder.h"
#include "toolbox/Files.h"
#include "toolbox/Navigation.h"
#include "toolbox/Text.h"

namespace {

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Install hands back the host that the file calls now reach. TearDown installs nullptr again,
    // so no later test finds this host with answers still queued.
    host = &HeadlessHost::Install();
    // Tests that pass &options start from these defaults and change only the fields they care
    // about.
    ASSERT_EQ(noErr, NavGetDefaultDialogOptions(&options));
    // A null descriptor in the selection lets NavDisposeReply in TearDown work even when the test
    // never filled the reply.
    AEInitializeDesc(&reply.selection);
  }
  void TearDown() override {
    NavDisposeReply(&reply);
    InstallHost(nullptr);
  }

  // Queues one file answer carrying the given path for the next dialog the host is asked to show.
  void Answer(const std::string& path) { host->ScriptFileAnswer({false, path}); }

  // The reply's one item as a POSIX path, through its FSSpec form.
  std::string ChosenPath() {
    FSSpec spec{};
    // Asking for typeFSS coerces the first selected item to an FSSpec. On failure the marker
    // string makes a path comparison fail with a readable value instead of an empty one.
    if (AEGetNthPtr(&reply.selection, 1, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr) !=
        noErr)
      return "<no spec>";
    std::string path;
    FSSpecGetPOSIXPath(&spec, path);
    return path;
  }

  HeadlessHost* host = nullptr;
  TempFolder temp;
  NavDialogOptions options{};
  NavReplyRecord reply{};
};

TEST_F(NavigationTest, DefaultOptions) {
  // The defaults are the standard flags, a horizontal location of -1, and empty Pascal strings
  // with a length byte of 0.
  EXPECT_EQ(UInt32(kNavDefaultNavDlogOptions), options.dialogOptionFlags);
  EXPECT_EQ(-1, options.location.h);
  EXPECT_EQ(0, options.windowTitle[0]);
  EXPECT_EQ(0, options.savedFileName[0]);
  // A null options pointer is refused rather than written through.
  EXPECT_EQ(paramErr, NavGetDefaultDialogOptions(nullptr));
}

// The window title set in the options reaches the host as the prompt of a question that is not a
// save.
TEST_F(NavigationTest, OpenGivesTheChosenFile) {
  ASSERT_TRUE(temp.MakeFile("letter.txt", "hello"));
  Answer(temp / "letter.txt");
  PStrFromView("Pick a letter", options.windowTitle);
  ASSERT_EQ(noErr,
            NavGetFile(nullptr, &reply, &options, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(reply.validRecord);
  EXPECT_FALSE(reply.replacing);
  long count = 0;
  ASSERT_EQ(noErr, AECountItems(&reply.selection, &count));
  EXPECT_EQ(1, count);
  EXPECT_EQ(temp / "letter.txt", ChosenPath());
  ASSERT_EQ(1u, host->FileQuestions().size());
  EXPECT_FALSE(host->FileQuestions()[0].save);
  EXPECT_EQ("Pick a letter", host->FileQuestions()[0].prompt);

  // Disposing clears validRecord and resets the selection to a null descriptor.
  EXPECT_EQ(noErr, NavDisposeReply(&reply));
  EXPECT_FALSE(reply.validRecord);
  EXPECT_EQ(typeNull, reply.selection.descriptorType);
}

// Both ways of ending without a file leave the reply invalid with a non-list selection. A scripted
// path that does not exist gives fnfErr rather than a cancel.
TEST_F(NavigationTest, OpenEndsWithoutAFileWhenNoneCanBeHad) {
  struct Case {
    const char* name;
    bool script;  // false: the user cancels
    std::string path;
    OSErr expected;
  };
  const Case cases[] = {
      {"cancel", false, "", userCanceledErr},
      {"chosen file gone", true, temp / "gone.txt", fnfErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.script) Answer(c.path);
    EXPECT_EQ(c.expected,
              NavGetFile(nullptr, &reply, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(reply.validRecord);
    long count = 0;
    // The selection is still a null descriptor and not a list, so counting its items fails with
    // errAEWrongDataType.
    EXPECT_EQ(errAEWrongDataType, AECountItems(&reply.selection, &count));
    EXPECT_EQ(noErr, NavDisposeReply(&reply));
  }
  // The unscripted cancel case was still logged as a question, and with no options its prompt
  // defaults to "Open".
  EXPECT_EQ("Open", host->FileQuestions()[0].prompt);

  // Without any host installed, the dialog call reports a configuration error, while a null reply
  // pointer is caught as paramErr.
  InstallHost(nullptr);
  EXPECT_EQ(kNavInvalidSystemConfigErr,
            NavGetFile(nullptr, &reply, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(paramErr,
            NavGetFile(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// Records what the filter callback was shown, and supplies the answer it should return.
struct FilterLog {
  int calls = 0;
  std::string itemPath;
  bool visible = true;
  bool isFolder = true;
  bool accept = true;
};

// The filter gets the candidate item as a typeFSRef descriptor and its NavFileOrFolderInfo through
// info. It logs the item's path and flags and returns log->accept as its verdict.
Boolean LoggingFilter(AEDesc* theItem, void* info, void* callBackUD, NavFilterModes) {
  auto* log = static_cast<FilterLog*>(callBackUD);
  ++log->calls;
  FSRef ref{};
  if (theItem->descriptorType == typeFSRef && AEGetDescData(theItem, &ref, sizeof ref) == noErr)
    FSRefGetPOSIXPath(&ref, log->itemPath);
  auto* itemInfo = static_cast<NavFileOrFolderInfo*>(info);
  log->visible = itemInfo->visible;
  log->isFolder = itemInfo->isFolder;
  return log->accept;
}

// A dot-named file is reported as neither visible nor a folder. The filter runs exactly once per
// answer, and rejecting the item turns the result into userCanceledErr with an invalid reply.
TEST_F(NavigationTest, TheFilterDecidesWhetherTheItemCanBeChosen) {
  ASSERT_TRUE(temp.MakeFile(".hidden"));
  NavObjectFilterUPP filter = NewNavObjectFilterUPP(LoggingFilter);
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    FilterLog log;
    log.accept = accept;
    Answer(temp / ".hidden");
    OSErr result = NavGetFile(nullptr, &reply, nullptr, nullptr, nullptr, filter, nullptr, &log);
    EXPECT_EQ(accept ? OSErr(noErr) : OSErr(userCanceledErr), result);
    EXPECT_EQ(accept, reply.validRecord);
    EXPECT_EQ(1, log.calls);
    EXPECT_EQ(temp / ".hidden", log.itemPath);
    EXPECT_FALSE(log.visible);
    EXPECT_FALSE(log.isFolder);
    NavDisposeReply(&reply);
  }
  DisposeNavObjectFilterUPP(filter);
}

// replacing is true only when the chosen file already exists. Here "new.txt" is absent and
// "old.txt" was created first.
TEST_F(NavigationTest, SaveSaysWhetherTheChosenFileIsReplaced) {
  ASSERT_TRUE(temp.MakeFile("old.txt", "keep"));
  PStrFromView("Untitled", options.savedFileName);
  struct Case {
    std::string path;
    bool replacing;
  };
  const Case cases[] = {{temp / "new.txt", false}, {temp / "old.txt", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Answer(c.path);
    ASSERT_EQ(noErr, NavPutFile(nullptr, &reply, &options, nullptr, 'TEXT', 'ttxt', nullptr));
    EXPECT_TRUE(reply.validRecord);
    EXPECT_EQ(c.replacing, reply.replacing);
    EXPECT_EQ(c.path, ChosenPath());
    NavDisposeReply(&reply);
  }
  // Each save is logged with the "Save" prompt and the savedFileName from the options as its
  // default name.
  ASSERT_EQ(2u, host->FileQuestions().size());
  EXPECT_TRUE(host->FileQuestions()[0].save);
  EXPECT_EQ("Save", host->FileQuestions()[0].prompt);
  EXPECT_EQ("Untitled", host->FileQuestions()[0].defaultName);

  // No answer is queued for this third call, so the host cancels.
  EXPECT_EQ(userCanceledErr, NavPutFile(nullptr, &reply, &options, nullptr, 0, 0, nullptr));
  EXPECT_FALSE(reply.validRecord);
}

// A 70-character name cannot fit in an FSSpec, whose name holds at most 63 characters. The reply
// stays valid, but coercing the item to typeFSS fails with errAECoercionFail.
TEST_F(NavigationTest, ASaveNameTooLongForASpecIsValidButHasNoSpecForm) {
  const std::string path = temp / std::string(70, 'n');
  Answer(path);
  ASSERT_EQ(noErr, NavPutFile(nullptr, &reply, nullptr, nullptr, 0, 0, nullptr));
  EXPECT_TRUE(reply.validRecord);
  FSSpec spec;
  EXPECT_EQ(errAECoercionFail, AEGetNthPtr(&reply.selection, 1, typeFSS, nullptr, nullptr, &spec,
                                           sizeof spec, nullptr));
}

}  // namespace
