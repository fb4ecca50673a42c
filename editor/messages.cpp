#include "editor/messages.h"

namespace pagedit {
namespace {

// A literal is split where a hex escape would swallow the next letter.
constexpr std::string_view FileMessageStart = "A(z) ";
constexpr std::string_view MissingFileEnd = " nev\x96 f\xA0jl nem l\x82tezik!";
constexpr std::string_view DamagedFileEnd = " nev\x96 f\xA0jl s\x82r\x81lt!";
constexpr std::string_view NotWrittenFileEnd = " nev\x96 f\xA0jl nem \xA1rhat\xA2!";

constexpr std::string_view NotWindowsBitmap = "Nem Windows bitk\x82p \xA0llom\xA0ny!";
constexpr std::string_view CompressedBitmap =
    "Nem tud megjelen\xA1teni t\x94m\x94r\xA1tett \xA0llom\xA0nyt!";
// After the number of bits per pixel.
constexpr std::string_view DepthNotShown =
    " bites sz\xA1neket tartalmaz\xA2 bitk\x82p megjelen\xA1t\x82s\x82re nem alkalmas!";
constexpr std::string_view TooFewColours =
    "Ez a m\xA2"
    "d nem t\xA0mogatja a 4 bites sz\xA1nek haszn\xA0lat\xA0t!";
constexpr std::string_view TruncatedBitmap = "Csonka bitk\x82p \xA0llom\xA0ny!";
constexpr std::string_view BadSizeBitmap = "Hib\xA0s m\x82ret\x96 bitk\x82p \xA0llom\xA0ny!";

// A decoded picture of more pixels, or a longer side, than one may have (LargestDecodedPicture,
// 4096 x 4096; LongestDecodedSide).
constexpr std::string_view TooLargePicture =
    "T\xA3l nagy k\x82p: legfeljebb 16 milli\xA2 k\x82ppont, oldalank\x82nt 16384!";

constexpr std::string_view NoMouse =
    "Eg\x82r nem m\x81k\x94"
    "dik";

// Another program wrote, replaced or removed the file the page was held to.
// Without the name, which the window's title shows, so that the strip holds it whole.
constexpr std::string_view ChangedOnDisk =
    "A f\xA0jlt k\x94zben m\xA0s megv\xA0ltoztatta; m\x82g egy SAVE VRN fel\x81l\xA1rja!";
constexpr std::string_view ChangedUnderneathEnd = " f\xA0jlt k\x94zben m\xA0s megv\xA0ltoztatta!";
constexpr std::string_view GoneUnderneathEnd = " f\xA0jl k\x94zben elt\x96nt!";
// The double acute letters are not in the code page: the message writes them as the page's own
// messages do, with the circumflex.
constexpr std::string_view InexactNameEnd = " neve nem g\x82pelhet\x93 be pontosan!";
constexpr std::string_view PageKept =
    "Az el nem mentett lap megmaradt: pagedit --recover megnyitja!";

// The form of every message about a named file.
std::string FileMessage(std::string_view name, std::string_view end) {
  return std::string(FileMessageStart) + std::string(name) + std::string(end);
}

}  // namespace

std::string MissingFileMessage(std::string_view name) { return FileMessage(name, MissingFileEnd); }
std::string DamagedFileMessage(std::string_view name) { return FileMessage(name, DamagedFileEnd); }
std::string NotWrittenFileMessage(std::string_view name) {
  return FileMessage(name, NotWrittenFileEnd);
}

std::string_view ChangedOnDiskMessage() { return ChangedOnDisk; }
std::string ChangedUnderneathMessage(std::string_view name, bool gone) {
  return FileMessage(name, gone ? GoneUnderneathEnd : ChangedUnderneathEnd);
}
std::string InexactNameMessage(std::string_view name) { return FileMessage(name, InexactNameEnd); }
std::string_view PageKeptMessage() { return PageKept; }

std::string PictureRefusalMessage(const BmpRefusal& refusal) {
  switch (refusal.Fault) {
    case BmpFault::NotWindowsBitmap: return std::string(NotWindowsBitmap);
    case BmpFault::Compressed: return std::string(CompressedBitmap);
    case BmpFault::NotFourBit: return std::to_string(refusal.BitCount) + std::string(DepthNotShown);
    case BmpFault::Truncated: return std::string(TruncatedBitmap);
    case BmpFault::BadSize: return std::string(BadSizeBitmap);
    case BmpFault::TooFewColours: return std::string(TooFewColours);
  }
  return std::string(NotWindowsBitmap);
}

std::string_view NoMouseMessage() { return NoMouse; }

std::string_view TooLargePictureMessage() { return TooLargePicture; }

}  // namespace pagedit
