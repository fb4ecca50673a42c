// The editor's own mouse pointer, a 17 x 17 sprite XORed over a saved background, the thin
// wrapper around the mouse driver, and the hit test that turns rectangles into button states.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/toolbar_layout.h"

namespace pagedit {

enum HitMode : std::int16_t { PressMode = 0, ReleaseMode = 1 };

// The mouse range the start-up asks for, which InitPointer narrows; the end of a block
// selection asks for it again.
constexpr ScreenRectangle StartMouseRange{0, 0, ScreenWidth, ScreenHeight};

void InitPointer(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x,
                 std::int16_t max_y, std::int16_t start_x, std::int16_t start_y,
                 std::string_view sprite_file);
void DrawPointer(EditorState& state);
void ErasePointer(EditorState& state);
void ForgetPointerBackground(EditorState& state);
void PollPointer(EditorState& state);
// Edges included.
bool InsideRectangle(std::int16_t x, std::int16_t y, const ScreenRectangle& rectangle);
// Press mode gives a PressHitState, release mode a ReleaseHitState: HitClicked for exactly one
// left release since the last release query, made with the Pointer inside the rectangle.
HitState HitTest(EditorState& state, const ScreenRectangle& rectangle, HitMode mode);
void ConfineMouse(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x,
                  std::int16_t max_y);

// The mouse driver wrapper.
void InitMouse(EditorState& state);
void HideMouseCursor(EditorState& state);
void SetMouseLimits(EditorState& state, std::int16_t min_x, std::int16_t min_y, std::int16_t max_x,
                    std::int16_t max_y);
void SetMousePosition(EditorState& state, std::int16_t x, std::int16_t y);
// Takes the left releases counted so far and drops them.
void ForgetLeftReleases(EditorState& state);

}  // namespace pagedit
