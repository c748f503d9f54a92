/*
 * Tests aliases to files in a temporary folder. An alias resolves back to its target as an FSSpec
 * and as an FSRef until the target is removed. Minimal aliases can fail on memory, on an unknown
 * volume or on a null output. Malformed records are refused both by files::DecodeAlias and by
 * ResolveAlias. RefOf turns a path into an FSRef, and HandleOf copies raw record bytes into a new
 * handle so that corrupted records can be passed to ResolveAlias.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileTesting.h"
#include "files/AliasRecord.h"
#include "support/TempFolder.h"
#include "toolbox/Aliases.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

FSRef RefOf(const std::string& path) {
  FSRef ref{};
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr);
  return ref;
}

AliasHandle HandleOf(const std::vector<UInt8>& bytes) {
  // An empty record gives a zero-size handle, and the copy is skipped.
  Handle handle = NewHandle(Size(bytes.size()));
  if (!bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
  return reinterpret_cast<AliasHandle>(handle);
}

TEST(AliasesTest, ResolvesToTheTargetUntilItIsGone) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFile("target", "x"));
  FSRef ref = RefOf(temp / "target");
  AliasHandle alias = nullptr;
  ASSERT_EQ(FSNewAlias(nullptr, &ref, &alias), noErr);
  ASSERT_NE(alias, nullptr);

  FSSpec resolved{};
  Boolean changed = true;
  ASSERT_EQ(ResolveAlias(nullptr, alias, &resolved, &changed), noErr);
  // changed starts true, so reading false shows that ResolveAlias cleared it for a target that had
  // not moved.
  EXPECT_FALSE(changed);
  FSSpec expected = SpecOf(temp / "target");
  EXPECT_EQ(std::memcmp(&resolved, &expected, sizeof resolved), 0);
  FSRef resolvedRef{};
  ASSERT_EQ(FSResolveAlias(nullptr, alias, &resolvedRef, nullptr), noErr);
  EXPECT_EQ(std::memcmp(&resolvedRef, &ref, sizeof ref), 0);

  ASSERT_EQ(unlink((temp / "target").c_str()), 0);
  // Once the target is unlinked, resolving reports fnfErr.
  EXPECT_EQ(ResolveAlias(nullptr, alias, &resolved, nullptr), fnfErr);
  DisposeHandle(reinterpret_cast<Handle>(alias));

  AliasHandle minimal = nullptr;
  FSRef folder = RefOf(temp.Path());
  ASSERT_EQ(FSNewAliasMinimal(&folder, &minimal), noErr);
  ASSERT_EQ(ResolveAlias(nullptr, minimal, &resolved, nullptr), noErr);
  DisposeHandle(reinterpret_cast<Handle>(minimal));

  // Memory refused: no alias, and says so.
  {
    MemoryFailureReset reset;
    FailNextAllocations(1);
    // The non-null sentinel shows that a failed allocation still writes null to the output.
    AliasHandle none = reinterpret_cast<AliasHandle>(1);
    EXPECT_EQ(FSNewAliasMinimal(&folder, &none), memFullErr);
    EXPECT_EQ(none, nullptr);
  }
  FSRef stranger{};
  EXPECT_EQ(FSNewAliasMinimal(&stranger, &minimal), nsvErr);
  EXPECT_EQ(FSNewAliasMinimal(&folder, nullptr), paramErr);
}

TEST(AliasesTest, RefusesMalformedRecords) {
  const std::vector<UInt8> good = files::EncodeAlias({"Root", "/tmp/x", "x"});
  ASSERT_FALSE(good.empty());
  files::AliasContents contents;
  ASSERT_EQ(files::DecodeAlias(good, contents), noErr);
  EXPECT_EQ(contents.path, "/tmp/x");

  auto changed = [&](size_t at, UInt8 value) {
    std::vector<UInt8> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // One extra trailing byte, with the size field at byte 5 updated to the new length. The size
  // check then passes, and only the bytes after the name are wrong.
  std::vector<UInt8> longer = good;
  longer.push_back(0);
  longer[5] = UInt8(longer.size());
  struct Case {
    const char* what;
    std::vector<UInt8> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"header cut short", std::vector<UInt8>(good.begin(), good.begin() + 8)},
      {"size field not the size", changed(5, UInt8(good.size() + 1))},
      {"wrong signature", changed(6, 'X')},
      {"unknown version", changed(11, 2)},
      {"volume name past the end", changed(12, 200)},
      {"path length past the end", changed(17, 0xFF)},
      {"bytes after the name", longer},
      {"relative path", changed(19, 'x')},
      {"zero in the path", changed(20, 0)},
  };
  // Each malformed record must be refused twice: by DecodeAlias directly, and by ResolveAlias
  // after going through a handle.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(files::DecodeAlias(c.bytes, contents), paramErr);
    AliasHandle alias = HandleOf(c.bytes);
    FSSpec spec{};
    EXPECT_EQ(ResolveAlias(nullptr, alias, &spec, nullptr), paramErr);
    DisposeHandle(reinterpret_cast<Handle>(alias));
  }
  FSSpec spec{};
  EXPECT_EQ(ResolveAlias(nullptr, nullptr, &spec, nullptr), paramErr);
}

}  // namespace
