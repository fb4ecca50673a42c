#include "tests/soak/page_model.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "app/sprite_lookup.h"
#include "backends/pictures/sdl_picture_decoder.h"
#include "backends/script/script_device.h"
#include "backends/script/state_json.h"
#include "documents/document_commands.h"
#include "drawing/paint_tools.h"
#include "editor/messages.h"
#include "formats/screen_file.h"
#include "host/host_file_name.h"
#include "loop/main_loop.h"
#include "loop/startup.h"
#include "loop/state_listing.h"
#include "pc/cp437.h"
#include "pc/program_exit.h"
#include "session/editing_session.h"
#include "session/opened_page.h"
#include "session/page_view.h"
#include "session/saved_page.h"
#include "tests/soak/folder_check.h"
#include "tests/soak/soak_random.h"

namespace pagedit::soak {
namespace {

constexpr std::size_t PageSize = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;
// Where a message stands in the title strip.
// How long a pass may run on after the clock's look at the page's file was due.
constexpr long long ClockLookSlack = 5000;
constexpr int TitleMessageLeft = 25, TitleMessageRight = 615, TitleMessageTop = 5,
              TitleMessageBottom = 15;

// The script player with a look at the page at every poll point, before the script's commands
// due there run, and a count of the undos and redos the script gives, apart for those given
// while the NAME: field reads its keys (it waits for them in steps of its blink).
class WatchedDevice : public ScriptDevice {
 public:
  static constexpr int FieldBlinkMilliseconds = 200;

  using ScriptDevice::ScriptDevice;
  std::function<void()> AtEachPollPoint;
  // After the commands due at a poll point, before the program takes the window's commands:
  // how many undos and redos it takes there, and how many of them came in the NAME: field.
  std::function<void(int given, int given_in_field)> BeforeCommandsTaken;
  std::function<bool()> NameFieldOpen;
  // The outside act an await of the script waits for, done in this process.
  std::function<void()> ActOutside;

 protected:
  bool AwaitFile(const std::string& /*path*/) override {
    if (ActOutside) ActOutside();
    return true;
  }
  // The script gives its commands only while the program waits, and the program drops some
  // (those given in the NAME: field) only between waits: what a wait added is counted there.
  void PollPointReached() override {
    if (AtEachPollPoint) AtEachPollPoint();
    const std::size_t before = QueuedCommands().size();
    ScriptDevice::PollPointReached();
    CountGiven(before, false);
    if (BeforeCommandsTaken) BeforeCommandsTaken(given_, given_in_field_);
    given_ = given_in_field_ = 0;
  }
  void Wait(int milliseconds) override {
    const bool in_field =
        milliseconds == FieldBlinkMilliseconds && NameFieldOpen && NameFieldOpen();
    const std::size_t before = QueuedCommands().size();
    ScriptDevice::Wait(milliseconds);
    CountGiven(before, in_field);
  }
  void WaitForInput() override {
    const bool in_field = NameFieldOpen && NameFieldOpen();
    const std::size_t before = QueuedCommands().size();
    ScriptDevice::WaitForInput();
    CountGiven(before, in_field);
  }

 private:
  // The queue has no size: it is taken and given back whole, in order.
  std::vector<EditorCommand> QueuedCommands() {
    std::vector<EditorCommand> queue;
    while (auto command = EditorCommands().Take()) queue.push_back(std::move(*command));
    for (const EditorCommand& command : queue) EditorCommands().Push(command);
    return queue;
  }

  void CountGiven(std::size_t before, bool in_field) {
    const std::vector<EditorCommand> queue = QueuedCommands();
    for (std::size_t index = before; index < queue.size(); ++index) {
      const EditorCommandKind kind = queue[index].Kind;
      if (kind == EditorCommandKind::DropFile || kind == EditorCommandKind::FocusGained) continue;
      ++given_;
      if (in_field) ++given_in_field_;
    }
  }

  int given_ = 0, given_in_field_ = 0;
};

std::string Quoted(const std::string& cp437) { return JsonString(Cp437ToUtf8(cp437)); }

// What the page held when the history was tried: everything a step gives back.
struct PageLook {
  std::vector<std::uint8_t> Rows;  // as the screen shows them, without Pointer and grid lines
  PageSettings Settings;
  std::string FileName;
  int BackgroundKeys = 0;  // where F9 and F10 go on from
};

std::string SettingsDifference(const PageLook& before, const PageLook& after, bool with_cursor) {
  const auto& a = before.Settings;
  const auto& b = after.Settings;
  const auto pair = [](int x, int y) {
    return std::string("(") + std::to_string(x) + ", " + std::to_string(y) + ")";
  };
  if (a.Colours.Background != b.Colours.Background)
    return "background " + std::to_string(b.Colours.Background) + ", not " +
           std::to_string(a.Colours.Background);
  if (before.BackgroundKeys != after.BackgroundKeys)
    return "the background keys' colour " + std::to_string(after.BackgroundKeys) + ", not " +
           std::to_string(before.BackgroundKeys);
  if (!SamePalette(a.Colours, b.Colours)) return "other colours";
  const bool cursor_moved = a.Cursor.X != b.Cursor.X || a.Cursor.Y != b.Cursor.Y ||
                            a.Cursor.LineStartX != b.Cursor.LineStartX ||
                            a.Cursor.Column != b.Cursor.Column || a.ColumnLimit != b.ColumnLimit;
  if (with_cursor && cursor_moved)
    return "the cursor at " + pair(b.Cursor.X, b.Cursor.Y) + ", not " +
           pair(a.Cursor.X, a.Cursor.Y);
  if (a.LeftMargin != b.LeftMargin || a.RightMargin != b.RightMargin)
    return "the margins " + pair(b.LeftMargin, b.RightMargin) + ", not " +
           pair(a.LeftMargin, a.RightMargin);
  if (before.FileName != after.FileName)
    return "the name " + Quoted(after.FileName) + ", not " + Quoted(before.FileName);
  return "";
}

// The model of the file the page should equal while the session says it is unmodified.
struct SavedModel {
  std::string Name;          // NAME: when the file was last saved or loaded
  std::string Path;          // that file; empty before any
  PageColours Colours;       // the colours then
  std::uint64_t Events = 0;  // saves and loads so far, to know when the file may have changed
  bool Opened = false;       // held to the page as opened, under Name, until the first event
};

}  // namespace

// A missing or damaged file draws nothing.
ReloadedPage ReloadOntoNewPage(const std::string& path, const PageColours& colours) {
  Surface scratch;
  WriteColours(scratch, colours);
  scratch.cleardevice();
  if (!path.empty()) LoadScreen(scratch, path);
  ReloadedPage page{.Rows = std::vector<std::uint8_t>(PageSize, 0)};
  for (int y = 0; y < ScreenHeight; ++y)
    std::memcpy(page.Rows.data() + static_cast<std::size_t>(y) * ScreenWidth, scratch.Row(y),
                ScreenWidth);
  page.Background = scratch.getbkcolor();
  return page;
}

namespace {

// The page without the Pointer and the grid lines, as the screen shows it.
std::vector<std::uint8_t> PageRowsOf(const EditorState& state, GridPattern& grid) {
  std::vector<std::uint8_t> rows(PageSize);
  const bool pointer = PointerDrawn(state);
  for (int y = 0; y < ScreenHeight; ++y)
    ReadPageRow(state, grid, pointer, y, rows.data() + static_cast<std::size_t>(y) * ScreenWidth);
  return rows;
}

// The page `pagedit PAGE` starts with, by the session's own opening, run on a scratch editor
// started up as the session's is, in the folder before the session has touched it.
struct OpenedPage {
  ReloadedPage Page;
  PageColours Colours;
};

std::optional<OpenedPage> OpenOnScratch(const StartupOptions& startup, const std::string& name) {
  std::string error;
  auto nothing = ParseScript("", "scratch", error);
  Surface screen;
  ScriptDevice device(screen, std::move(*nothing));
  EditorState state(screen, device, PaintToolsInCycle);
  if (!StartUp(state, startup)) return std::nullopt;
  OpenPage(state, name);
  GridPattern grid;
  OpenedPage opened{{PageRowsOf(state, grid), screen.getbkcolor()}, ReadColours(screen)};
  return opened;
}

class SessionWatcher {
 public:
  SessionWatcher(EditingSession& session, const ModelOptions& options,
                 std::optional<OpenedPage> opened, std::filesystem::path folder)
      : session_(session),
        state_(session.State()),
        options_(options),
        folder_(std::move(folder)),
        random_(options.Seed ^ 0x5EED),
        opened_(std::move(opened)) {
    model_.Colours = ReadColours(state_.screen);
    saves_ = saves_noted_ = state_.Documents.PagesSaved;
    name_ = state_.Documents.FileName;
    start_ = {session.Steps().PageRows(), session.Steps().Settings().Colours};
    if (!opened_) return;
    model_.Opened = true;
    model_.Name = state_.Documents.FileName;
    if (options_.CheckSaved && session_.Modified())
      Report("saved", "the page opened shows modified");
  }

  void Look() {
    ++passes_;
    CheckFieldUndo();
    CheckSaveOverChangedFile();
    // A save, a load or a new name that holds the page to a file holds it to the file as the
    // act left it.
    const std::uint64_t events = model_.Events;
    if (!NoteSaveOrLoad()) NoteRename();
    if (model_.Events != events)
      act_pending_.reset();
    else if (act_pending_ && act_pending_->Taken && ActNoticed())
      HoldToActedFile();
    NoteEvents();
    // Until the editor has looked at a file an act changed, the page may show unmodified
    // against the file as it was.
    if (options_.CheckSaved && !session_.Modified() && !act_pending_) {
      const std::string difference = SavedDifference();
      if (!difference.empty()) Report("saved", "the page shows unmodified, but " + difference);
    }
    if (options_.CheckHistory && random_.OneIn(600)) TryHistory();
    refusal_shown_ = changed_by_act_ && RefusalShown();
  }

  // Another program acts on the file the page is held to. From the next look on, the page is
  // held to what the act left there, unless the act changed none of its bytes or there was no
  // file: then there is nothing the page could lose against.
  void ActOutside() {
    if (acts_.size() >= options_.Acts.size()) return;
    DoneAct done{options_.Acts[acts_.size()], HeldFile()};
    // A page held to no file (the start-up page, one whose file never drew) loses nothing.
    const bool held = model_.Opened || !model_.Path.empty();
    const std::optional<std::string> before = BytesOf(done.File);
    DoOutsideAct(folder_, done, options_.ProgramDirectory);
    const std::optional<std::string> after = BytesOf(done.File);
    acts_.push_back(done);
    Event(ActText(done));
    // A folder made again is another folder: the editor's working directory is gone for good.
    const bool folder_gone = done.Act.Kind == OutsideActKind::FolderEmptied ||
                             done.Act.Kind == OutsideActKind::FolderMadeAgain;
    if (!held || (!folder_gone && (!before || before == after))) return;
    act_pending_ = PendingAct{.File = done.File, .Left = after.has_value(), .UnmodifiedSince = {}};
  }

  // An undo or redo given while the NAME: field was open acts on nothing, now or later.
  void NoteCommandsTaken(int given, int given_in_field) {
    field_only_ = given_in_field > 0 && given == given_in_field;
    // The focus after an act is taken now, and the page is held to the file from the next look.
    // A page modified then is not looked at again until the focus or the clock's next look
    // finds it unmodified.
    if (act_pending_ && !act_pending_->Taken) {
      act_pending_->Taken = true;
      act_pending_->Noticed = !session_.Modified();
    }
    redo_before_take_ = session_.Steps().History().RedoCount();
  }

  std::string SavedDifference() {
    const StepTaker& steps = session_.Steps();
    const PageColours& colours = steps.Settings().Colours;
    const std::string path = NamedPath();
    // An opened page is its file's under no name too, as a loaded .vrn is; an opened .rpg only
    // under its own name, as a loaded one.
    const bool as_opened = model_.Opened && (LowerExtension(options_.OpenedPage) == ".rpg"
                                                 ? model_.Name == state_.Documents.FileName
                                                 : NameSavedUnder(model_.Name) ==
                                                       NameSavedUnder(state_.Documents.FileName));
    std::string difference = as_opened ? Difference(opened_->Page, opened_->Colours,
                                                    JsonString(options_.OpenedPage) + " as opened",
                                                    steps.PageRows(), colours)
                                       : Difference(path, steps.PageRows(), colours);
    if (difference.empty() || SameAsNamedFile(steps.PageRows(), colours)) return "";
    // Before any save or load the page start-up drew (a picture of the user's own may leave
    // some of itself on it) is what closing would give back, under no name or the default
    // one, which names the same file (one that may not draw, being damaged).
    if (!opened_ && model_.Events == 0 &&
        NameSavedUnder(state_.Documents.FileName) == NameSavedUnder("") &&
        SameColours(colours, start_.Colours) &&
        PageDifference(steps.PageRows().data(), start_.Rows.data(), -1).empty())
      return "";
    if (!state_.Documents.FileName.empty()) return difference;
    const std::string blank = Difference("", steps.PageRows(), colours);
    return blank.empty() ? "" : "with no name " + blank + ", and " + difference;
  }

  // The file of the page's name the page is held to: the one it was last saved to or loaded
  // from under the name NAME: holds, or else the .vrn of that name. With no name, SAVE VRN and
  // LOAD VRN take vrn.vrn; a blank page then loses nothing either.
  std::string NamedPath() const {
    const std::string name = state_.Documents.FileName.empty() ? std::string(DefaultPageName)
                                                               : state_.Documents.FileName;
    return !model_.Path.empty() && model_.Name == state_.Documents.FileName
               ? model_.Path
               : NamedFile(name + ".vrn");
  }

  // The file an outside act acts on: the page as opened, the file it was last saved to or
  // loaded from (a new name of no file leaves it held there), or the file of its name.
  std::string HeldFile() const {
    if (model_.Opened) return options_.OpenedPage;
    return model_.Path.empty() ? NamedPath() : model_.Path;
  }

  // The history is tried where the session runs, and again at its end: undone as far as it
  // goes and redone as far as that, twice, by the step taker as the window's undo and redo
  // reach it, with no pass between. The first time gives back everything but the cursor,
  // which moves without a step; the second gives back the cursor the steps carry too.
  void TryHistory() {
    for (const bool with_cursor : {false, true}) {
      const PageLook before = LookAtPage();
      StepTaker& steps = session_.Steps();
      int undone = 0, redone = 0;
      while (steps.Undo()) ++undone;
      while (redone < undone && steps.Redo()) ++redone;
      const PageLook after = LookAtPage();
      const std::string told =
          " after " + std::to_string(undone) + " undos and " + std::to_string(redone) + " redos";
      std::string difference = PageDifference(after.Rows.data(), before.Rows.data(), -1);
      if (!difference.empty()) difference = "pixel " + difference;
      if (difference.empty()) difference = SettingsDifference(before, after, with_cursor);
      if (difference.empty() && redone != undone) difference = "fewer redos than undos";
      if (!difference.empty())
        return Report("history", "the page is not given back" + told + ": " + difference);
      const std::string shadow = PageDifference(steps.PageRows().data(), after.Rows.data(), -1);
      if (!shadow.empty())
        return Report("history", "the session's copy of the page is not the screen" + told +
                                     ": pixel " + shadow);
    }
  }

  // ended_by_itself: the Esc pass has typed its own glyph on the screen, and the page is the
  // one before it, as the session holds it.
  void Finish(ModelEnd& end, bool ended_by_itself) {
    end.Rows = ended_by_itself ? session_.Steps().PageRows() : LookAtPage().Rows;
    end.Colours = session_.Steps().Settings().Colours;
    end.FileName = state_.Documents.FileName;
    end.Modified = session_.Modified();
    end.Unsaved = !SavedDifference().empty();
    end.EndedByItself = ended_by_itself;
    end.ActsDone = acts_;
    if (!ended_by_itself && state_.device.Keyboard().Size() > 0)
      end.Faults.push_back(
          "the script ends with keys not yet taken, so its page is not the one it ends with");
    // Kept pages are written from the session's copy of the page.
    const std::string copy =
        PageDifference(session_.Steps().PageRows().data(), end.Rows.data(), -1);
    if ((options_.CheckSaved || options_.CheckHistory) && !copy.empty())
      Report("copy", "the session's copy of the page is not the screen at the end: pixel " + copy);
    if (options_.CheckHistory && !ended_by_itself) TryHistory();
    for (const auto& [check, first] : first_faults_) {
      const int more = fault_counts_[check] - 1;
      end.Faults.push_back(check + ": " + first +
                           (more > 0 ? " (and " + std::to_string(more) + " more)" : ""));
    }
  }

  void Report(const std::string& check, const std::string& what) {
    if (++fault_counts_[check] > 1) return;
    std::string before;
    for (const std::string& event : events_) before += (before.empty() ? "" : "; ") + event;
    first_faults_[check] = "pass " + std::to_string(passes_) + " (clock " +
                           std::to_string(state_.device.ClockMilliseconds()) + " ms): " + what +
                           (before.empty() ? "" : " [before it: " + before + "]");
  }

 private:
  // An act comes between two passes, or in one (while the NAME: field reads its keys): the
  // page is held to its file once the focus that follows it is taken.
  struct PendingAct {
    std::string File;
    bool Left = false;     // the act left a file there
    bool Taken = false;    // the focus after it is taken
    bool Noticed = false;  // the page was unmodified then, so the focus looked at the file
    std::optional<long long> UnmodifiedSince;  // the clock, while not noticed
  };

  // An act the focus did not look at is seen by the clock's look, which comes every 30 s, once
  // the page shows unmodified; until then the page is held to nothing the model can read.
  bool ActNoticed() {
    PendingAct& act = *act_pending_;
    if (act.Noticed) return true;
    if (session_.Modified()) {
      act.UnmodifiedSince.reset();
      return false;
    }
    const long long now = state_.device.ClockMilliseconds();
    if (!act.UnmodifiedSince) act.UnmodifiedSince = now;
    return now - *act.UnmodifiedSince > EditingSession::AutosaveMilliseconds + ClockLookSlack;
  }

  void HoldToActedFile() {
    model_.Name = state_.Documents.FileName;
    model_.Path = act_pending_->File;
    model_.Opened = false;
    ++model_.Events;
    const auto& bound = state_.Documents.Bound;
    changed_by_act_.reset();
    if (act_pending_->Left && bound && bound->Extension == ".vrn" &&
        bound->File.HostName == act_pending_->File)
      changed_by_act_ = act_pending_->File;
    act_pending_.reset();
  }

  // A SAVE VRN over the page's file that an outside act changed since it was saved or loaded:
  // the first press writes nothing and says so, a second press while that message shows writes.
  void CheckSaveOverChangedFile() {
    if (!changed_by_act_ || state_.Hits.SaveButtonState != HitClicked ||
        PageFile(state_.Documents, ".vrn") != *changed_by_act_ || !options_.CheckSaved)
      return;
    // A file gone (its folder too, for the working directory) is written without asking.
    if (!BytesOf(*changed_by_act_)) return changed_by_act_.reset();
    const bool written = state_.Documents.PagesSaved != saves_;
    const std::string file = Quoted(*changed_by_act_);
    if (!refusal_shown_ && written)
      Report("saved", "SAVE VRN wrote over " + file +
                          ", which another program changed since, at the first press");
    else if (!refusal_shown_ && !RefusalShown())
      Report("saved",
             "SAVE VRN over " + file + ", which another program changed since, did not say so");
    else if (refusal_shown_ && !written && RefusalShown())
      Report("saved",
             "a second SAVE VRN over " + file + " while the message showed did not write it");
  }

  // The title strip shows that the page's file was changed by another program since.
  bool RefusalShown() {
    std::string error;
    auto nothing = ParseScript("", "scratch", error);
    Surface screen;
    ScriptDevice device(screen, std::move(*nothing));
    EditorState scratch(screen, device, PaintToolsInCycle);
    ShowTitleMessage(scratch, ChangedOnDiskMessage());
    const std::vector<std::uint8_t> rows = PageRowsOf(state_, grid_);
    for (int y = TitleMessageTop; y <= TitleMessageBottom; ++y)
      if (std::memcmp(rows.data() + static_cast<std::size_t>(y) * ScreenWidth + TitleMessageLeft,
                      screen.Row(y) + TitleMessageLeft, TitleMessageRight - TitleMessageLeft + 1))
        return false;
    return true;
  }

  // The bytes of a plain file by its name in the working directory, as the editor finds it.
  static std::optional<std::string> BytesOf(const std::string& name) {
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(name, error)) return std::nullopt;
    return ReadBytes(name);
  }

  // True when the pass saved or loaded.
  bool NoteSaveOrLoad() {
    const bool saved = state_.Documents.PagesSaved != saves_;
    if (saved) {
      saves_ = state_.Documents.PagesSaved;
      Note(NamedFile(state_.Documents.FileName + ".vrn"));
    }
    const bool rpg = state_.Hits.RpgButtonState == HitClicked;
    if (state_.Hits.LoadButtonState != HitClicked && !rpg) return saved;
    // NAME: holds code page 437 bytes; the file on the disk has their UTF-8 form.
    const std::string path = NamedFile(state_.Documents.FileName + (rpg ? ".rpg" : ".vrn"));
    Surface scratch;
    if (LoadScreen(scratch, path)) Note(path);
    return true;
  }

  // Undo and redo may rename the page and give the name back between two looks, holding it
  // to the .vrn of its name since: that file is then what the page must equal.
  bool SameAsNamedFile(const std::vector<std::uint8_t>& rows, const PageColours& colours) {
    const std::string path =
        NamedFile(std::string(NameSavedUnder(state_.Documents.FileName)) + ".vrn");
    Surface scratch;
    if (path == model_.Path || !LoadScreen(scratch, path)) return false;
    const auto known = colours_of_files_.find(path);
    const PageColours held = known != colours_of_files_.end() ? known->second : colours;
    const ReloadedPage page = ReloadOntoNewPage(path, held);
    return colours.Background == page.Background && SamePalette(colours, held) &&
           PageDifference(rows.data(), page.Rows.data(), colours.Background).empty();
  }

  // A new name (typed, or given back by undo and redo) holds the page to the .vrn of that name
  // when there is one, with the colours of its own last save or load, or else those in force:
  // the file keeps none. With no such file the page is held to nothing it could equal.
  void NoteRename() {
    if (state_.Documents.FileName == name_) return;
    const std::string path =
        NamedFile(std::string(NameSavedUnder(state_.Documents.FileName)) + ".vrn");
    Surface scratch;
    if (!LoadScreen(scratch, path)) return;
    const auto known = colours_of_files_.find(path);
    model_.Name = state_.Documents.FileName;
    model_.Path = path;
    model_.Colours = known != colours_of_files_.end() ? known->second : ReadColours(state_.screen);
    model_.Opened = false;
    ++model_.Events;
  }

  // An undo or redo given while the NAME: field was open acts on nothing, now or later.
  void CheckFieldUndo() {
    if (!field_only_) return;
    field_only_ = false;
    if (options_.CheckHistory && session_.Steps().History().RedoCount() > redo_before_take_)
      Report("history in NAME:",
             "an undo given while the NAME: field was open is done after it closed");
  }

  // What the session did last, for the failure message.
  void NoteEvents() {
    const PageHistory& history = session_.Steps().History();
    if (history.RedoCount() > redo_count_)
      Event(std::to_string(history.RedoCount() - redo_count_) + " undos");
    else if (history.RedoCount() < redo_count_ && history.UndoCount() > undo_count_)
      Event(std::to_string(redo_count_ - history.RedoCount()) + " redos");
    if (state_.Documents.FileName != name_) Event("NAME: " + Quoted(state_.Documents.FileName));
    if (session_.Modified() != modified_) Event(session_.Modified() ? "modified" : "unmodified");
    redo_count_ = history.RedoCount();
    undo_count_ = history.UndoCount();
    name_ = state_.Documents.FileName;
    modified_ = session_.Modified();
  }

  void Event(const std::string& what) {
    events_.push_back("pass " + std::to_string(passes_) + " " + what);
    if (events_.size() > 12) events_.pop_front();
  }

  void Note(const std::string& path) {
    Event((path.ends_with(".rpg")                        ? "L RPG of "
           : state_.Documents.PagesSaved != saves_noted_ ? "SAVE VRN to "
                                                         : "LOAD VRN of ") +
          Quoted(path));
    saves_noted_ = state_.Documents.PagesSaved;
    changed_by_act_.reset();
    model_.Name = state_.Documents.FileName;
    model_.Path = path;
    model_.Colours = ReadColours(state_.screen);
    colours_of_files_[path] = model_.Colours;
    model_.Opened = false;
    ++model_.Events;
  }

  std::string Difference(const std::string& path, const std::vector<std::uint8_t>& rows,
                         const PageColours& colours) {
    if (!reloaded_ || reloaded_path_ != path || reloaded_events_ != model_.Events) {
      reloaded_ = ReloadOntoNewPage(path, model_.Colours);
      reloaded_path_ = path;
      reloaded_events_ = model_.Events;
    }
    const std::string shown =
        path.empty() ? std::string("a NEW page") : Quoted(path) + " reloaded onto a NEW page";
    return Difference(*reloaded_, model_.Colours, shown, rows, colours);
  }

  // held: the page and the colours it should have, shown as it is named in the message.
  static std::string Difference(const ReloadedPage& held, const PageColours& held_colours,
                                const std::string& shown, const std::vector<std::uint8_t>& rows,
                                const PageColours& colours) {
    if (colours.Background != held.Background)
      return "its background is " + std::to_string(colours.Background) + ", " + shown + " has " +
             std::to_string(held.Background);
    if (!SamePalette(colours, held_colours)) return "its colours are not those of " + shown;
    const std::string pixel = PageDifference(rows.data(), held.Rows.data(), colours.Background);
    return pixel.empty() ? "" : "it is not " + shown + ": pixel " + pixel;
  }

  PageLook LookAtPage() {
    return {PageRowsOf(state_, grid_), session_.Steps().Settings(), state_.Documents.FileName,
            state_.Colours.BackgroundColour};
  }

  EditingSession& session_;
  EditorState& state_;
  const ModelOptions& options_;
  std::filesystem::path folder_;
  SoakRandom random_;
  std::optional<OpenedPage> opened_;
  GridPattern grid_;
  SavedModel model_;
  std::map<std::string, PageColours> colours_of_files_;  // by path, at their last save or load
  struct {
    std::vector<std::uint8_t> Rows;
    PageColours Colours;
  } start_;
  std::uint64_t saves_ = 0, saves_noted_ = 0;
  std::size_t undo_count_ = 0, redo_count_ = 0;
  std::string name_;
  bool modified_ = false;
  std::deque<std::string> events_;
  bool field_only_ = false;
  std::size_t redo_before_take_ = 0;
  std::optional<ReloadedPage> reloaded_;
  std::string reloaded_path_;
  std::uint64_t reloaded_events_ = 0;
  long long passes_ = 0;
  std::vector<DoneAct> acts_;
  std::optional<PendingAct> act_pending_;
  std::optional<std::string> changed_by_act_;  // the page's file, changed by an act since bound
  bool refusal_shown_ = false;                 // at the last look
  std::map<std::string, std::string> first_faults_;
  std::map<std::string, int> fault_counts_;
};

}  // namespace

std::string PageDifference(const std::uint8_t* page, const std::uint8_t* wanted, int background) {
  std::string first;
  int count = 0, left = ScreenWidth, right = -1, top = ScreenHeight, bottom = -1;
  for (int y = PageTop; y <= PageBottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
    if (std::memcmp(page + row + PageLeft, wanted + row + PageLeft, PageRight - PageLeft + 1) == 0)
      continue;
    for (int x = PageLeft; x <= PageRight; ++x) {
      const std::size_t at = row + x;
      const int found = page[at], expected = wanted[at];
      const bool blank =
          (found == 0 || found == background) && (expected == 0 || expected == background);
      if (found == expected || blank) continue;
      if (first.empty())
        first = std::string("(") + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                std::to_string(found) + ", not " + std::to_string(expected);
      ++count;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
      bottom = std::max(bottom, y);
    }
  }
  if (count < 2) return first;
  return first + ", " + std::to_string(count) + " pixels in all, in (" + std::to_string(left) +
         ", " + std::to_string(top) + ")-(" + std::to_string(right) + ", " +
         std::to_string(bottom) + ")";
}

ModelEnd RunModelSession(const std::string& script_text, const std::filesystem::path& folder,
                         const ModelOptions& options) {
  ModelEnd end;
  std::string error;
  auto script = ParseScript(script_text, "session.script", error);
  if (!script) {
    end.Faults.push_back("the script is refused: " + error);
    return end;
  }
  const InFolder in_folder(folder);
  Surface screen;
  WatchedDevice device(screen, std::move(*script));
  EditorState state(screen, device, PaintToolsInCycle);
  // The program's own decoder: a dropped picture that the 16-colour reader refuses is stamped.
  SdlPictureDecoder decoder;
  state.Documents.Decoder = &decoder;
  SessionOptions session_options;
  session_options.OpenPage = options.OpenedPage;
  EditingSession session(state, session_options);
  // The state listing as the program's own, for a state command in the script.
  device.SetStateSource([&state, &session] {
    auto variables = ListStateVariables(state);
    for (auto& variable : session.StateVariables()) variables.push_back(std::move(variable));
    return variables;
  });
  StartupOptions startup;
  startup.SpriteFile = FindPointerPicture(options.ProgramDirectory);
  const FolderSnapshot files_given = TakeSnapshot(folder);
  std::optional<OpenedPage> opened;
  if (!options.OpenedPage.empty()) opened = OpenOnScratch(startup, options.OpenedPage);
  std::optional<SessionWatcher> watcher;
  int code = 0;
  bool ended_by_itself = false;
  try {
    if (!StartUp(state, startup) || !session.Begin() || (!options.OpenedPage.empty() && !opened)) {
      end.Faults.push_back("the editor did not start");
      return end;
    }
    if (options.CheckSaved && TakeSnapshot(folder) != files_given)
      end.Faults.push_back("saved: the start-up changed the folder" +
                           (opened ? " in opening " + JsonString(options.OpenedPage) : ""));
    watcher.emplace(session, options, std::move(opened), std::filesystem::absolute(folder));
    device.AtEachPollPoint = [&watcher] { watcher->Look(); };
    device.BeforeCommandsTaken = [&watcher](int given, int in_field) {
      watcher->NoteCommandsTaken(given, in_field);
    };
    device.NameFieldOpen = [&state] { return state.Hits.NameFieldState == HitClicked; };
    device.ActOutside = [&watcher] { watcher->ActOutside(); };
    PassEnd next = PassEnd::LoopHead;
    while (next != PassEnd::EndProgram) next = session.RunTurn(next);
    ended_by_itself = true;
  } catch (const ProgramExit& exit) {
    code = exit.Code;
  }
  device.AtEachPollPoint = nullptr;
  device.BeforeCommandsTaken = nullptr;
  device.ActOutside = nullptr;
  if (code != 0) end.Faults.push_back("the script ended with exit code " + std::to_string(code));
  if (watcher) watcher->Finish(end, ended_by_itself);
  return end;
}

}  // namespace pagedit::soak
