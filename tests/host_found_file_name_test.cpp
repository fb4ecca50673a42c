// Names looked up as DOS looks them up: in any case of their ASCII letters, the file itself
// first, and only one file of a folder that holds several variants of the name.
#include "host/found_file_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "documents_files.h"

namespace pagedit {
namespace {

TEST(FoundFileName, FindsTheOneFileOfTheNameInAnyCase) {
  ScratchDirectory folder;
  for (const char* name :
       {"LETTER.VRN", "kep.bmp", "Twice.vrn", "TWICE.VRN", "both.vrn", "BOTH.VRN", "\xc3\x89J.VRN"})
    WriteFileBytes(name, {1});
  std::filesystem::create_directory("Pages");
  WriteFileBytes("Pages/OLD.RPG", {1});
  std::filesystem::create_directory("MAPPA.VRN");
  struct Case {
    std::string Asked, Found;
  } const cases[] = {
      {"letter.vrn", "LETTER.VRN"},
      {"Letter.Vrn", "LETTER.VRN"},
      {"LETTER.VRN", "LETTER.VRN"},
      {"KEP.BMP", "kep.bmp"},
      {"Pages/old.rpg", "Pages/OLD.RPG"},
      // The file of the very name wins over its variants; of several variants none is taken,
      // so that SAVE VRN writes the name asked for and LOAD VRN then finds it.
      {"both.vrn", "both.vrn"},
      {"twice.vrn", "twice.vrn"},
      // Letters outside ASCII keep their case, as DOS's own table for them is not known here.
      {"\xc3\xa9j.vrn", "\xc3\xa9j.vrn"},
      {"\xc3\x89j.vrn", "\xc3\x89J.VRN"},
      // A folder is found like a file: what opens it decides.
      {"mappa.vrn", "MAPPA.VRN"},
      {"nincs.vrn", "nincs.vrn"},
      {"pages/old.rpg", "pages/old.rpg"},  // only the file's own name, not its folders
      {"missing/LETTER.VRN", "missing/LETTER.VRN"},
      {"", ""},
      {".", "."},
  };
  for (const Case& test : cases) EXPECT_EQ(FoundFileName(test.Asked), test.Found) << test.Asked;
}

}  // namespace
}  // namespace pagedit
