// The Exif data of a PNG: its eXIf chunk, a TIFF structure, which decoders read before the
// picture's data (IDAT) and which browsers follow as they follow a JPEG's.
#pragma once

#include "formats/byte_source.h"
#include "formats/exif_orientation.h"

namespace pagedit {

// Read from the PNG's start; a file that is no PNG has none. The orientation is the first
// eXIf chunk's, when it stands before the first IDAT. Each eXIf chunk anywhere in the file is
// spoilt: its type becomes "eXIx", a chunk no decoder knows and every one passes over, with the
// checksum that type and the chunk's data give.
PictureExif ReadPngExif(ByteSource& png);

}  // namespace pagedit
