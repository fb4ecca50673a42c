// Code page 437 and Unicode. Codes 1..31 and 127 translate to the symbols the screen shows for
// them, because the editor draws every byte as a glyph; incoming control characters still land
// on their own byte values, so a tab or a newline in a file name or a report survives the trip.
#include "pc/cp437.h"

#include <algorithm>
#include <array>

namespace pagedit {
namespace {

constexpr std::array<char32_t, 256> UnicodeOfCode = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct NearestCharacter {
  char32_t missing;
  char32_t nearest;
};

// Characters the code page lacks, each with the closest one it has: an accented letter loses its
// accent, except Hungarian ő ű, which keep a mark over the letter so the word still reads right.
constexpr NearestCharacter NearestCharacters[] = {
    {U'ő', U'ô'},
    {U'Ő', U'Ö'},
    {U'ű', U'û'},
    {U'Ű', U'Ü'},
    // Latin-1 letters outside the code page.
    {U'À', U'A'},
    {U'Á', U'A'},
    {U'Â', U'A'},
    {U'Ã', U'A'},
    {U'È', U'E'},
    {U'Ê', U'E'},
    {U'Ë', U'E'},
    {U'Ì', U'I'},
    {U'Í', U'I'},
    {U'Î', U'I'},
    {U'Ï', U'I'},
    {U'Ð', U'D'},
    {U'Ò', U'O'},
    {U'Ó', U'O'},
    {U'Ô', U'O'},
    {U'Õ', U'O'},
    {U'Ø', U'O'},
    {U'Ù', U'U'},
    {U'Ú', U'U'},
    {U'Û', U'U'},
    {U'Ý', U'Y'},
    {U'ã', U'a'},
    {U'ð', U'd'},
    {U'õ', U'o'},
    {U'ø', U'o'},
    {U'ý', U'y'},
    // Latin Extended-A.
    {U'Ā', U'A'},
    {U'ā', U'a'},
    {U'Ă', U'A'},
    {U'ă', U'a'},
    {U'Ą', U'A'},
    {U'ą', U'a'},
    {U'Ć', U'C'},
    {U'ć', U'c'},
    {U'Ĉ', U'C'},
    {U'ĉ', U'c'},
    {U'Ċ', U'C'},
    {U'ċ', U'c'},
    {U'Č', U'C'},
    {U'č', U'c'},
    {U'Ď', U'D'},
    {U'ď', U'd'},
    {U'Đ', U'D'},
    {U'đ', U'd'},
    {U'Ē', U'E'},
    {U'ē', U'e'},
    {U'Ĕ', U'E'},
    {U'ĕ', U'e'},
    {U'Ė', U'E'},
    {U'ė', U'e'},
    {U'Ę', U'E'},
    {U'ę', U'e'},
    {U'Ě', U'E'},
    {U'ě', U'e'},
    {U'Ĝ', U'G'},
    {U'ĝ', U'g'},
    {U'Ğ', U'G'},
    {U'ğ', U'g'},
    {U'Ġ', U'G'},
    {U'ġ', U'g'},
    {U'Ģ', U'G'},
    {U'ģ', U'g'},
    {U'Ĥ', U'H'},
    {U'ĥ', U'h'},
    {U'Ħ', U'H'},
    {U'ħ', U'h'},
    {U'Ĩ', U'I'},
    {U'ĩ', U'i'},
    {U'Ī', U'I'},
    {U'ī', U'i'},
    {U'Ĭ', U'I'},
    {U'ĭ', U'i'},
    {U'Į', U'I'},
    {U'į', U'i'},
    {U'İ', U'I'},
    {U'ı', U'i'},
    {U'Ĵ', U'J'},
    {U'ĵ', U'j'},
    {U'Ķ', U'K'},
    {U'ķ', U'k'},
    {U'ĸ', U'k'},
    {U'Ĺ', U'L'},
    {U'ĺ', U'l'},
    {U'Ļ', U'L'},
    {U'ļ', U'l'},
    {U'Ľ', U'L'},
    {U'ľ', U'l'},
    {U'Ŀ', U'L'},
    {U'ŀ', U'l'},
    {U'Ł', U'L'},
    {U'ł', U'l'},
    {U'Ń', U'N'},
    {U'ń', U'n'},
    {U'Ņ', U'N'},
    {U'ņ', U'n'},
    {U'Ň', U'N'},
    {U'ň', U'n'},
    {U'ŉ', U'n'},
    {U'Ŋ', U'N'},
    {U'ŋ', U'n'},
    {U'Ō', U'O'},
    {U'ō', U'o'},
    {U'Ŏ', U'O'},
    {U'ŏ', U'o'},
    {U'Ŕ', U'R'},
    {U'ŕ', U'r'},
    {U'Ŗ', U'R'},
    {U'ŗ', U'r'},
    {U'Ř', U'R'},
    {U'ř', U'r'},
    {U'Ś', U'S'},
    {U'ś', U's'},
    {U'Ŝ', U'S'},
    {U'ŝ', U's'},
    {U'Ş', U'S'},
    {U'ş', U's'},
    {U'Š', U'S'},
    {U'š', U's'},
    {U'Ţ', U'T'},
    {U'ţ', U't'},
    {U'Ť', U'T'},
    {U'ť', U't'},
    {U'Ŧ', U'T'},
    {U'ŧ', U't'},
    {U'Ũ', U'U'},
    {U'ũ', U'u'},
    {U'Ū', U'U'},
    {U'ū', U'u'},
    {U'Ŭ', U'U'},
    {U'ŭ', U'u'},
    {U'Ů', U'U'},
    {U'ů', U'u'},
    {U'Ų', U'U'},
    {U'ų', U'u'},
    {U'Ŵ', U'W'},
    {U'ŵ', U'w'},
    {U'Ŷ', U'Y'},
    {U'ŷ', U'y'},
    {U'Ÿ', U'Y'},
    {U'Ź', U'Z'},
    {U'ź', U'z'},
    {U'Ż', U'Z'},
    {U'ż', U'z'},
    {U'Ž', U'Z'},
    {U'ž', U'z'},
    {U'ſ', U's'},
    // Greek beta, Greek mu and the ohm sign, which the code page has under look-alike names
    // (written as code points because they cannot be told apart on screen).
    {U'\u03B2', U'\u00DF'},
    {U'\u03BC', U'\u00B5'},
    {U'\u2126', U'\u03A9'},
    // Typographic punctuation that pasted text brings along.
    {U'‘', U'\''},
    {U'’', U'\''},
    {U'‚', U'\''},
    {U'“', U'"'},
    {U'”', U'"'},
    {U'„', U'"'},
    {U'‹', U'<'},
    {U'›', U'>'},
    {U'‐', U'-'},
    {U'‒', U'-'},
    {U'–', U'-'},
    {U'—', U'-'},
    {U'−', U'-'},
    {U'¦', U'|'},
};

std::optional<std::uint8_t> ExactCode(char32_t character) {
  // Below 128 every character is its own byte, the control characters included.
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  const auto* found = std::find(UnicodeOfCode.begin(), UnicodeOfCode.end(), character);
  if (found == UnicodeOfCode.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - UnicodeOfCode.begin());
}

void AppendUtf8(std::string& utf8, char32_t character) {
  auto append = [&utf8](unsigned value) { utf8.push_back(static_cast<char>(value)); };
  const auto value = static_cast<unsigned>(character);
  if (value < 0x80) {
    append(value);
  } else if (value < 0x800) {
    append(0xC0 | (value >> 6));
    append(0x80 | (value & 0x3F));
  } else {
    // The code page reaches no further than the Basic Multilingual Plane.
    append(0xE0 | (value >> 12));
    append(0x80 | ((value >> 6) & 0x3F));
    append(0x80 | (value & 0x3F));
  }
}

}  // namespace

std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(utf8[position++]);
  if (lead < 0x80) return lead;

  std::size_t length = 0;
  unsigned lowest_second = 0x80;
  unsigned highest_second = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lowest_second = 0xA0;   // shorter encodings of the same characters
    if (lead == 0xED) highest_second = 0x9F;  // surrogate halves
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lowest_second = 0x90;
    if (lead == 0xF4) highest_second = 0x8F;  // beyond U+10FFFF
  } else {
    return std::nullopt;
  }

  char32_t character = lead & (0x7F >> length);
  for (std::size_t index = 1; index < length; ++index) {
    if (position >= utf8.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(utf8[position]);
    const unsigned lowest = index == 1 ? lowest_second : 0x80;
    const unsigned highest = index == 1 ? highest_second : 0xBF;
    if (next < lowest || next > highest) return std::nullopt;
    character = (character << 6) | (next & 0x3Fu);
    ++position;
  }
  return character;
}

namespace {

// Every character converted by `code_of`, or nothing when one is malformed or has no code.
std::optional<std::string> ConvertWhole(std::string_view utf8,
                                        std::optional<std::uint8_t> (*code_of)(char32_t)) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t position = 0; position < utf8.size();) {
    const auto character = DecodeUtf8(utf8, position);
    const auto code = character ? code_of(*character) : std::nullopt;
    if (!code) return std::nullopt;
    bytes.push_back(static_cast<char>(*code));
  }
  return bytes;
}

// Every character by its nearest code; one without a code, or a malformed sequence, becomes
// `missing`, or nothing without it.
std::string ConvertEach(std::string_view utf8, std::optional<char> missing) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t position = 0; position < utf8.size();) {
    const auto character = DecodeUtf8(utf8, position);
    const auto code = character ? UnicodeToCp437(*character) : std::nullopt;
    if (code)
      bytes.push_back(static_cast<char>(*code));
    else if (missing)
      bytes.push_back(*missing);
  }
  return bytes;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return UnicodeOfCode[code]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  if (auto code = ExactCode(character)) return code;
  // std::find, not std::ranges::find: the browser build's standard library has no ranges.
  const auto* found = std::find_if(
      std::begin(NearestCharacters), std::end(NearestCharacters),
      [character](const NearestCharacter& entry) { return entry.missing == character; });
  if (found == std::end(NearestCharacters)) return std::nullopt;
  return ExactCode(found->nearest);
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (char byte : bytes) AppendUtf8(utf8, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  return utf8;
}

std::string Utf8ToCp437(std::string_view utf8) { return ConvertEach(utf8, std::nullopt); }

std::string Utf8ToCp437Shown(std::string_view utf8) { return ConvertEach(utf8, '?'); }

std::optional<std::string> Utf8ToCp437Completely(std::string_view utf8) {
  return ConvertWhole(utf8, UnicodeToCp437);
}

}  // namespace pagedit
