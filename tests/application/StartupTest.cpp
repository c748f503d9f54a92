// Start-up and its failure exits, the program's answer when there is no
// display, and the dispatch of menu commands.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "QuillbyHarness.h"
#include "toolbox/Menus.h"

extern char** environ;

namespace {

using namespace quillbytest;

constexpr const char* kMenuBar =
    R"("MenuBar": { "menus": [ { "title": "File", "items": [
          { "text": "New", "command": "new ", "key": "N" } ] } ] })";
constexpr const char* kAboutWindow =
    R"("About": { "title": "About Quillby", "width": 200, "height": 100 })";
constexpr const char* kMainWindow =
    R"("MainWindow": { "title": "Quillby", "width": 300, "height": 300, "resizable": true })";

std::string Nib(const std::string& menuBars, const std::string& windows) {
  return R"({ "menubars": {)" + menuBars + R"(}, "windows": {)" + windows + "} }";
}

using StartUpTest = QuillbyTest;

TEST_F(StartUpTest, OpensOneVisibleColouringWindowUnderTheMenuBar) {
  ASSERT_EQ(noErr, StartUp());

  ASSERT_EQ(1u, WindowsOfKind(kQuillbyWindowKind).size());
  EXPECT_EQ(MainWindow(), GetWindowList()) << "the colouring window is the only window";
  EXPECT_EQ(nullptr, GetNextWindow(MainWindow()));
  EXPECT_TRUE(IsWindowVisible(MainWindow()));
  EXPECT_TRUE(host->FindWindow(HostOf(MainWindow()))->visible);
  EXPECT_NE(nullptr, gNibRef);

  // What the user sees: the picture's outlines and the palette's first box.
  Rect content;
  GetWindowPortBounds(MainWindow(), &content);
  const Rect picture = {0, 0, SInt16(content.bottom / 2), content.right};
  EXPECT_GT(CountShowing(MainWindow(), picture, Grey(0)), 100) << "the person's outlines show";
  const QuillbyWindData* data = QuillbyData(MainWindow());
  EXPECT_TRUE(
      Shows(Seen(MainWindow(), data->colorBox.left + 16, data->colorBox.top + 16), theColors[0]));

  // The menu bar came from the interface file, command keys included.
  EXPECT_NE(0, MenuKey('N'));
  EXPECT_NE(0, MenuKey('Q'));
  // Leaving the loop gave the text flags back.
  EXPECT_EQ(0u, SwapQDTextFlags(0));
}

// Pictures made ready before start-up (as main does while the display
// opens) show the very window the plain start-up shows.
TEST_F(StartUpTest, PicturesPreparedBeforehandShowTheSameWindow) {
  auto shown = [this] {
    std::vector<UInt32> pixels;
    EXPECT_EQ(noErr, StartUp());
    Rect content;
    GetWindowPortBounds(MainWindow(), &content);
    for (int v = 0; v < content.bottom; ++v)
      for (int h = 0; h < content.right; ++h) pixels.push_back(Seen(MainWindow(), h, v));
    EndRun();
    return pixels;
  };
  const std::vector<UInt32> plain = shown();
  ASSERT_EQ(plain.size(), 480u * 600u);
  PrepareQuillbyWINDPictures();
  EXPECT_TRUE(shown() == plain);
}

// Seen from a handler below the program's while the loop runs.
struct DuringTheLoop {
  UInt32 textFlags = 0;
  bool appSpecFilled = false;
  static OSStatus Look(EventHandlerCallRef, EventRef, void* userData) {
    auto* seen = static_cast<DuringTheLoop*>(userData);
    seen->textFlags = SwapQDTextFlags(0);
    SwapQDTextFlags(seen->textFlags);
    seen->appSpecFilled = gAppFSSpec.name[0] != 0;
    return eventNotHandledErr;
  }
};

TEST_F(StartUpTest, TheLoopRunsWithQuartzTextAndTheAppPlaceAndGivesTheFlagsBack) {
  // A value that is neither what start-up sets nor zero.
  const UInt32 before = kQDUseTrueTypeScalerGlyphs;
  SwapQDTextFlags(before);
  gAppFSSpec = {};
  DuringTheLoop seen;
  static const EventTypeSpec kCommands[] = {{kEventClassCommand, kEventCommandProcess}};
  ASSERT_EQ(noErr,
            InstallApplicationEventHandler(DuringTheLoop::Look, 1, kCommands, &seen, nullptr));
  // Ctrl+N typed as the program starts: the command runs inside its loop.
  host->PushKey(kNoHostWindow, 'n', U'n', kHostModCtrl);

  ASSERT_EQ(noErr, StartUp());
  EXPECT_EQ(kQDUseCGTextRendering | kQDUseCGTextMetrics, seen.textFlags);
  EXPECT_TRUE(seen.appSpecFilled) << "gAppFSSpec is filled before the loop";
  EXPECT_EQ(before, SwapQDTextFlags(0)) << "the flags the program found come back";
}

TEST_F(StartUpTest, AFaultyBundleEndsStartUpWithItsStatusAndNoWindow) {
  struct Case {
    const char* what;
    std::string nib;  // "-": no interface file at all
    OSStatus status;
    bool handlerInstalled;
  };
  const Case cases[] = {
      {"no interface file", "-", fnfErr, false},
      {"an interface file that is not one", "{ \"menubars\": ", kNibMalformedErr, false},
      {"no menu bar", Nib("", std::string(kAboutWindow) + "," + kMainWindow),
       kIBCarbonRuntimeCantFindObject, true},
      {"no colouring window", Nib(kMenuBar, kAboutWindow), kIBCarbonRuntimeCantFindObject, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    UseBundle(MakeBundle(folder.Path(), c.nib == "-" ? nullptr : c.nib.c_str()));

    EXPECT_EQ(c.status, StartUp());
    EXPECT_EQ(nullptr, GetWindowList());
    EXPECT_TRUE(host->WindowOrder().empty()) << "nothing reached the screen";
    EXPECT_EQ(0u, SwapQDTextFlags(0)) << "the text flags are given back";
    // The command handler is there exactly when the interface file opened.
    EXPECT_EQ(c.handlerInstalled ? OSStatus(noErr) : eventNotHandledErr, Command(kHICommandAbout));
    EXPECT_EQ(c.handlerInstalled ? 1u : 0u, WindowsOfKind(kAboutWindowKind).size());
    EndRun();
  }
}

TEST_F(StartUpTest, CommandsAreDispatchedAndWhatGoesOnComesBackAs16Bits) {
  // A handler below the program's that sees what is passed on.
  struct Below {
    OSStatus gives = eventNotHandledErr;
    std::vector<UInt32> seen;
    static OSStatus Handle(EventHandlerCallRef, EventRef event, void* userData) {
      auto* below = static_cast<Below*>(userData);
      HICommand command = {};
      GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command,
                        nullptr, &command);
      below->seen.push_back(command.commandID);
      return below->gives;
    }
  } below;
  static const EventTypeSpec kCommands[] = {{kEventClassCommand, kEventCommandProcess}};
  EventHandlerRef belowRef = nullptr;
  ASSERT_EQ(noErr, InstallApplicationEventHandler(Below::Handle, 1, kCommands, &below, &belowRef));
  ASSERT_EQ(noErr, StartUp());

  struct Case {
    UInt32 command;
    OSStatus nextGives;
    OSStatus expected;
    bool passedOn;
    size_t colouringWindows;  // after the command
    size_t aboutWindows;
  };
  const Case cases[] = {
      {kHICommandAbout, 1234, noErr, false, 1, 1},
      {kHICommandNew, eventNotHandledErr, eventNotHandledErr, true, 2, 1},
      {kHICommandOpen, noErr, noErr, true, 3, 1},
      {'zzzz', eventNotHandledErr, -9874, true, 3, 1},
      {'zzzz', 70000, 4464, true, 3, 1},    // 0x11170 narrowed to 0x1170
      {'zzzz', -70000, -4464, true, 3, 1},  // and negative ones alike
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << std::hex << c.command << std::dec
                                    << ", next handler gives " << c.nextGives);
    below.gives = c.nextGives;
    below.seen.clear();
    EXPECT_EQ(c.expected, Command(c.command));
    EXPECT_EQ(c.passedOn ? std::vector<UInt32>{c.command} : std::vector<UInt32>{}, below.seen);
    EXPECT_EQ(c.colouringWindows, WindowsOfKind(kQuillbyWindowKind).size());
    EXPECT_EQ(c.aboutWindows, WindowsOfKind(kAboutWindowKind).size());
  }
  EXPECT_TRUE(host->FileQuestions().empty()) << "open asks for no file";
  RemoveEventHandler(belowRef);
}

TEST_F(StartUpTest, CtrlQEndsTheEventLoop) {
  // The quit command (Ctrl+Q in the menus) is served by the platform.
  ASSERT_EQ(noErr, StartUp());
  PushCtrlKey(MainWindow(), 'q');
  PushCtrlKey(MainWindow(), 'n');  // never reached: the loop has ended
  Run();
  EXPECT_EQ(1u, WindowsOfKind(kQuillbyWindowKind).size());
  EXPECT_EQ(1u, host->PendingEventCount());
}

// The real program without a display it can use: one line that names what
// is missing and how to run it under Xvfb, and a failure status.
TEST(QuillbyProgram, WithoutADisplaySaysWhichAndHowToRunItAndFails) {
  const fs::path program = BundleExecutable(BuildFolder() / "Quillby.app");
  ASSERT_TRUE(fs::exists(program)) << program;
  struct Case {
    std::vector<std::string> display;  // the display variables given
    std::string says;
  };
  // No X server listens on display 479 of this machine.
  const Case cases[] = {
      {{}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{"DISPLAY=:479"}, "cannot open the display \":479\" (DISPLAY)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    int errPipe[2];
    ASSERT_EQ(0, pipe(errPipe));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> keep = c.display;
    // D-Bus keeps memory past a failed start of SDL; the message is what is
    // tested here.
    keep.push_back("LSAN_OPTIONS=detect_leaks=0");
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
          variable.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
          variable.rfind("SDL_VIDEODRIVER=", 0) != 0 && variable.rfind("LSAN_OPTIONS=", 0) != 0)
        keep.push_back(variable);
    }
    std::vector<char*> env;
    for (std::string& variable : keep) env.push_back(variable.data());
    env.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};

    pid_t pid = 0;
    ASSERT_EQ(0, posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data()));
    posix_spawn_file_actions_destroy(&actions);
    close(errPipe[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;)
      said.append(buffer, size_t(n));
    close(errPipe[0]);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(0, WEXITSTATUS(status));
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.size() - 1, said.find('\n')) << "one line: " << said;
    EXPECT_NE(std::string::npos, said.find(c.says)) << said;
    EXPECT_NE(std::string::npos, said.find("xvfb-run -a make run")) << said;
  }
}

}  // namespace
