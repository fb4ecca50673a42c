// Any bytes as the start of a long screen file: the records the input holds, repeated into a
// file of one to four pieces of the loader's reading, which may lose its end part way as a file
// cut while it is read does. So small inputs reach what only files over 256 KB do: the reading
// in pieces, the colour carried from one piece to the next, and the page put back after a
// failure, which must leave it exactly as it was.
//   bytes 0-1   the background number
//   bytes 2-3   how many records: 32704 and up to 98304 more
//   bytes 4-7   where the file's bytes end: bit 0 clear, at its full length; set, at the
//               offset in the other bits, taken within the file
//   the rest    the records, repeated; none gives records of zeros
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "formats/screen_file.h"

namespace {

constexpr std::size_t SettingsSize = 8, RecordSize = 8;
constexpr std::uint64_t FewestRecords = 32704;  // a little under one piece

std::uint32_t Little(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int index = count - 1; index >= 0; --index) value = value << 8 | bytes[index];
  return value;
}

class RepeatedRecords final : public pagedit::ByteSource {
 public:
  RepeatedRecords(std::span<const std::uint8_t> settings, std::span<const std::uint8_t> records)
      : background_{settings[0], settings[1]},
        records_(records.first(records.size() / RecordSize * RecordSize)),
        size_(2 + RecordSize * (FewestRecords + Little(settings.data() + 2, 2) % 98305)) {
    const std::uint32_t end = Little(settings.data() + 4, 4);
    end_ = end & 1 ? (end >> 1) % size_ : size_;
  }
  std::uint64_t Size() const override { return size_; }
  // The records' bytes are copied a whole repetition at a time: a long file is read fast.
  bool Read(std::span<std::uint8_t> into) override {
    if (position_ + into.size() > end_) return false;
    while (!into.empty()) {
      const std::size_t count = CopyAt(position_, into);
      position_ += count;
      into = into.subspan(count);
    }
    return true;
  }
  bool Skip(std::uint64_t count) override {
    if (position_ + count > end_) return false;
    position_ += count;
    return true;
  }

 private:
  // Copies bytes from offset on, as many as lie in one stretch; how many.
  std::size_t CopyAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    if (offset < 2) {
      into[0] = background_[offset];
      return 1;
    }
    if (records_.empty()) {
      std::memset(into.data(), 0, into.size());
      return into.size();
    }
    const auto start = static_cast<std::size_t>((offset - 2) % records_.size());
    const std::size_t count = std::min(into.size(), records_.size() - start);
    std::memcpy(into.data(), records_.data() + start, count);
    return count;
  }

  std::uint8_t background_[2];
  std::span<const std::uint8_t> records_;
  std::uint64_t size_, end_ = 0, position_ = 0;
};

bool SamePage(const pagedit::Surface& one, const pagedit::Surface& other) {
  if (one.getbkcolor() != other.getbkcolor()) return false;
  for (int y = 0; y < pagedit::ScreenHeight; ++y)
    if (std::memcmp(one.Row(y), other.Row(y), pagedit::ScreenWidth) != 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < SettingsSize) return 0;
  static pagedit::Surface screen;
  screen.initgraph();
  screen.setfillstyle(pagedit::SOLID_FILL, 5);
  screen.bar(100, 100, 300, 200);  // a page to lose
  const pagedit::Surface before = screen;
  const std::span<const std::uint8_t> input(data, size);
  RepeatedRecords source(input.first(SettingsSize), input.subspan(SettingsSize));
  if (!pagedit::LoadScreen(screen, source) && !SamePage(screen, before)) std::abort();
  return 0;
}
