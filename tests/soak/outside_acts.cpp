/*
 * Carries out, on a page's file in a session's folder, what another program could do to it while
 * the session runs. The script stops at the lines from OutsideActLines until the act's done file
 * exists, and DoOutsideAct makes the change meanwhile. Each act brings its own seed, so the same
 * act on the same folder writes the same bytes, cuts at the same place and types the same letters.
 */
#include "tests/soak/outside_acts.h"

#include <fstream>

#include "app/sprite_lookup.h"
#include "backends/script/script_device.h"
#include "drawing/paint_tools.h"
#include "session/editing_session.h"
#include "tests/soak/folder_check.h"
#include "tests/soak/odd_files.h"
#include "tests/soak/soak_random.h"

namespace pagedit::soak {
namespace fs = std::filesystem;

void SaveFromSecondEditor(const fs::path& folder, const std::string& file, SoakRandom& random,
                          const std::string& program_directory) {
  std::string typed;
  for (int letter = random.Between(1, 8); letter > 0; --letter)
    typed += static_cast<char>('a' + random.Between(0, 25));
  const std::string text = "passes 2\ntext " + typed +
                           "\npasses 3\nmouse 283 476\npasses 2\npress left\nrelease left\n"
                           "passes 2\nkey Esc\npasses 1\n";
  std::string error;
  auto script = ParseScript(text, "second-editor.script", error);
  // Held for the whole function, since the page is opened by its bare name; declared before the
  // device and the session, it is destroyed after them.
  const InFolder in_folder(folder);
  Surface screen;
  ScriptDevice device(screen, std::move(*script));
  EditorState state(screen, device, PaintToolsInCycle);
  SessionOptions options;
  options.OpenPage = file;
  EditingSession session(state, options);
  StartupOptions startup;
  startup.SpriteFile = FindPointerPicture(program_directory);
  RunEditingSession(session, startup);
}

// The files lie one level above the session's folder, so an act that removes that folder leaves
// them alone. Act 3 waits for ../act-3.done.
std::string OutsideActLines(int act) {
  const std::string number = std::to_string(act);
  return "state ../act-" + number + ".json\nawait ../act-" + number + ".done\nfocus\n";
}

fs::path ActReachedFile(const fs::path& session, int act) {
  return session / ("act-" + std::to_string(act) + ".json");
}

fs::path ActDoneFile(const fs::path& session, int act) {
  return session / ("act-" + std::to_string(act) + ".done");
}

std::string ActText(const DoneAct& act) {
  // Indexed by the value of OutsideActKind, so the order must follow the enum: CutOff is 2 and
  // gives "cut off".
  static const char* const names[] = {
      "removed",
      "replaced by a rename",
      "cut off",
      "written over",
      "its folder removed and made again empty",
      "its folder removed and made again with the file as it was",
      "saved over by a second editor",
  };
  return "'" + act.File + "' " + names[static_cast<int>(act.Act.Kind)];
}

void DoOutsideAct(const fs::path& folder, const DoneAct& act,
                  const std::string& program_directory) {
  SoakRandom random(act.Act.Seed);
  const fs::path file = folder / act.File;
  const bool there = !act.File.empty() && fs::is_regular_file(file);
  std::error_code ignored;
  switch (act.Act.Kind) {
    case OutsideActKind::Removed: fs::remove(file, ignored); break;
    case OutsideActKind::Replaced: {
      if (act.File.empty()) break;
      // Written under another name in the same folder first, so the rename puts a complete new
      // file in place, even where none was.
      const fs::path written = folder / (".other-program-" + act.File);
      WriteSavedPage(written, random);
      fs::rename(written, file, ignored);
      break;
    }
    case OutsideActKind::CutOff:
      // The remainder by size + 1 allows both ends: a file of 100 bytes keeps 0 to 100 of them,
      // and an empty one stays empty.
      if (there)
        fs::resize_file(
            file, static_cast<std::uintmax_t>(random.Next() % (fs::file_size(file) + 1)), ignored);
      break;
    case OutsideActKind::WrittenOver:
      if (there) {
        const fs::path page = folder / ".other-program-page";
        WriteSavedPage(page, random);
        // Truncates and refills the existing file, where Replaced puts a different file under the
        // name.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << ReadBytes(page);
        fs::remove(page);
      }
      break;
    case OutsideActKind::FolderEmptied:
    case OutsideActKind::FolderMadeAgain: {
      // Read before the folder goes; nothing else in the folder is brought back.
      const std::string bytes = there ? ReadBytes(file) : std::string();
      fs::remove_all(folder);
      fs::create_directories(folder);
      if (there && act.Act.Kind == OutsideActKind::FolderMadeAgain)
        std::ofstream(file, std::ios::binary) << bytes;
      break;
    }
    case OutsideActKind::SavedBySecondEditor:
      if (!act.File.empty()) SaveFromSecondEditor(folder, act.File, random, program_directory);
      break;
  }
}

}  // namespace pagedit::soak
