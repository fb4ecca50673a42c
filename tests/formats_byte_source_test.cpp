// The two byte sources give the same bytes for the same steps: reads within the piece a file
// source holds and across pieces, skips within it and beyond it, and the end of the bytes.
#include "formats/byte_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "documents_files.h"

namespace pagedit {
namespace {

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t index = 0; index < size; ++index)
    bytes[index] = static_cast<std::uint8_t>(index * 7 + index / 251);
  return bytes;
}

TEST(ByteSources, FileAndMemoryGiveTheSameBytes) {
  ScratchDirectory directory;
  const Bytes bytes = Pattern(200'000);
  WriteFileBytes("bytes", bytes);
  struct Step {
    const char* What;
    bool IsSkip;
    std::uint64_t Count;
    bool Succeeds;
  };
  const Step steps[] = {
      {"a few bytes", false, 10, true},
      {"within the piece", true, 3, true},
      {"beyond the piece", true, 70'000, true},
      {"across two pieces", false, 65'536 + 100, true},
      {"nothing", true, 0, true},
      {"past the end", true, 1'000'000, false},
      {"more than is left", false, 200'000, false},
  };
  MemorySource memory(bytes);
  FileSource file("bytes");
  ASSERT_TRUE(file.Opened());
  EXPECT_EQ(file.Size(), bytes.size());
  EXPECT_EQ(memory.Size(), bytes.size());
  std::size_t position = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    for (ByteSource* source :
         {static_cast<ByteSource*>(&memory), static_cast<ByteSource*>(&file)}) {
      if (step.IsSkip) {
        EXPECT_EQ(source->Skip(step.Count), step.Succeeds);
        continue;
      }
      Bytes read(step.Count);
      ASSERT_EQ(source->Read(read), step.Succeeds);
      if (step.Succeeds) {
        EXPECT_TRUE(std::equal(read.begin(), read.end(),
                               bytes.begin() + static_cast<std::ptrdiff_t>(position)));
      }
    }
    if (step.Succeeds) position += step.Count;
  }
}

// Only a plain file is a source; anything else reads nothing.
TEST(ByteSources, WhatIsNoPlainFileIsNotOpened) {
  ScratchDirectory directory;
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  for (const char* name : {"missing", "folder", "pipe"}) {
    SCOPED_TRACE(name);
    FileSource source(name);
    EXPECT_FALSE(source.Opened());
    EXPECT_EQ(source.Size(), 0u);
    Bytes one(1);
    EXPECT_FALSE(source.Read(one));
    EXPECT_FALSE(source.Skip(0));
  }
}

}  // namespace
}  // namespace pagedit
