// The soak's judgement of a folder after a session: it must see every way a session can spoil
// the user's files, and pass a folder that holds only untouched files and complete saves.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "formats/screen_file.h"
#include "pc/surface.h"
#include "tests/soak/folder_check.h"

namespace pagedit::soak {
namespace {

namespace fs = std::filesystem;

class SoakFolderCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test in a folder of its own: ctest runs them side by side.
    root_ = fs::path(testing::TempDir()) /
            (std::string("soak_folder_check_") +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "files");
    fs::create_directories(root_ / "scratch");
    Surface screen;
    screen.setbkcolor(7);
    screen.setfillstyle(SOLID_FILL, 4);
    screen.bar(100, 100, 200, 150);
    ASSERT_TRUE(SaveScreen(screen, (root_ / "scratch" / "page.vrn").string()));
    std::ifstream saved(root_ / "scratch" / "page.vrn", std::ios::binary);
    page_.assign(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>());
    Write("kept.bmp", "BM damaged");
    Write("old.vrn", "xy");
    before_ = TakeSnapshot(root_ / "files");
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / "files" / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> Faults() {
    return FolderFaults(before_, root_ / "files", root_ / "scratch");
  }

  fs::path root_;
  std::string page_;
  FolderSnapshot before_;
};

TEST_F(SoakFolderCheck, UntouchedFilesAndCompleteSavesPass) {
  EXPECT_TRUE(Faults().empty());
  Write("old.vrn", page_);
  Write("new name.vrn", page_);
  Write("LEVEL.VRN", page_);
  EXPECT_TRUE(Faults().empty());
}

TEST_F(SoakFolderCheck, SeesEverySpoiledFile) {
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { Write("old.vrn", page_.substr(0, page_.size() - 8)); },
       "'old.vrn' is changed and not a complete save"},
      {[&] { Write("new.vrn", page_ + "ab"); }, "'new.vrn' is new and not a complete save"},
      {[&] { Write("kept.bmp", page_); }, "'kept.bmp' is changed and not a complete save"},
      {[&] { Write(".pagedit-Ab12Cd", page_); }, "the temporary file '.pagedit-Ab12Cd' is left"},
      {[&] { fs::remove(root_ / "files" / "kept.bmp"); }, "'kept.bmp' is gone"},
  };
  for (const auto& [spoil, fault] : cases) {
    SetUp();
    spoil();
    const auto faults = Faults();
    ASSERT_EQ(faults.size(), 1u) << fault;
    EXPECT_EQ(faults[0].rfind(fault, 0), 0u) << faults[0];
  }
}

}  // namespace
}  // namespace pagedit::soak
