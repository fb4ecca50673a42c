// Where the toolbar's buttons stand: each button's drawn place, its caption and the box a click
// on it counts in, in one table that the frame drawing and the loop's hit tests both read. The
// two margin strips of the frame are pressed the same way and stand here too.
#pragma once

#include <cstdint>
#include <string_view>

namespace pagedit {

// Corners included.
struct ScreenRectangle {
  std::int16_t X1, Y1, X2, Y2;
};

constexpr std::int16_t ToolbarTop = 460, ToolbarBottom = 479;

// Drawn from X1 to X2 between ToolbarTop and ToolbarBottom. The hit boxes differ from the
// drawn places by a pixel here and there, and LOAD VRN's is shorter; the hit boxes decide.
struct ToolbarButton {
  std::int16_t X1, X2;
  std::string_view Caption;
  ScreenRectangle HitBox;
};

constexpr ToolbarButton RpgButton{0, 62, "L RPG", {0, 460, 63, 480}};
constexpr ToolbarButton FlowButton{63, 101, "TRD", {64, 460, 102, 480}};
constexpr ToolbarButton PictureButton{102, 152, "BMP", {103, 460, 153, 480}};
constexpr ToolbarButton LoadButton{153, 233, "LOAD VRN", {154, 461, 234, 472}};
constexpr ToolbarButton SaveButton{234, 314, "SAVE VRN", {235, 460, 315, 480}};
constexpr ToolbarButton NameField{315, 570, "", {316, 460, 570, 480}};
// PA overlaps NEW by one column and is drawn over it.
constexpr ToolbarButton PaintButton{571, 601, "PA", {571, 460, 600, 480}};
constexpr ToolbarButton NewButton{601, 639, "NEW", {601, 460, 640, 480}};

// The NAME: bar's label and the file name after it.
constexpr std::int16_t NameLabelX = 322, FileNameX = 370, NameTextY = 467;
constexpr std::string_view NameLabel = "NAME:";

// The strips that carry the margin markers.
constexpr ScreenRectangle TopStripBox{0, 19, 640, 26}, BottomStripBox{0, 452, 640, 459};

}  // namespace pagedit
