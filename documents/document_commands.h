// The toolbar's document commands NEW, LOAD VRN, L RPG and SAVE VRN, and the test for an
// existing file. The NAME: field has a file of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "documents/name_field.h"
#include "editor/editor_state.h"

namespace pagedit {

// The base names LOAD VRN and SAVE VRN, and L RPG, give the page while NAME: is empty.
constexpr std::string_view DefaultPageName = "vrn", DefaultRpgName = "mok";

// True when the file of that host name can be opened for reading and is a plain file (not a
// directory, a pipe or a device); never opens for writing.
bool FileExists(std::string_view name);
// The host's name of a file named in code page 437 bytes, as the NAME: field's names are (with
// the extension), looked up in any case of its letters as DOS does (FoundFileName); empty,
// which opens nothing, for a name no file can have.
std::string NamedFile(std::string_view cp437_name);
// A red message in the title strip, in place of the title until the next frame redraw; cut off
// at the strip's end.
void ShowTitleMessage(EditorState& state, std::string_view message);
void NewPage(EditorState& state);
// False when the file is missing: the pass then ends early. A file that is there but cannot
// be loaded leaves the page as it was and says so in the title strip.
bool LoadVrn(EditorState& state);
// The host's name of the page's file of this extension (".vrn" or ".rpg"), NAME: or its default
// name with it: the bound file while NAME: holds the name it was bound under, else the file the
// name finds (NamedFile).
std::string PageFile(const DocumentsRecord& documents, std::string_view extension);
// The bound file when NAME: holding file_name (empty: the default name) is the name it was bound
// under; nothing otherwise.
const DocumentsRecord::BoundFile* BoundUnder(const DocumentsRecord& documents,
                                             const std::string& file_name);
// The page is bound from now on to the file as it is now (KnowFile: known as none when it is not
// there yet), under the name NAME: holds.
void BindPage(DocumentsRecord& documents, std::string_view extension, KnownFile file);
enum class PageLoad { Missing, Damaged, Drawn };
// LOAD VRN (clear_border false) and L RPG of a file by its complete host name, after the
// default name; a file dropped on the window is drawn so too. shown_name, code page 437 bytes,
// names it in the message. A file that is missing (or no plain file) draws nothing; one that
// is damaged says so in the title strip.
PageLoad LoadPage(EditorState& state, const std::string& name, std::string_view shown_name,
                  bool clear_border);
// "A(z) NAME nevû fájl sérült!" in the title strip.
void ShowDamagedMessage(EditorState& state, std::string_view shown_name);
bool LoadRpg(EditorState& state);
// A file that cannot be written leaves the page and any earlier file as they were and says so
// in the title strip; one that is written counts in PagesSaved and is the page's bound file.
// The bound file changed by another program since is written over only at a second press,
// while the first one's message shows.
void SaveVrn(EditorState& state);
// SAVE VRN for a complete file name in code page 437 bytes; false when it could not be written.
bool SavePage(EditorState& state, const std::string& name);

}  // namespace pagedit
