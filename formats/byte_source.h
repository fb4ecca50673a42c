// Bytes read piece by piece, from a file or from memory: a reader holds only the piece it
// works on, however large the file, and tests and fuzzers feed it bytes directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace pagedit {

// The unsigned number of up to four bytes in either byte order.
inline std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (const std::uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}
inline std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t index = bytes.size(); index-- > 0;) value = value << 8 | bytes[index];
  return value;
}

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // How many bytes the source holds, from its start.
  virtual std::uint64_t Size() const = 0;
  // Exactly into.size() bytes from the current position, which moves past them; false when the
  // source ends first or a read fails.
  virtual bool Read(std::span<std::uint8_t> into) = 0;
  // Moves the position count bytes on without reading them; false when that passes the end.
  virtual bool Skip(std::uint64_t count) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool Read(std::span<std::uint8_t> into) override;
  bool Skip(std::uint64_t count) override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Another source, with the count of bytes it has moved past: where it stands from its start.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(ByteSource& source) : source_(source) {}
  std::uint64_t Size() const override { return source_.Size(); }
  bool Read(std::span<std::uint8_t> into) override;
  bool Skip(std::uint64_t count) override;
  std::uint64_t Position() const { return position_; }

 private:
  ByteSource& source_;
  std::uint64_t position_ = 0;
};

// A plain file, opened for reading by OpenForReading's rules and closed with the source. It is
// read in pieces of a fixed size (a read of a piece or more goes straight to its place), and
// what is skipped beyond the piece in hand is never read.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::string_view name);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  // False when the file could not be opened: missing, no access, not a plain file.
  bool Opened() const { return descriptor_ >= 0; }
  std::uint64_t Size() const override { return size_; }
  bool Read(std::span<std::uint8_t> into) override;
  bool Skip(std::uint64_t count) override;

 private:
  std::size_t ReadSome(std::uint8_t* into, std::size_t count);
  bool FillPiece();

  int descriptor_ = -1;
  std::uint64_t size_ = 0, position_ = 0;
  std::unique_ptr<std::uint8_t[]> piece_;
  // The piece holds piece_size_ bytes read from the file, of which those from piece_used_ on
  // are not yet taken.
  std::size_t piece_capacity_ = 0, piece_size_ = 0, piece_used_ = 0;
};

}  // namespace pagedit
