// A ZIP archive of files stored as they are (no compression, which screen files and 4-bit
// pictures hardly need), so that the whole editor's folder downloads as one file that every
// unzip tool and every system's file manager opens. Names are UTF-8, as the archive's flag
// says; times are the files' own, in local time as the format keeps them.
"use strict";

const ZipArchive = (function () {
  const CrcTable = new Uint32Array(256).map((_, number) => {
    let value = number;
    for (let bit = 0; bit < 8; ++bit) value = value & 1 ? 0xEDB88320 ^ (value >>> 1) : value >>> 1;
    return value >>> 0;
  });

  function crc32(bytes) {
    let value = 0xFFFFFFFF;
    for (const byte of bytes) value = CrcTable[(value ^ byte) & 255] ^ (value >>> 8);
    return (value ^ 0xFFFFFFFF) >>> 0;
  }

  const Utf8Names = 0x0800, Version = 20;

  function dosTime(date) { return (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1); }
  function dosDate(date) {
    return (Math.min(Math.max(date.getFullYear() - 1980, 0), 127) << 9) | ((date.getMonth() + 1) << 5) | date.getDate();
  }

  // The fields a local header and a central directory entry share, from the version needed on.
  function commonFields(view, at, file) {
    view.setUint16(at, Version, true);
    view.setUint16(at + 2, Utf8Names, true);
    view.setUint16(at + 4, 0, true);  // stored
    view.setUint16(at + 6, dosTime(file.date), true);
    view.setUint16(at + 8, dosDate(file.date), true);
    view.setUint32(at + 10, file.crc, true);
    view.setUint32(at + 14, file.bytes.length, true);
    view.setUint32(at + 18, file.bytes.length, true);
    view.setUint16(at + 22, file.name.length, true);
  }

  // files: [{ name, bytes (Uint8Array), date }]; a Blob of the archive.
  function build(files) {
    const encoder = new TextEncoder(), parts = [], directory = [];
    let offset = 0;
    for (const given of files) {
      const file = { name: encoder.encode(given.name), bytes: given.bytes, date: given.date, crc: crc32(given.bytes) };
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      commonFields(local, 4, file);
      parts.push(local, file.name, file.bytes);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);
      entry.setUint16(4, Version, true);
      commonFields(entry, 6, file);
      entry.setUint32(42, offset, true);
      directory.push(entry, file.name);
      offset += 30 + file.name.length + file.bytes.length;
    }
    const directorySize = directory.reduce((sum, part) => sum + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, directorySize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...directory, end], { type: "application/zip" });
  }

  return { build, crc32 };
})();
