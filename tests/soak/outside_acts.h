// What other programs do to the page's file while a session runs, between two passes: remove
// it, replace it by a rename, cut it off, write over it in place, remove its folder and make
// the folder again (empty, or with the file as it was), or save over it from a second editor
// on the same page. The script says where (state ../act-K.json, await ../act-K.done, focus: a
// user coming back to the window); what the file is, is found where the act comes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/soak/soak_random.h"

namespace pagedit::soak {

enum class OutsideActKind {
  Removed,
  Replaced,
  CutOff,
  WrittenOver,
  FolderEmptied,
  FolderMadeAgain,
  SavedBySecondEditor,
};

struct OutsideAct {
  OutsideActKind Kind = OutsideActKind::Removed;
  std::uint64_t Seed = 0;  // the bytes it writes, the cut, the second editor's typing
};

// An act as it was done: the file, by its name in the session's folder ("": the page is held
// to no file, and only the folder acts act).
struct DoneAct {
  OutsideAct Act;
  std::string File;
};

// The script's lines for the act-th act (from 1): it tells that it is there, waits for the act
// to be done, and takes the focus again.
std::string OutsideActLines(int act);
// The files by which the script tells it is at the act and the act is done, in the session's
// folder (the parent of the one it runs in).
std::filesystem::path ActReachedFile(const std::filesystem::path& session, int act);
std::filesystem::path ActDoneFile(const std::filesystem::path& session, int act);
// How a failure message names it: "SAVE VRN by a second editor over 'kep.vrn'".
std::string ActText(const DoneAct& act);

// Does the act in folder (an absolute path, whichever folder the session's working directory
// still is). The second editor runs in this process, its pointer picture beside the program.
void DoOutsideAct(const std::filesystem::path& folder, const DoneAct& act,
                  const std::string& program_directory);

// A second editor opens the file (a name that is not there gives the start-up page under that
// name), types on the page and saves it: its own session, in this process.
void SaveFromSecondEditor(const std::filesystem::path& folder, const std::string& file,
                          SoakRandom& random, const std::string& program_directory);

}  // namespace pagedit::soak
