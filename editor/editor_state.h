// The program-wide state: one record, passed by reference to every step. Every variable starts
// at zero; the start-up gives the first values.
#pragma once

#include <cstdint>
#include <string>

#include "formats/decoded_picture.h"
#include "pc/device.h"
#include "pc/surface.h"

namespace pagedit {

// The result of HitTest: 0 outside; press mode 1 inside with no button, 2 the left button,
// 3 the right, 4 both; release mode 1 inside, 2 clicked (one left release made inside).
using HitState = std::int16_t;
enum HitStateValue : HitState {
  HitOutside = 0,
  HitInside = 1,
  HitLeftButton = 2,
  HitRightButton = 3,
  HitBothButtons = 4,
  HitClicked = 2,
};

// The 16-bit state codes, under the names the code compares them by. The fields stay 16-bit
// numbers: the state listing shows them as they are.
enum InsertModeValue : std::int16_t { Inserting = 0, Overwriting = 1 };
enum MarginGuideValue : std::int16_t { NoMarginGuide = 0, LeftMarginGuide = 1, RightMarginGuide = 2 };
enum FlowModeValue : std::int16_t { FlowOff = 0, FlowToNextLine = 1, FlowAroundInk = 2 };
enum ToolModeValue : std::int16_t {
  TextTool = 0,
  RoundBrush = 1,
  SquareBrush = 2,
  LineTool = 3,
  RectangleTool = 4,
  EllipseTool = 5,
};
// PaintCycle, the PA click counter, is 1 in text mode; the tools follow it as PaintCycle - 1.
constexpr std::int16_t TextPaintCycle = 1;
enum GridStateValue : std::int16_t { GridShown = 1, GridHidden = 2 };
enum PictureModeValue : std::int16_t { PictureOff = 0, PictureStamping = 1 };
// AnchorTaken, RubberBand, PulseShrinking.
enum StateFlag : std::int16_t { FlagClear = 0, FlagSet = 1 };

struct TextCursorRecord {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t Column = 0;
  std::int16_t LineStartX = 0;
};

struct EditorState {
  EditorState(Surface& screen_in, Device& device_in) : screen(screen_in), device(device_in) {}

  Surface& screen;
  Device& device;

  // Pointer and mouse driver
  std::int16_t PointerX = 0, PointerY = 0;
  ImageBuffer PointerImage, PointerBackground;
  std::size_t PointerImageSize = 0;
  MouseRegisterRecord MouseRegisters;

  // Key event
  std::uint8_t KeyCode = 0;
  bool KeyHandled = false;

  // Hit states of the pass
  HitState CanvasState = 0;
  HitState RpgButtonState = 0, FlowButtonState = 0, PictureButtonState = 0, LoadButtonState = 0,
           SaveButtonState = 0, NameFieldState = 0, PaintButtonState = 0, NewButtonState = 0;
  HitState TopStripState = 0, BottomStripState = 0;

  // Text
  TextCursorRecord TextCursor;
  std::int16_t ColumnLimit = 0;
  std::int16_t InsertMode = Inserting;
  std::int16_t LeftMargin = 0, RightMargin = 0;
  std::int16_t MarginGuide = NoMarginGuide;
  std::int16_t FlowMode = FlowOff, FlowButtonCount = 0;

  // Drawing
  std::int16_t ToolMode = TextTool, PaintCycle = 0;
  std::int16_t BrushWidth = 0, BrushHeight = 0;
  std::int16_t DrawColour = 0, GridColour = 0, BackgroundColour = 0;
  std::int16_t HorizontalGridState = 0, VerticalGridState = 0;
  std::int16_t PulseRadius = 0, PulseMax = 0, PulseShrinking = 0;
  std::int16_t AnchorX = 0, AnchorY = 0, AnchorTaken = 0, RubberBand = 0;
  std::int16_t EllipseRadiusX = 0, EllipseRadiusY = 0;

  // Block selection
  std::int16_t PointerCellX = 0, PointerCellY = 0;
  std::int16_t SelectionStartX = 0, SelectionStartY = 0;
  bool SelectionActive = false, SelectionStarted = false;
  ImageBuffer BlockImage;  // empty: no block copied yet
  std::size_t BlockSize = 0;

  // Documents
  std::int16_t PictureMode = PictureOff, PictureButtonCount = 0;
  std::string FileName;  // code page 437 bytes
  // A picture dropped on the window, stamped by the next stamp instead of FileName.bmp: the
  // host's name.
  std::string DroppedPicture;
  // The host's decoder of the pictures the 16-colour reader does not take (PNG, JPEG, GIF, other
  // BMPs), which a dropped picture may be; none: only that reader's pictures are stamped.
  PictureDecoder* Decoder = nullptr;
  // The picture a stamp found missing while the left button is still down on the canvas; empty
  // once the press is over.
  std::string PictureMissingInPress;
  // How many times SAVE VRN has written its file: what tells the page is saved.
  std::uint64_t PagesSaved = 0;
};

}  // namespace pagedit
