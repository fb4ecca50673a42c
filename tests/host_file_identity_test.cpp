// What the editor knows of a page's file: the same while the system gives the identity it had
// (one stat, nothing read), the same again when only the identity moved, and changed or missing
// when another program wrote, replaced or removed it.
#include "host/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "documents_files.h"
#include "host/file_system.h"

namespace pagedit {
namespace {

namespace fs = std::filesystem;

const Bytes Page = {0, 0, 14, 0, 44, 1, 200, 0, 200, 0}, Other = {0, 0, 4, 0, 44, 1, 250, 0};

// Writes bytes under a new inode, as an atomic save by another program does.
void Replace(const Bytes& bytes) {
  WriteFileBytes("page.vrn.new", bytes);
  fs::rename("page.vrn.new", "page.vrn");
}

TEST(KnownFile, TellsChangesAndReadsNothingWhileTheIdentityHolds) {
  const struct {
    const char* Name;
    std::function<void()> Act;
    KnownFileState State;
  } cases[] = {
      {"left alone", [] {}, KnownFileState::Same},
      {"the same bytes under a new identity", [] { Replace(Page); }, KnownFileState::Same},
      {"written over in place", [] { WriteFileBytes("page.vrn", Other); }, KnownFileState::Changed},
      {"replaced", [] { Replace(Other); }, KnownFileState::Changed},
      {"removed", [] { fs::remove("page.vrn"); }, KnownFileState::Missing},
      {"a folder in its place",
       [] {
         fs::remove("page.vrn");
         fs::create_directory("page.vrn");
       },
       KnownFileState::Missing},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(change.Name);
    ScratchDirectory folder;
    WriteFileBytes("page.vrn", Page);
    KnownFile known = KnowFile("page.vrn");
    ASSERT_TRUE(known.Identity && known.Fingerprint);
    change.Act();
    EXPECT_EQ(CheckKnownFile(known), change.State);
    if (change.State != KnownFileState::Same) continue;
    // Known anew: the next look is one stat.
    file_system::PlanFailure(1000, EIO);
    EXPECT_EQ(CheckKnownFile(known), KnownFileState::Same);
    EXPECT_EQ(file_system::EndPlan().Calls, 1);
  }
}

// A page whose file was not there yet, and one known without its bytes (a save's): a file that
// comes, or an identity that moves, is a change, since nothing tells it holds what was known.
TEST(KnownFile, WhatWasNotKnownIsAChangeOnceItMoves) {
  ScratchDirectory folder;
  KnownFile none = KnowFile("page.vrn");
  EXPECT_FALSE(none.Identity);
  EXPECT_EQ(CheckKnownFile(none), KnownFileState::Same);
  WriteFileBytes("page.vrn", Page);
  EXPECT_EQ(CheckKnownFile(none), KnownFileState::Changed);
  KnownFile saved{"page.vrn", IdentityOf("page.vrn"), std::nullopt};
  EXPECT_EQ(CheckKnownFile(saved), KnownFileState::Same);
  Replace(Page);
  EXPECT_EQ(CheckKnownFile(saved), KnownFileState::Changed);
}

}  // namespace
}  // namespace pagedit
