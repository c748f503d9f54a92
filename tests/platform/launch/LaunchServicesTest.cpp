/*
 * Checks that opening a URL passes its text to the installed host and turns the host's outcome
 * into a status code. The fixture installs a headless host before each test and removes it
 * afterwards. URLs made through MakeURL are released only when the fixture is destroyed, after
 * TearDown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/HeadlessHost.h"
#include "toolbox/LaunchServices.h"

namespace {

class LaunchServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { host = &HeadlessHost::Install(); }
  void TearDown() override { InstallHost(nullptr); }

  // A URL made from `text`, released by the fixture.
  CFURLRef MakeURL(const char* text) {
    CFStringRef string =
        CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithString(kCFAllocatorDefault, string, nullptr);
    CFRelease(string);
    urls.push_back(url);
    return url;
  }
  ~LaunchServicesTest() override {
    for (CFURLRef url : urls) CFRelease(url);
  }

  HeadlessHost* host = nullptr;
  std::vector<CFURLRef> urls;
};

TEST_F(LaunchServicesTest, HandsTheURLTextToTheHost) {
  CFURLRef launched = MakeURL("https://other.example/");
  // The second argument comes back set to null. The URL it held is still in urls, so it is
  // released all the same.
  EXPECT_EQ(noErr, LSOpenCFURLRef(MakeURL("https://tallowick.example/quillby?a=1&b=2"), &launched));
  EXPECT_EQ(nullptr, launched);
  ASSERT_EQ(1u, host->OpenedURLs().size());
  EXPECT_EQ("https://tallowick.example/quillby?a=1&b=2", host->OpenedURLs()[0]);
}

TEST_F(LaunchServicesTest, ReportsWhenNothingCanOpenIt) {
  host->SetOpenURLFails(true);
  EXPECT_EQ(kLSApplicationNotFoundErr, LSOpenCFURLRef(MakeURL("https://a.example/"), nullptr));

  // With no host installed at all, the status is the same as with a host that fails.
  InstallHost(nullptr);
  EXPECT_EQ(kLSApplicationNotFoundErr, LSOpenCFURLRef(MakeURL("https://a.example/"), nullptr));
}

TEST_F(LaunchServicesTest, RefusesANullURL) {
  EXPECT_EQ(paramErr, LSOpenCFURLRef(nullptr, nullptr));
  EXPECT_TRUE(host->OpenedURLs().empty());
}

}  // namespace
