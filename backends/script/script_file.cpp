#include "backends/script/script_file.h"

#include <cstdio>
#include <memory>

namespace pagedit {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A directory opens like a file on this system and only its reads fail, so the reads decide.
std::optional<std::string> ReadAll(std::FILE* file) {
  std::string text;
  char chunk[1 << 14];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
  if (std::ferror(file)) return std::nullopt;
  return text;
}

std::optional<std::string> ReadScriptText(const std::string& file) {
  if (file == "-") return ReadAll(stdin);
  const std::unique_ptr<std::FILE, FileCloser> opened(std::fopen(file.c_str(), "rb"));
  if (!opened) return std::nullopt;
  return ReadAll(opened.get());
}

}  // namespace

std::optional<Script> LoadScript(const std::string& file, std::string& error) {
  const auto text = ReadScriptText(file);
  if (!text) {
    error = file + ": the script cannot be read";
    return std::nullopt;
  }
  return ParseScript(*text, file, error);
}

}  // namespace pagedit
