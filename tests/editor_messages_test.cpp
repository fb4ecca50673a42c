// The editor's wording of what went wrong, in code page 437: the file messages around a name,
// and one message for each reason the picture reader gives.
#include "editor/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"

namespace pagedit {
namespace {

TEST(EditorMessages, FileMessagesNameTheFile) {
  const std::string name = Utf8ToCp437("képek.vrn");
  EXPECT_EQ(Cp437ToUtf8(MissingFileMessage(name)), "A(z) képek.vrn nevû fájl nem létezik!");
  EXPECT_EQ(Cp437ToUtf8(DamagedFileMessage(name)), "A(z) képek.vrn nevû fájl sérült!");
  EXPECT_EQ(Cp437ToUtf8(NotWrittenFileMessage(name)), "A(z) képek.vrn nevû fájl nem írható!");
  EXPECT_EQ(Cp437ToUtf8(std::string(NoMouseMessage())), "Egér nem müködik");
}

TEST(EditorMessages, EachPictureRefusalHasItsMessage) {
  struct Case {
    BmpRefusal Refusal;
    const char* Message;
  };
  const Case cases[] = {
      {{BmpFault::NotWindowsBitmap}, "Nem Windows bitkép állomány!"},
      {{BmpFault::Compressed}, "Nem tud megjeleníteni tömörített állományt!"},
      {{BmpFault::NotFourBit, 1},
       "1 bites színeket tartalmazó bitkép megjelenítésére nem alkalmas!"},
      {{BmpFault::NotFourBit, 24},
       "24 bites színeket tartalmazó bitkép megjelenítésére nem alkalmas!"},
      {{BmpFault::Truncated}, "Csonka bitkép állomány!"},
      {{BmpFault::BadSize}, "Hibás méretû bitkép állomány!"},
      {{BmpFault::TooFewColours}, "Ez a mód nem támogatja a 4 bites színek használatát!"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(Cp437ToUtf8(PictureRefusalMessage(test.Refusal)), test.Message);
}

}  // namespace
}  // namespace pagedit
