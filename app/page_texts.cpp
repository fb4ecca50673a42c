#include "app/page_texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/converter_files.h"
#include "formats/screen_file.h"
#include "text/page_text.h"

namespace pagedit {

int PrintPageTexts(const std::vector<std::string>& pages) {
  bool all_read = true, first = true;
  for (const std::string& page : pages) {
    Surface screen;
    if (!LoadScreen(screen, page)) {
      ReportFailure(page, "damaged: not a screen file");
      all_read = false;
      continue;
    }
    if (!first) std::fputc('\f', stdout);
    first = false;
    const std::string text = PageText(screen);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  // A text that could not be written out (a full disk behind the redirection) is no success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "pagedit: the text cannot be written: %s\n", std::strerror(errno));
    return 1;
  }
  return all_read ? 0 : 1;
}

}  // namespace pagedit
