// The host's name of a file named in code page 437: its UTF-8 form, or none for a name no file
// can have.
#include "host/host_file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pc/cp437.h"

namespace pagedit {
namespace {

TEST(HostFileName, NamesNoFileCanHaveGetNone) {
  struct Case {
    std::string Name;
    std::optional<std::string> Host;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
      {std::string("\0", 1), std::nullopt},
      {"WK2.BMP", "WK2.BMP"},
      {"k\x82p.bmp", "k\xC3\xA9p.bmp"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(HostFileName(test.Name), test.Host) << Cp437ToUtf8(test.Name);
}

}  // namespace
}  // namespace pagedit
