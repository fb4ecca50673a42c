#include "tests/soak/odd_files.h"

#include <cstdint>
#include <fstream>

#include "formats/screen_file.h"
#include "pc/surface.h"

namespace pagedit::soak {
namespace {

using Bytes = std::string;

enum class FileKind { Missing, Sound, CutOff, Damaged, Empty, Folder };

void PutNumber(Bytes& bytes, std::int64_t value, int size) {
  for (int index = 0; index < size; ++index)
    bytes.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
}

void SetNumber(Bytes& bytes, std::size_t offset, std::int64_t value, int size) {
  for (int index = 0; index < size; ++index)
    bytes[offset + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
}

// Records inside the screen, or (wild) any 16-bit numbers at all.
Bytes Page(SoakRandom& random, bool wild) {
  Bytes bytes;
  PutNumber(bytes, random.Between(0, 15), 2);
  // Now and then no record at all: a page that only sets the background number.
  const int records = random.OneIn(20) ? 100'000 : random.OneIn(8) ? 0 : random.Between(0, 600);
  for (int record = 0; record < records; ++record) {
    const int limits[4] = {15, 639, 479, 639};
    for (int limit : limits)
      PutNumber(bytes, wild ? random.Between(-32768, 32767) : random.Between(0, limit), 2);
  }
  return bytes;
}

// An uncompressed 4-bit picture of up to 90 x 90 pixels; a height below 1 draws no row.
Bytes Picture(SoakRandom& random) {
  const int width = random.Between(1, 90), height = random.Between(-4, 90);
  const int row_size = (width * 4 + 31) / 32 * 4;
  const int pixel_bytes = row_size * std::max(height, 0);
  Bytes bytes = "BM";
  PutNumber(bytes, 118 + pixel_bytes, 4);
  PutNumber(bytes, 0, 4);
  PutNumber(bytes, 118, 4);
  for (std::int64_t field : {40, width, height}) PutNumber(bytes, field, 4);
  PutNumber(bytes, 1, 2);
  PutNumber(bytes, 4, 2);
  for (std::int64_t field : {0, pixel_bytes, 0, 0, 0, 0}) PutNumber(bytes, field, 4);
  const int transparent = random.Between(0, 16);  // 16: no entry is all zero
  for (int entry = 0; entry < 16; ++entry)
    PutNumber(bytes,
              entry == transparent ? 0 : static_cast<std::int64_t>(random.Next() % 0xFFFFFF) + 1,
              4);
  for (int index = 0; index < pixel_bytes; ++index)
    bytes.push_back(static_cast<char>(random.Between(0, 255)));
  return bytes;
}

// One header field made wrong, as damaged and foreign files have them.
Bytes DamagedPicture(SoakRandom& random) {
  Bytes bytes = Picture(random);
  const std::vector<std::int64_t> sizes = {0, -1, -0x80000000LL, 0x7FFFFFFF, 1 << 16, 1 << 20};
  switch (random.Between(0, 7)) {
    case 0: bytes[1] = 'X'; break;
    case 1: SetNumber(bytes, 6, 1, 2); break;                      // reserved
    case 2: SetNumber(bytes, 26, 2, 2); break;                     // planes
    case 3: SetNumber(bytes, 30, random.Between(1, 3), 4); break;  // compression
    case 4:
      SetNumber(bytes, 28, random.Pick<std::int64_t>({0, 1, 2, 8, 16, 24, 32}), 2);
      break;                                                     // bits
    case 5: SetNumber(bytes, 18, random.Pick(sizes), 4); break;  // width
    case 6: SetNumber(bytes, 22, random.Pick(sizes), 4); break;  // height
    default:
      SetNumber(bytes, 10, static_cast<std::int64_t>(random.Next() & 0xFFFFFFFF), 4);
      break;  // offset
  }
  return bytes;
}

Bytes CutOff(Bytes bytes, SoakRandom& random) {
  bytes.resize(static_cast<std::size_t>(random.Between(0, static_cast<int>(bytes.size()) - 1)));
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void WriteOdd(const std::filesystem::path& path, FileKind kind, SoakRandom& random, bool picture) {
  const auto sound = [&] { return picture ? Picture(random) : Page(random, false); };
  switch (kind) {
    case FileKind::Missing: break;
    case FileKind::Sound: WriteFile(path, sound()); break;
    case FileKind::CutOff: WriteFile(path, CutOff(sound(), random)); break;
    case FileKind::Damaged:
      WriteFile(path, picture ? DamagedPicture(random) : Page(random, true));
      break;
    case FileKind::Empty: WriteFile(path, ""); break;
    case FileKind::Folder: std::filesystem::create_directory(path); break;
  }
}

FileKind AnyKind(SoakRandom& random) { return static_cast<FileKind>(random.Between(0, 5)); }

}  // namespace

void WriteSavedPage(const std::filesystem::path& path, SoakRandom& random) {
  Surface page;
  page.setbkcolor(random.Between(0, 15));
  for (int band = random.Between(1, 12); band > 0; --band) {
    const int x = random.Between(0, 639), y = random.Between(0, 479);
    page.setfillstyle(SOLID_FILL, random.Between(0, 15));
    page.bar(x, y, std::min(639, x + random.Between(0, 300)),
             std::min(479, y + random.Between(0, 200)));
  }
  SaveScreen(page, path.string());
}

const std::vector<std::string>& SessionNames() {
  static const std::vector<std::string> names = {"vrn", "mok", "", "kep", "oldal 2"};
  return names;
}

std::string InCapitals(std::string name) {
  for (char& letter : name)
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return name;
}

// The twin comes from a stream of its own, so that every seed keeps the rest of its folder.
void WriteOddFiles(const std::filesystem::path& folder, SoakRandom& random) {
  SoakRandom twins(SoakRandom(random).Next() ^ 0x7A1135);
  for (const std::string& name : SessionNames()) {
    WriteOdd(folder / (name + ".vrn"), AnyKind(random), random, false);
    WriteOdd(folder / (name + ".rpg"), AnyKind(random), random, false);
    WriteOdd(folder / (name + ".bmp"), AnyKind(random), random, true);
  }
  // Mostly the pointer picture beside the program; now and then one of the user's own.
  if (random.OneIn(4)) WriteOdd(folder / "wk2.bmp", AnyKind(random), random, true);
  const std::string twin = twins.Pick(SessionNames());
  if (!twin.empty() && twins.OneIn(3))
    WriteOdd(folder / (InCapitals(twin) + ".VRN"), AnyKind(twins), twins, false);
}

std::string WritePageToOpen(const std::filesystem::path& folder, SoakRandom& random) {
  if (random.OneIn(2)) return "";
  switch (random.Between(0, 7)) {
    // A name NAME: can hold that no other file of the folder has.
    case 0:
    case 1: {
      const std::string name = random.Pick<std::string>({"levél.vrn", "levél.rpg"});
      WriteSavedPage(folder / name, random);
      return name;
    }
    case 2: return random.Pick<std::string>({"nincs.vrn", "új lap.rpg", "VRN.VRN"});
    // A picture is no page: it starts as a damaged one. A name in capitals opens the folder's
    // file of that name in small letters, as DOS finds it.
    default:
      return random.Pick(SessionNames()) +
             random.Pick<std::string>({".vrn", ".rpg", ".vrn", ".rpg", ".bmp", ".VRN"});
  }
}

}  // namespace pagedit::soak
