// The Exif data of a JPEG: the first APP1 segment that starts "Exif\0\0" (the one viewers
// read), among the segments before the first scan, which are the metadata.
#pragma once

#include "formats/byte_source.h"
#include "formats/exif_orientation.h"

namespace pagedit {

// Read from the JPEG's start; a file that is no JPEG has none. Each Exif segment's identifier
// is spoilt ("Xxif"), which no decoder takes for Exif data.
PictureExif ReadJpegExif(ByteSource& jpeg);

}  // namespace pagedit
