#include "formats/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/file_system.h"
#include "host/host_files.h"

namespace pagedit {
namespace {

// Enough for a small picture in one read, small enough to be nothing beside a page.
constexpr std::size_t PieceSize = std::size_t{1} << 16;

std::uint64_t Remaining(std::uint64_t size, std::uint64_t position) {
  return size - std::min(position, size);
}

}  // namespace

bool MemorySource::Read(std::span<std::uint8_t> into) {
  if (into.size() > bytes_.size() - position_) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), into.size(), into.begin());
  position_ += into.size();
  return true;
}

bool MemorySource::Skip(std::uint64_t count) {
  if (count > bytes_.size() - position_) return false;
  position_ += static_cast<std::size_t>(count);
  return true;
}

bool CountingSource::Read(std::span<std::uint8_t> into) {
  if (!source_.Read(into)) return false;
  position_ += into.size();
  return true;
}

bool CountingSource::Skip(std::uint64_t count) {
  if (!source_.Skip(count)) return false;
  position_ += count;
  return true;
}

// A small file takes a piece of its own size.
FileSource::FileSource(std::string_view name) : descriptor_(OpenForReading(name)) {
  struct stat status {};
  if (descriptor_ >= 0 && file_system::DescriptorStatus(descriptor_, &status) == 0 &&
      status.st_size > 0)
    size_ = static_cast<std::uint64_t>(status.st_size);
  piece_capacity_ = static_cast<std::size_t>(std::clamp<std::uint64_t>(size_, 1, PieceSize));
  piece_ = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[piece_capacity_]);
}

FileSource::~FileSource() {
  if (descriptor_ >= 0) file_system::Close(descriptor_);
}

// What one read gives, at most count bytes; 0 at the end of the file or on a failed read.
std::size_t FileSource::ReadSome(std::uint8_t* into, std::size_t count) {
  ssize_t got = 0;
  do got = file_system::Read(descriptor_, into, count);
  while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool FileSource::FillPiece() {
  piece_size_ = ReadSome(piece_.get(), piece_capacity_);
  piece_used_ = 0;
  return piece_size_ > 0;
}

// What is wanted beyond the piece in hand, a piece or more of it, is read straight into place.
bool FileSource::Read(std::span<std::uint8_t> into) {
  if (descriptor_ < 0) return false;
  for (std::size_t done = 0; done < into.size();) {
    if (piece_used_ == piece_size_ && into.size() - done >= piece_capacity_) {
      const std::size_t got = ReadSome(into.data() + done, into.size() - done);
      if (got == 0) return false;
      done += got;
      continue;
    }
    if (piece_used_ == piece_size_ && !FillPiece()) return false;
    const std::size_t count = std::min(into.size() - done, piece_size_ - piece_used_);
    std::memcpy(into.data() + done, piece_.get() + piece_used_, count);
    piece_used_ += count;
    done += count;
  }
  position_ += into.size();
  return true;
}

// Within the piece in hand the position just moves; beyond it the file is sought, not read.
bool FileSource::Skip(std::uint64_t count) {
  if (descriptor_ < 0 || count > Remaining(size_, position_)) return false;
  const std::size_t in_hand = piece_size_ - piece_used_;
  if (count <= in_hand) {
    piece_used_ += static_cast<std::size_t>(count);
  } else {
    if (file_system::Seek(descriptor_, static_cast<off_t>(count - in_hand), SEEK_CUR) < 0)
      return false;
    piece_size_ = piece_used_ = 0;
  }
  position_ += count;
  return true;
}

}  // namespace pagedit
