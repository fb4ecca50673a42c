// Pictures that a decoder of the host reads (PNG, JPEG, GIF and the BMPs the 16-colour reader
// does not take), handed to the core as rows of 8-bit RGBA and drawn in the screen's own 16
// colours. The decoder lives with the host; the checks before it and the drawing after it are
// the same for every host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/exif_orientation.h"
#include "formats/picture_header.h"
#include "pc/surface.h"

namespace pagedit {

// A decoder holds a picture whole, four bytes a pixel at most: past this many pixels (4096 x
// 4096, 64 MB of RGBA) a picture is refused before it is decoded.
constexpr std::uint64_t LargestDecodedPicture = std::uint64_t{4096} * 4096;
// The mapping onto the screen's colours keeps some rows of the picture's width, so a picture of
// few rows and a width of millions would take what a row of pixels cannot justify.
constexpr std::uint64_t LongestDecodedSide = 16384;

// Whether a picture of these sides may be decoded and mapped: not empty and within both bounds.
bool DecodedPictureFits(std::int64_t width, std::int64_t height);

// A decoded picture's rows, read top row first, each once.
class PictureRows {
 public:
  virtual ~PictureRows() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The next row as Width() pixels of red, green, blue and alpha bytes; false when it cannot be
  // had.
  virtual bool ReadRow(std::span<std::uint8_t> rgba) = 0;
};

// A decoded picture held whole, as its file stores it, whose rows and columns can be read in
// any order, each as pixels of red, green, blue and alpha bytes; false when one cannot be had.
class StoredPicture {
 public:
  virtual ~StoredPicture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Width() pixels, left to right.
  virtual bool ReadStoredRow(int row, std::span<std::uint8_t> rgba) = 0;
  // Height() pixels, top to bottom.
  virtual bool ReadStoredColumn(int column, std::span<std::uint8_t> rgba) = 0;
};

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // The picture in the file of that host name, which CheckDecodedPicture has let through, as
  // the file stores it, decoded as the kind its header showed and no other; nothing when it
  // cannot be decoded so (damaged, another kind inside, or no memory for it).
  virtual std::unique_ptr<StoredPicture> Decode(const std::string& host_name, PictureKind kind) = 0;
};

// RGBA held in memory, for the hosts whose decoder gives the whole picture at once.
class MemoryPicture final : public StoredPicture {
 public:
  // rgba holds width x height pixels; the rows and columns it does not hold whole cannot be had.
  MemoryPicture(int width, int height, std::vector<std::uint8_t> rgba)
      : width_(width), height_(height), rgba_(std::move(rgba)) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool ReadStoredRow(int row, std::span<std::uint8_t> rgba) override;
  bool ReadStoredColumn(int column, std::span<std::uint8_t> rgba) override;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

// The stored picture's rows as it stands upright for an Exif orientation (1..8, any other
// value reads as 1): mirrored, turned or both, its width and height swapped for 5 to 8. Each
// upright row is one stored row or column, so the picture is never held twice.
class UprightPictureRows : public PictureRows {
 public:
  UprightPictureRows(std::unique_ptr<StoredPicture> stored, int orientation);
  int Width() const override;
  int Height() const override;
  bool ReadRow(std::span<std::uint8_t> rgba) override;

 private:
  std::unique_ptr<StoredPicture> stored_;
  // Upright rows are stored columns; they come from the last stored line up; each line's
  // pixels run the other way.
  bool columns_ = false, last_line_first_ = false, reversed_ = false;
  int next_row_ = 0;
};

// Rows held in memory, as they stand.
class MemoryPictureRows final : public UprightPictureRows {
 public:
  MemoryPictureRows(int width, int height, std::vector<std::uint8_t> rgba);
};

enum class PictureFault { Missing, NotAPicture, TooLarge };

// Why the file cannot be given to a decoder: it cannot be opened, its first bytes are no PNG,
// JPEG, GIF or BMP, or its sides are not what DecodedPictureFits takes. Nothing when it can.
std::optional<PictureFault> CheckDecodedPicture(const std::string& host_name);
// Whether the 16-colour reader is the one for a picture of this header: a BMP of 4 bits,
// uncompressed.
bool TakenBySixteenColourReader(const PictureHeader& header);

// The Exif data of the picture in the file: a JPEG's or a PNG's; GIF and BMP pictures have none.
PictureExif ReadStoredExif(const std::string& host_name);

// The check, then the decoder; a picture the decoder cannot read, or whose rows are not the
// size its header named, is no picture. The rows stand as the file's Exif orientation names.
struct OpenedPicture {
  std::unique_ptr<PictureRows> Rows;
  PictureFault Fault = PictureFault::NotAPicture;
};
OpenedPicture OpenDecodedPicture(PictureDecoder& decoder, const std::string& host_name);

// Draws the picture with its top-left pixel at (x, y), mapped onto the colours the screen
// shows now, which it keeps; transparent pixels leave the screen as it was. Rows are mapped
// from the top down to the screen's last row, whole, so that where a picture lands changes
// only which of its mapped pixels show. False when a row cannot be had (the rows before it are
// drawn).
bool DrawMappedPicture(Surface& screen, PictureRows& rows, int x, int y);

}  // namespace pagedit
