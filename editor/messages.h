// Every message the editor shows the user, defined once: Hungarian, as on the page it
// re-creates, in code page 437 bytes. The file layers and the codecs report what went wrong as
// values; their wording is decided here. Names are code page 437 bytes, as the message shows them.
#pragma once

#include <string>
#include <string_view>

#include "formats/bmp_reader.h"

namespace pagedit {

// "A(z) NAME.bmp nevû fájl nem létezik!": a file that cannot be opened.
std::string MissingFileMessage(std::string_view name);
// "A(z) NAME.vrn nevû fájl sérült!": a file that is not a screen file.
std::string DamagedFileMessage(std::string_view name);
// "A(z) NAME.vrn nevû fájl nem írható!": a save that failed.
std::string NotWrittenFileMessage(std::string_view name);
// "A fájlt közben más megváltoztatta; még egy SAVE VRN felülírja!": a SAVE VRN refused over a
// file another program wrote since the page was loaded or saved.
std::string_view ChangedOnDiskMessage();
// "A(z) NAME.vrn fájlt közben más megváltoztatta!" or "A(z) NAME.vrn fájl közben eltûnt!": the
// file no longer holds the page, which is modified from now on.
std::string ChangedUnderneathMessage(std::string_view name, bool gone);
// "A(z) NAME.vrn neve nem gépelhetô be pontosan!": NAME: holds the nearest name it can type, and
// SAVE VRN still writes the file the page was opened from.
std::string InexactNameMessage(std::string_view name);
// "Az el nem mentett lap megmaradt: pagedit --recover megnyitja!": the unsaved page that NEW, a
// load or a drop cleared was kept.
std::string_view PageKeptMessage();
// Why a picture is refused or its drawing stopped, with the bits per pixel where they matter.
std::string PictureRefusalMessage(const BmpRefusal& refusal);
// "Egér nem müködik": no mouse driver at start-up.
std::string_view NoMouseMessage();
// "Túl nagy kép: legfeljebb 16 millió képpont!": a picture too large to decode.
std::string_view TooLargePictureMessage();

}  // namespace pagedit
