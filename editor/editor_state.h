// The program-wide state: one record, passed by reference to every step. Every variable starts
// at zero; the start-up gives the first values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "formats/decoded_picture.h"
#include "host/file_identity.h"
#include "pc/device.h"
#include "pc/surface.h"

namespace pagedit {

// The result of HitTest, in the mode it was tested in: the canvas and the margin strips in
// press mode, the toolbar buttons in release mode.
using HitState = std::int16_t;
enum PressHitState : HitState {
  HitOutside = 0,
  HitInside = 1,  // no button held
  HitLeftButton = 2,
  HitRightButton = 3,
  HitBothButtons = 4,
};
enum ReleaseHitState : HitState {
  ReleaseOutside = 0,
  ReleaseInside = 1,  // no click
  HitClicked = 2,     // one left release, made inside
};

// The 16-bit state codes, under the names the code compares them by. The fields stay 16-bit
// numbers: the state listing shows them as they are.
enum InsertModeValue : std::int16_t { Inserting = 0, Overwriting = 1 };
enum MarginGuideValue : std::int16_t {
  NoMarginGuide = 0,
  LeftMarginGuide = 1,
  RightMarginGuide = 2
};
enum FlowModeValue : std::int16_t { FlowOff = 0, FlowToNextLine = 1, FlowAroundInk = 2 };
// ToolMode is a row of the paint tools' table (drawing/paint_tools.cpp); text mode is its first.
constexpr std::int16_t TextTool = 0;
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

// The records of the state, each written by the part of the editor its comment names and read
// by the others. Besides, the start-up and NEW give them their home values, and an undo puts
// back the cursor, the margins, the background and the name that went with the page.

// The pointer and the mouse driver's registers: written by the pointer (editor/pointer.cpp).
struct PointerRecord {
  std::int16_t PointerX = 0, PointerY = 0;
  ImageBuffer PointerImage, PointerBackground;
  std::size_t PointerImageSize = 0;
  MouseRegisterRecord MouseRegisters;
};

// The key of the key event: KeyCode written by the loop; KeyHandled by the step that takes the
// key as a command.
struct KeyEventRecord {
  std::uint8_t KeyCode = 0;
  bool KeyHandled = false;
};

// The hit states of the pass: written by the loop's hit tests and its clearing of click states.
struct HitStatesRecord {
  HitState CanvasState = 0;
  HitState RpgButtonState = 0, FlowButtonState = 0, PictureButtonState = 0, LoadButtonState = 0,
           SaveButtonState = 0, NameFieldState = 0, PaintButtonState = 0, NewButtonState = 0;
  HitState TopStripState = 0, BottomStripState = 0;
};

// The text cursor, the margins and the flow of text: written by the text subsystem (text/); the
// loop clears MarginGuide at the start of each pass.
struct TextRecord {
  TextCursorRecord TextCursor;
  std::int16_t ColumnLimit = 0;
  std::int16_t InsertMode = Inserting;
  std::int16_t LeftMargin = 0, RightMargin = 0;
  std::int16_t MarginGuide = NoMarginGuide;
  std::int16_t FlowMode = FlowOff, FlowButtonCount = 0;
};

// The figure being dragged out from its anchor, the figure tools' (drawing/tools/figure_drag.cpp):
// one for them all, since a figure left pending is ended by the release in whatever tool is
// current then.
struct FigureDragRecord {
  std::int16_t AnchorX = 0, AnchorY = 0, AnchorTaken = 0, RubberBand = 0;
};

// The ellipse tool's own (drawing/tools/ellipse_tool.cpp): the radii of its last preview.
struct EllipseRecord {
  std::int16_t EllipseRadiusX = 0, EllipseRadiusY = 0;
};

// The paint tool and the brush: written by the paint tools (drawing/paint_tools.cpp, and each
// tool's own record by its file in drawing/tools/); both buttons on the canvas return to text
// mode in the loop.
struct PaintRecord {
  std::int16_t ToolMode = TextTool, PaintCycle = 0;
  std::int16_t BrushWidth = 0, BrushHeight = 0;
  FigureDragRecord FigureDrag;
  EllipseRecord Ellipse;
};

// The colours, the grid lines and the cursor mark's pulse: written by drawing/colours.cpp.
struct ColoursRecord {
  std::int16_t DrawColour = 0, GridColour = 0, BackgroundColour = 0;
  std::int16_t HorizontalGridState = 0, VerticalGridState = 0;
  std::int16_t PulseRadius = 0, PulseMax = 0, PulseShrinking = 0;
};

// The block selection and the copied block: written by drawing/block_copy.cpp.
struct BlockRecord {
  std::int16_t PointerCellX = 0, PointerCellY = 0;
  std::int16_t SelectionStartX = 0, SelectionStartY = 0;
  bool SelectionActive = false, SelectionStarted = false;
  ImageBuffer BlockImage;  // empty: no block copied yet
  std::size_t BlockSize = 0;
};

// The documents, the NAME: field and picture stamping: written by the documents subsystem
// (documents/).
struct DocumentsRecord {
  std::int16_t PictureMode = PictureOff, PictureButtonCount = 0;
  std::string FileName;  // code page 437 bytes
  // A picture dropped on the window, stamped by the next stamp instead of FileName.bmp: the
  // host's name, handed over by the session.
  std::string DroppedPicture;
  // The host's decoder of the pictures the 16-colour reader does not take (PNG, JPEG, GIF, other
  // BMPs), which a dropped picture may be; none: only that reader's pictures are stamped.
  PictureDecoder* Decoder = nullptr;
  // The picture a stamp found missing while the left button is still down on the canvas; empty
  // once the press is over.
  std::string PictureMissingInPress;
  // How many times SAVE VRN has written its file: what tells the page is saved.
  std::uint64_t PagesSaved = 0;
  // The file the page was last opened as, loaded from or saved to, and the NAME: value it was
  // taken under: while NAME: holds that value, SAVE VRN and LOAD VRN take that file, whatever
  // the folder holds under other spellings of the name or whatever NAME: cannot spell.
  struct BoundFile {
    std::string Name;       // code page 437 bytes, as NAME: held it
    std::string Extension;  // ".vrn" or ".rpg"
    KnownFile File;
  };
  std::optional<BoundFile> Bound;
  // A SAVE VRN refused because another program changed the file since: the file as it was
  // found then. Another SAVE VRN while the message shows writes over it.
  std::optional<FileIdentity> OverwriteOffered;
};

// The paint tools in PA order (editor/paint_tool.h), given by the drawing subsystem.
struct PaintTool;
using PaintToolTable = std::span<const PaintTool* const>;

struct EditorState {
  EditorState(Surface& screen_in, Device& device_in, PaintToolTable paint_tools_in)
      : screen(screen_in), device(device_in), paint_tools(paint_tools_in) {}

  Surface& screen;
  Device& device;
  const PaintToolTable paint_tools;

  PointerRecord Pointer;
  KeyEventRecord Key;
  HitStatesRecord Hits;
  TextRecord Text;
  PaintRecord Paint;
  ColoursRecord Colours;
  BlockRecord Block;
  DocumentsRecord Documents;
};

}  // namespace pagedit
