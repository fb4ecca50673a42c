// A session's script run by the editor in this process, the page looked at at every poll point
// against what the session claims about it:
// - saved: while the session says the page is unmodified, its pixels inside the border, its
//   background number and its colours are those of the named file drawn onto a NEW page, with
//   the colours in force when that file was last saved or loaded; a page opened as `pagedit
//   PAGE` opens it shows unmodified, touches no file, and is held to the page that opening
//   draws on a scratch editor started up alike, until a save, a load or a name of another file;
// - history: undoing as far as the history goes and redoing as far as it goes gives back the
//   page, its colours, the cursor, the margins and the name exactly (now and then in the
//   session, and at its end); an undo given while the NAME: field is open is never done.
// Between passes other programs act on the page's file now and then (outside_acts.h), each act
// followed by the focus: from the next look on the page is held to the file as the act left it,
// and a SAVE VRN over a file that an act changed is refused at the first press and writes at a
// second one while the message shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "session/page_history.h"
#include "tests/soak/outside_acts.h"

namespace pagedit::soak {

struct ModelOptions {
  bool CheckSaved = false, CheckHistory = false;
  std::uint64_t Seed = 0;        // where in the session the history is tried
  std::string ProgramDirectory;  // where pagedit looks for its pointer picture
  std::string OpenedPage;        // the page in the folder the session opens; empty: none
  std::vector<OutsideAct> Acts;  // done at the script's awaits, in order, to the page's file
};

struct ModelEnd {
  std::vector<std::string> Faults;
  // The page at the session's last poll point: rows without Pointer and grid lines.
  std::vector<std::uint8_t> Rows;
  PageColours Colours;
  std::string FileName;
  bool Modified = false;          // as the session says
  bool Unsaved = false;           // as the model says: the page is not its named file reloaded
  bool EndedByItself = false;     // an Esc in the session ended it before the script's end
  std::vector<DoneAct> ActsDone;  // on the files the page was held to when they came
};

// The script runs in folder, which the process makes its working directory while it runs.
ModelEnd RunModelSession(const std::string& script, const std::filesystem::path& folder,
                         const ModelOptions& options);

// A screen file drawn onto a NEW page with these colours ("": the NEW page itself), as LOAD VRN
// draws it: what no record covers is background.
struct ReloadedPage {
  std::vector<std::uint8_t> Rows;  // the whole screen, row after row
  int Background = 0;
};
ReloadedPage ReloadOntoNewPage(const std::string& path, const PageColours& colours);

// The first pixel inside the border where two pages differ, as "(X, Y) is A, not B"; empty when
// none does. A pixel 0 and one of the background number look alike, and a screen file does not
// tell them apart.
std::string PageDifference(const std::uint8_t* page, const std::uint8_t* wanted, int background);

}  // namespace pagedit::soak
