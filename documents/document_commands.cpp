#include "documents/document_commands.h"

namespace pagedit {

bool FileExists(std::string_view) { return false; }
void NewPage(EditorState&) {}
bool LoadVrn(EditorState&) { return true; }
bool LoadRpg(EditorState&) { return true; }
void SaveVrn(EditorState&) {}
void EditFileName(EditorState&) {}
void TextField(EditorState&, std::int16_t, std::int16_t, std::int16_t, std::string&) {}

}  // namespace pagedit
