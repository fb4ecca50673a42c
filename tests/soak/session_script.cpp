// Time moves on with "wait": a pass counted with "passes" never ends while the NAME: field
// reads its keys, and random clicks open that field at any moment. So "passes" only follows
// an Enter, which closes an open field (and is an ordinary key otherwise), with the buttons up
// and the mouse on the canvas, where no toolbar button can act.
#include "tests/soak/session_script.h"

#include <algorithm>
#include <vector>

#include "tests/soak/odd_files.h"

namespace pagedit::soak {
namespace {

constexpr int EscByte = 27;
constexpr int QuietPasses = 3000;
// A '/' typed into NAME: would name a file outside the session's folder (an absolute path, or
// "../"); it comes only as the scan code after a 0, which leaves the name unopenable.
constexpr int SlashByte = 47;

struct Point {
  int X, Y;
};

// Mouse positions of the toolbar buttons (the Pointer is 8 pixels up and left of the mouse).
const std::vector<Point> ToolbarButtons = {{40, 476},  {91, 476},  {136, 476}, {202, 472},
                                           {283, 476}, {450, 476}, {593, 476}, {620, 476}};
constexpr Point NameField = {450, 476}, SaveButton = {283, 476};

class SessionWriter {
 public:
  // settled: no Esc at all, since one that finds the NAME: field closed ends the session.
  // The case of typed names comes from a stream of its own, so that the actions of a seed are
  // the ones it had before names were typed in capitals too.
  // The outside acts come from a stream of their own too.
  SessionWriter(SoakRandom& random, bool settled)
      : random_(random),
        letters_(SoakRandom(random).Next() ^ 0xCA5E),
        outside_(SoakRandom(random).Next() ^ 0x0075DE),
        settled_(settled) {}

  void Line(const std::string& line) { text_ += line + "\n"; }
  void Wait() {
    Line("wait " + std::to_string(random_.Between(10, random_.OneIn(10) ? 3000 : 120)));
  }
  void MouseTo(Point point) {
    Line("mouse " + std::to_string(point.X) + " " + std::to_string(point.Y));
  }

  // Anywhere, the driver's limits and beyond; now and then hugging an edge.
  Point AnyPoint() {
    if (random_.OneIn(3))
      return {random_.Pick<int>({random_.Between(-40, 20), random_.Between(615, 680)}),
              random_.Pick<int>({random_.Between(-40, 45), random_.Between(440, 520)})};
    return {random_.Between(-40, 680), random_.Between(-40, 520)};
  }

  std::string AnyButton() { return random_.Pick<std::string>({"left", "right", "middle"}); }

  // Every byte but Esc, which ends the session; an extended key is a 0 and its scan code.
  std::string AnyKeyBytes(int count) {
    std::string line = "key";
    for (int index = 0; index < count; ++index) {
      int byte = random_.Between(0, 255);
      while (byte == EscByte || byte == SlashByte) byte = random_.Between(0, 255);
      line += " #" + std::to_string(byte);
      if (byte == 0) line += " #" + std::to_string(random_.Between(0, 255));
    }
    return line;
  }

  void Move() {
    MouseTo(AnyPoint());
    Wait();
  }

  void PressOrRelease() {
    Line(std::string(random_.OneIn(2) ? "press " : "release ") + AnyButton());
    Wait();
  }

  void Drag() {
    const std::string button = random_.OneIn(4) ? "left" : AnyButton();
    MouseTo(AnyPoint());
    Line("press " + button);
    for (int step = random_.Between(1, 6); step > 0; --step) Move();
    Line("release " + button);
    Wait();
  }

  // A block taken near an edge and pasted near another.
  void Block() {
    MouseTo(AnyPoint());
    Line("press right");
    Wait();
    MouseTo(AnyPoint());
    Wait();
    Line("release right");
    Wait();
    MouseTo(AnyPoint());
    Line("key Ctrl+V");
    Wait();
  }

  void ClickToolbar() { Click(random_.Pick(ToolbarButtons)); }
  void ClickSave() { Click(SaveButton); }

  void Click(Point button) {
    MouseTo(button);
    Line("press left");
    Wait();
    Line("release left");
    Wait();
    if (button.X == NameField.X && button.Y == NameField.Y) TypeName();
  }

  // A name the folder has files for, now and then in capitals, which find the same files; or
  // random bytes. Enter keeps it, Esc clears it.
  void TypeName() {
    if (random_.OneIn(3)) {
      Line(AnyKeyBytes(random_.Between(1, 25)));
    } else {
      const std::string& name = random_.Pick(SessionNames());
      if (!name.empty()) Line("text " + (letters_.OneIn(4) ? InCapitals(name) : name));
    }
    Line(!settled_ && random_.OneIn(8) ? "key Esc" : "key Enter");
    Wait();
  }

  // Brush sizes run to their limit of 300 and push against both ends.
  void Brush() {
    const std::string key =
        random_.Pick<std::string>({"Ctrl+S", "Ctrl+A", "Ctrl+E", "Ctrl+R", "Ctrl+X", "Ctrl+Y"});
    std::string line = "key";
    for (int count = random_.Between(1, 35); count > 0; --count) line += " " + key;
    Line(line);
    Wait();
  }

  void Keys() {
    Line(AnyKeyBytes(random_.Between(1, 8)));
    Wait();
  }

  void Passes() { Settle(random_.Between(1, 30)); }

  void Settle(int passes) {
    for (const char* button : {"left", "right", "middle"}) Line(std::string("release ") + button);
    Line("key Enter");
    MouseTo({random_.Between(30, 620), random_.Between(50, 440)});
    Line("passes " + std::to_string(passes));
  }

  // A run of one key, as a held key repeats it.
  void Background() {
    const std::string key = random_.OneIn(2) ? "F9" : "F10";
    std::string line = "key";
    for (int count = random_.Between(1, 20); count > 0; --count) line += " " + key;
    Line(line);
    Wait();
  }

  // Now and then more undos or redos than the history holds steps.
  void History() {
    const std::string command = random_.OneIn(3) ? "redo" : "undo";
    for (int count = random_.OneIn(8) ? 250 : random_.Between(1, 12); count > 0; --count)
      Line(command);
    Wait();
  }

  // One of the folder's odd files, or a name that is not there.
  void Drop() {
    const std::string name = random_.OneIn(10) ? "nincs" : random_.Pick(SessionNames());
    Line("drop " + name + random_.Pick<std::string>({".vrn", ".rpg", ".bmp", ".VRN"}));
    Wait();
  }

  // Characters typed between cursor moves, each one a step of its own: now and then more
  // steps than the history keeps.
  void StepRun() {
    std::string line = "key";
    for (int count = random_.OneIn(4) ? 230 : random_.Between(5, 60); count > 0; --count)
      line += count % 2 == 0 ? " x Down" : " x Up";
    Line(line);
    Wait();
  }

  void Action() {
    using Step = void (SessionWriter::*)();
    static const std::vector<std::pair<int, Step>> steps = {
        {15, &SessionWriter::Move},         {8, &SessionWriter::PressOrRelease},
        {10, &SessionWriter::Drag},         {6, &SessionWriter::Block},
        {12, &SessionWriter::ClickToolbar}, {4, &SessionWriter::Brush},
        {15, &SessionWriter::Keys},         {3, &SessionWriter::Passes},
        {4, &SessionWriter::Background},    {5, &SessionWriter::History},
        {4, &SessionWriter::Drop},          {2, &SessionWriter::StepRun},
    };
    int total = 0;
    for (const auto& step : steps) total += step.first;
    int choice = random_.Between(1, total);
    for (const auto& [weight, step] : steps) {
      if ((choice -= weight) <= 0) return (this->*step)();
    }
  }

  // Now and then another program acts on the page's file, and the user comes back to the window.
  void MaybeActOutside() {
    if (!settled_ || !outside_.OneIn(30)) return;
    // A second editor saving over the page comes as often as all the rest together.
    const int kind = outside_.Between(0, 11);
    acts_.push_back({static_cast<OutsideActKind>(std::min(kind, 6)), outside_.Next()});
    text_ += OutsideActLines(static_cast<int>(acts_.size()));
  }

  std::string Text() const { return text_; }
  const std::vector<OutsideAct>& Acts() const { return acts_; }

 private:
  SoakRandom& random_;
  SoakRandom letters_;
  SoakRandom outside_;
  std::vector<OutsideAct> acts_;
  bool settled_;
  std::string text_;
};

}  // namespace

SessionScript WriteSessionScript(SoakRandom& random, SessionEnd end) {
  SessionWriter writer(random, end == SessionEnd::Settled);
  SessionScript session;
  for (int action = random.Between(100, 400); action > 0; --action) {
    writer.Action();
    writer.MaybeActOutside();
    // Ctrl+Break ends the session at its next key read: rarely in the middle, more often last.
    if (end == SessionEnd::Free && random.OneIn(2000)) {
      writer.Line("break");
      session.SendsBreak = true;
    }
  }
  if (end == SessionEnd::Settled) {
    // Now and then the page is saved last, so that sessions end with nothing unsaved too.
    if (random.OneIn(3)) writer.ClickSave();
    // A pass takes one key: enough of them for every key still typed ahead.
    writer.Settle(QuietPasses);
    session.Text = writer.Text();
    session.Acts = writer.Acts();
    return session;
  }
  if (random.OneIn(10)) writer.Line("key Esc");
  if (random.OneIn(10)) {
    writer.Line("break");
    writer.Line("key a");
    session.SendsBreak = true;
  }
  writer.Line("wait 100");
  session.Text = writer.Text();
  return session;
}

}  // namespace pagedit::soak
