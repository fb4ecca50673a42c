/*
 * Checks scripted runs from the text of a script to the files they leave. Parsing turns text into
 * commands with line numbers; the player then runs them on a clock of its own, which moves only as
 * the tests make passes, wait or read keys. A run ends by throwing ProgramExit, with 0 when the
 * script is done and 65 when a command fails, and the tests turn that into a plain number to
 * compare. File tests work in folders under gtest's temporary directory, and loading and the JSON
 * text are tested without a device.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "backends/script/script_device.h"
#include "backends/script/script_file.h"
#include "backends/script/script_parser.h"
#include "backends/script/state_json.h"
#include "pc/program_exit.h"

namespace pagedit {
namespace {

// Differs from both codes the tests expect, 0 and 65, so a run that simply returns cannot pass for
// one that ended.
constexpr int NotEnded = -1;

// Only ProgramExit is caught; any other exception goes on to gtest and fails the test there.
int ExitCodeOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramExit& exit) {
    return exit.Code;
  }
  return NotEnded;
}

// A parse error is recorded as a failure with its text, and an empty script stands in, so the
// caller goes on without touching an empty optional.
Script Parsed(std::string_view text) {
  std::string error;
  auto script = ParseScript(text, "t.script", error);
  EXPECT_TRUE(script) << error;
  return script.value_or(Script{});
}

// Every field of the command is compared, also those a case leaves at their defaults, so a command
// that fills a field it has no use for fails too.
TEST(ScriptParser, GoodLines) {
  using K = ScriptCommandKind;
  struct Case {
    std::string_view Line;
    K Kind;
    int X = 0, Y = 0;
    long long Amount = 0;
    // Bytes holds what is typed, in code page 437; Argument and Expected stay UTF-8. The same
    // \xc5\x91 therefore becomes \x93 under text but is kept as it is under paste-text.
    std::string Bytes = "", Argument = "", Expected = "";
    MouseButton Button = MouseButton::Left;
  };
  // The key case gives five bytes: 'a', '\r', 65 as 'A', then 0 and 0x3c for F2. Its length is
  // passed because a plain literal would end at the zero. After text, '#' and trailing spaces
  // belong to the text, while the other commands drop a comment. The initialisers must follow the
  // order of the fields in Case.
  const Case cases[] = {
      {.Line = "mouse 10 -5", .Kind = K::Mouse, .X = 10, .Y = -5},
      {.Line = "  mouse 1 2  \r", .Kind = K::Mouse, .X = 1, .Y = 2},
      {.Line = "press right # a comment", .Kind = K::Press, .Button = MouseButton::Right},
      {.Line = "release middle", .Kind = K::Release, .Button = MouseButton::Middle},
      {.Line = "key a Enter #65 F2 # a comment",
       .Kind = K::Key,
       .Bytes = std::string("a\rA\0\x3c", 5)},
      {.Line = "text a # b  ", .Kind = K::Text, .Bytes = "a # b  "},
      {.Line = "text \xc3\xa9t\xc3\xa9", .Kind = K::Text, .Bytes = "\x82t\x82"},
      {.Line = "text \xc5\x91\xe2\x96\xb2\t", .Kind = K::Text, .Bytes = "\x93\x1e\t"},  // ő as ô
      {.Line = "text ", .Kind = K::Text},
      {.Line = "break", .Kind = K::Break},
      {.Line = "passes 3", .Kind = K::Passes, .Amount = 3},
      {.Line = "wait 0", .Kind = K::Wait},
      {.Line = "screenshot out dir/a.png  # c", .Kind = K::Screenshot, .Argument = "out dir/a.png"},
      {.Line = "state s.json", .Kind = K::State, .Argument = "s.json"},
      {.Line = "await ../turn done # c", .Kind = K::Await, .Argument = "../turn done"},
      {.Line = "expect FileName \"\"", .Kind = K::ExpectVariable, .Argument = "FileName"},
      {.Line = "expect FileName A B#1.SCR # c",
       .Kind = K::ExpectVariable,
       .Argument = "FileName",
       .Expected = "A B#1.SCR"},
      {.Line = "expect pixel 1 -2 15", .Kind = K::ExpectPixel, .X = 1, .Y = -2, .Amount = 15},
      {.Line = "copy-text", .Kind = K::CopyText},
      {.Line = "copy-text out dir/a.txt # c", .Kind = K::CopyText, .Argument = "out dir/a.txt"},
      {.Line = "paste-text  \"a # b\\\"\\n\\t\\x01\xc5\x91\"  ",
       .Kind = K::PasteText,
       .Argument = "a # b\"\n\t\x01\xc5\x91"},
      {.Line = "paste-text \"\"", .Kind = K::PasteText},
      {.Line = "expect clipboard \"two\\nlines\\n\"",
       .Kind = K::ExpectClipboard,
       .Expected = "two\nlines\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    const Script script = Parsed("# heading\n\n" + std::string(c.Line) + "\n");
    ASSERT_EQ(script.Commands.size(), 1u);
    const ScriptCommand& command = script.Commands[0];
    EXPECT_EQ(command.Kind, c.Kind);
    EXPECT_EQ(command.Line, 3);
    EXPECT_EQ(command.X, c.X);
    EXPECT_EQ(command.Y, c.Y);
    EXPECT_EQ(command.Amount, c.Amount);
    EXPECT_EQ(command.Bytes, c.Bytes);
    EXPECT_EQ(command.Argument, c.Argument);
    EXPECT_EQ(command.Expected, c.Expected);
    EXPECT_EQ(command.Button, c.Button);
  }
  // An empty script is valid: it parses to no commands and is not an error.
  EXPECT_TRUE(Parsed("").Commands.empty());
}

TEST(ScriptParser, BadLinesAreRefusedWithFileAndLine) {
  struct Case {
    std::string_view Line, Reason;
  };
  // Several cases sit just past a limit: 256 does not fit a byte, 16 is one more than the highest
  // colour, and 99999999999 does not fit a 32-bit int. In \xc3\xa9\xa9 a whole character is
  // followed by a stray continuation byte, so checking only the first character would let it
  // through.
  const Case cases[] = {
      {"jump 1", "unknown command 'jump'"},
      {"Mouse 1 2", "unknown command 'Mouse'"},
      {"mouse 1", "missing argument"},
      {"mouse 1 x", "bad number 'x'"},
      {"mouse 1 2 3", "unexpected argument '3'"},
      {"mouse 99999999999 2", "bad number"},
      {"press", "missing argument"},
      {"press top", "unknown button 'top'"},
      {"key", "missing argument"},
      {"key # only a comment", "missing argument"},
      {"key a Foo", "unknown key name 'Foo'"},
      {"key #256", "bad number '256'"},
      {"text", "missing argument"},
      {"break now", "unexpected argument"},
      {"passes -1", "bad number '-1'"},
      {"passes 1.5", "bad number"},
      {"wait", "missing argument"},
      {"screenshot", "missing argument"},
      {"state # c", "missing argument"},
      {"await", "missing argument"},
      {"expect", "missing argument"},
      {"expect DrawColour", "missing argument"},
      {"expect pixel 1 2", "missing argument"},
      {"expect pixel 1 2 16", "bad number '16'"},
      // Typed text arrives whole or not at all, as a key name does.
      {"text a\xff", "text that is not UTF-8"},
      {"text \xc3", "text that is not UTF-8"},
      {"text \xc3\xa9\xa9", "text that is not UTF-8"},
      {"text x\xe4\xb8\xad", "text that is not UTF-8 or holds a character outside code page 437"},
      {"key \xe4\xb8\xad", "unknown key name"},
      {"key \xff", "unknown key name"},
      {"paste-text", "missing argument to paste-text"},
      {"paste-text abc", "paste-text takes one text in double quotes"},
      {"paste-text \"a\"b\"", "paste-text takes one text in double quotes"},
      {"paste-text \"a\\q\"", "paste-text takes one text in double quotes"},
      {"paste-text \"a\\x4\"", "paste-text takes one text in double quotes"},
      {"paste-text \"a\" # c", "paste-text takes one text in double quotes"},
      {"expect clipboard", "missing argument to expect clipboard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    std::string error;
    EXPECT_FALSE(ParseScript("break\n" + std::string(c.Line) + "\nbreak\n", "t.script", error));
    // rfind with position 0 matches only at the start, so this tests a prefix. A reason may stop
    // early, as "bad number" does for passes 1.5.
    EXPECT_EQ(error.rfind("t.script:2: " + std::string(c.Reason), 0), 0u) << error;
  }
}

TEST(ScriptParser, KeyNamesToBytes) {
  // Keys without a character give two bytes, a zero and a code: F1 to F10 run from 59 to 68. The
  // braces build a string of two chars, where a literal would end at the zero. Ctrl with a letter
  // gives its place in the alphabet in either case: A is 1, z is 26.
  const std::pair<std::string_view, std::string> known[] = {
      {"a", "a"},
      {"#", "#"},
      {"\xc3\xa9", "\x82"},
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Tab", "\t"},
      {"Backspace", "\b"},
      {"Space", " "},
      {"F1", {'\0', 59}},
      {"F10", {'\0', 68}},
      {"Up", {'\0', 72}},
      {"Down", {'\0', 80}},
      {"Left", {'\0', 75}},
      {"Right", {'\0', 77}},
      {"Home", {'\0', 71}},
      {"End", {'\0', 79}},
      {"PgUp", {'\0', 73}},
      {"PgDn", {'\0', 81}},
      {"Insert", {'\0', 82}},
      {"Delete", {'\0', 83}},
      {"Ctrl+A", "\x01"},
      {"Ctrl+z", "\x1a"},
      {"#0", std::string(1, '\0')},
      {"#255", "\xff"},
  };
  for (const auto& [name, bytes] : known) EXPECT_EQ(KeyBytes(name), bytes) << name;
  // Each is a near miss of a good name: F11 follows the last function key known, Ctrl+1 has no
  // letter, and "ab" is neither one character nor a name.
  for (std::string_view name : {"F11", "Ctrl+1", "Ctrl+", "#256", "#-1", "ab", "\xe4\xb8\xad"})
    EXPECT_FALSE(KeyBytes(name)) << name;
}

// gtest builds a new fixture for each test, so no pixel or clock carries over. The device is
// declared after the screen it is given, and so is destroyed before it.
class ScriptPlayer : public ::testing::Test {
 protected:
  // A second call destroys the device of the first, and with it any reference returned earlier.
  // Tests use this to run several scripts on one screen, each from a fresh device.
  ScriptDevice& Start(std::string_view text) {
    device_.emplace(screen_, Parsed(text));
    // Fixed values stand in for the program's variables. The name is in code page 437, where \x82
    // is é, so the tests can see it turned into UTF-8 for comparison and messages.
    device_->SetStateSource([] {
      return std::vector<StateVariable>{{"DrawColour", 4LL},
                                        {"FileName", std::string("\x82t\x82.scr")}};
    });
    return *device_;
  }

  Surface screen_;
  std::optional<ScriptDevice> device_;
};

TEST_F(ScriptPlayer, PassesHandBackAtTheNthFollowingPollPoint) {
  ScriptDevice& device = Start("key a\npasses 2\nkey b\nwait 1000\n");
  device.WaitMilliseconds(50);  // the start-up's own waits run no command
  EXPECT_EQ(device.Keyboard().Size(), 0u);
  // The first poll point types a and starts the two passes, the second ends one of them, and the
  // third ends the other and types b in the same call.
  const std::size_t after_each_poll_point[] = {1, 1, 2};
  for (std::size_t expected : after_each_poll_point) {
    device.AtPollPoint();
    EXPECT_EQ(device.Keyboard().Size(), expected);
  }
  // The wait began at 50 + 2 = 52 and is due at 1052. This brings the clock to 1051, one short, so
  // the poll point after it must not end the script.
  device.WaitMilliseconds(999);
  device.AtPollPoint();
  EXPECT_EQ(ExitCodeOf([&] { device.WaitMilliseconds(1); }), 0);  // the script is done
  EXPECT_EQ(device.ClockMilliseconds(), 1052);  // two passes without a wait cost 1 ms each
}

TEST_F(ScriptPlayer, WaitResumesInsideTheWaitThatReachesTheTime) {
  ScriptDevice& device = Start("wait 100\nkey x\nwait 5000\n");
  device.WaitMilliseconds(30);
  device.AtPollPoint();
  device.WaitMilliseconds(60);
  device.AtPollPoint();  // poll points between run nothing
  device.AtPollPoint();  // after a pass without a wait: 1 ms
  EXPECT_EQ(device.Keyboard().Size(), 0u);
  // A field reading its own keys: the read waits until the script types.
  EXPECT_EQ(device.ReadKeyByte(), 'x');
  // The wait began at clock 30, so x is due at 130. Before the read the clock stood at 30 + 60 + 1
  // = 91; the read moves it on by itself and returns just after the due time.
  EXPECT_EQ(device.ClockMilliseconds(), 131);
}

TEST_F(ScriptPlayer, APassThatNeverEndsFailsAfterSixtySeconds) {
  ScriptDevice& device = Start("passes 3\n");
  device.AtPollPoint();
  device.WaitMilliseconds(59'000);
  device.AtPollPoint();  // each pass has its own 60 s
  // Exactly 60 s into the second pass is still allowed: a ProgramExit here would be outside
  // ExitCodeOf and fail the test. The read then takes the clock past the limit. In all 119 s have
  // gone by, so one limit shared by the passes would have struck earlier.
  device.WaitMilliseconds(60'000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ExitCodeOf([&] { device.ReadKeyByte(); }), 65);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "t.script:1: expected a pass to end within 60 s, found none\n");
}

TEST_F(ScriptPlayer, TheEndOfTheScriptEndsTheRun) {
  ScriptDevice& device = Start("mouse 5 6\npress left\n");
  EXPECT_EQ(ExitCodeOf([&] { device.AtPollPoint(); }), 0);
  // The exit is an exception and the device outlives it, so what the last commands did can still
  // be read. This must come before the next Start, which destroys this device.
  EXPECT_EQ(device.Mouse().X(), 5);
  EXPECT_TRUE(device.Mouse().ButtonHeld(MouseButton::Left));
  EXPECT_EQ(ExitCodeOf([&] { Start("").AtPollPoint(); }), 0);
}

TEST_F(ScriptPlayer, Expect) {
  struct Case {
    std::string_view Script;
    int ExitCode;
    // Left empty, only the exit code is compared.
    std::string_view Message = "";
  };
  const Case cases[] = {
      {"expect DrawColour 4", 0},
      {"expect FileName \xc3\xa9t\xc3\xa9.scr", 0},
      {"mouse 700 -3\nexpect MouseX 639\nexpect MouseY 0\nexpect Clock 20\nexpect getbkcolor 0", 0},
      {"expect pixel 3 4 9", 0},
      {"break\nexpect DrawColour 5", 65, "t.script:2: expected DrawColour 5, found 4\n"},
      {"expect DrawColour four", 65},
      {"expect FileName \"\"", 65,
       "t.script:1: expected FileName \"\", found \"\xc3\xa9t\xc3\xa9.scr\"\n"},
      {"expect Missing 1", 65, "t.script:1: expected Missing 1, found no such variable\n"},
      {"expect pixel 3 4 0", 65, "t.script:1: expected pixel 3 4 0, found 9\n"},
      // What the script says is shown escaped: it never reaches the terminal as commands.
      {"expect \x1b]0;x\x07 \x1b[2J", 65,
       "t.script:1: expected \\e]0;x\\x07 \\e[2J, found no such variable\n"},
  };
  // Drawn once, before the loop: every device is started on this same screen, so both pixel cases
  // see colour 9.
  screen_.putpixel(3, 4, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Script);
    ScriptDevice& device = Start(c.Script);
    // Puts the clock at 20 for the case that expects it. The mouse in that case is held to the
    // screen: 700 becomes 639 and -3 becomes 0.
    device.WaitMilliseconds(20);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf([&] { device.AtPollPoint(); }), c.ExitCode);
    const std::string message = testing::internal::GetCapturedStderr();
    if (!c.Message.empty()) {
      EXPECT_EQ(message, c.Message);
    }
  }
}

TEST_F(ScriptPlayer, StateAndScreenshotFiles) {
  const auto directory = std::filesystem::path(testing::TempDir()) / "script_test";
  std::filesystem::create_directories(directory);
  const std::string state_file = (directory / "state.json").string();
  const std::string missing = (directory / "no such folder").string();
  EXPECT_EQ(ExitCodeOf([&] {
              Start("state " + state_file + "\nscreenshot " + (directory / "s.png").string())
                  .AtPollPoint();
            }),
            0);
  std::stringstream contents;
  contents << std::ifstream(state_file).rdbuf();
  EXPECT_NE(contents.str().find("\"DrawColour\": 4,"), std::string::npos) << contents.str();
  EXPECT_NE(contents.str().find("\"MouseMaxX\": 639,"), std::string::npos) << contents.str();
  EXPECT_TRUE(std::filesystem::exists(directory / "s.png"));

  // A missing folder is not created: either command ends the run with 65 and names its line.
  for (const std::string& command :
       {"state " + missing + "/s.json", "screenshot " + missing + "/s.png"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf([&] { Start(command).AtPollPoint(); }), 65) << command;
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("t.script:1: ", 0), 0u);
  }
}

// await holds the script, and its clock, until another program has made the file.
TEST_F(ScriptPlayer, AwaitHoldsUntilTheFileIsThere) {
  const auto directory = std::filesystem::path(testing::TempDir()) / "script_await";
  // A file left by an earlier run would end the await at once, and the test would prove nothing.
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  const auto done = directory / "done";
  // The closing wait keeps the script unfinished, so the poll point returns. Were it to throw at
  // the script's end, the thread would be destroyed before its join, which ends the whole process.
  ScriptDevice& device = Start("await " + done.string() + "\nkey a\nwait 10\n");
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream(done) << "";
  });
  device.AtPollPoint();
  other.join();
  EXPECT_EQ(device.Keyboard().Size(), 1u);
  // About 50 ms of real time went by, but the script's own clock did not move.
  EXPECT_EQ(device.ClockMilliseconds(), 0);
}

// A file that is cut off by a full disk must not stay behind looking like a result.
TEST_F(ScriptPlayer, AFailedWriteLeavesNoFile) {
  const auto directory = std::filesystem::path(testing::TempDir()) / "script_full_disk";
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal kills the process when a write passes the limit; ignored, the write
  // fails with an error that the code under test can report.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again afterwards. It holds for
  // every file written, including the one gtest captures stderr in, so the error line has to fit
  // in 100 bytes, while both outputs must be longer than that to fail.
  small.rlim_cur = 100;  // the write past it fails as on a full disk
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (const char* command : {"state", "screenshot"}) {
    testing::internal::CaptureStderr();
    const int code = ExitCodeOf(
        [&] { Start(std::string(command) + " " + (directory / "out").string()).AtPollPoint(); });
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 65) << command;
    EXPECT_NE(message.find("cannot be written to " + (directory / "out").string() + ": "),
              std::string::npos)
        << message;
    EXPECT_FALSE(std::filesystem::exists(directory / "out")) << command;
  }
  // The limit goes back before the handler: in the other order, a long write in between could kill
  // the process.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);
  // A device is refused and left where it is.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ExitCodeOf([&] { Start("state /dev/full").AtPollPoint(); }), 65);
  testing::internal::GetCapturedStderr();
  // Removing the target after a failed write, as is right for a plain file, would take the device
  // away where the tests run as root.
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// Only a plain file, or a link to one, is written: a FIFO is refused at once whether or not
// something reads it, and so is a device, each with one line.
TEST_F(ScriptPlayer, StateAndScreenshotWriteOnlyPlainFiles) {
  const auto directory = std::filesystem::path(testing::TempDir()) / "script_plain_files";
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  const std::string fifo = (directory / "fifo").string(),
                    plain = (directory / "plain.json").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(fifo, directory / "to_fifo");
  // The target does not exist yet, so writing through this link has to create it.
  std::filesystem::create_symlink(plain, directory / "to_plain");
  // Returns a result instead of asserting, so that a caller can stop the test on it. It gives up
  // at the first command with the wrong exit code; a wrong message is recorded but does not stop
  // it.
  const auto refuses = [this](const std::string& target) {
    for (const std::string command : {"state", "screenshot"}) {
      testing::internal::CaptureStderr();
      const int code = ExitCodeOf([&] { Start(command + " " + target).AtPollPoint(); });
      const std::string message = testing::internal::GetCapturedStderr();
      EXPECT_EQ(message, "t.script:1: the " + command + " cannot be written to " + target +
                             ": not a plain file\n");
      if (code != 65)
        return testing::AssertionFailure() << command << " " << target << " ended with " << code;
    }
    return testing::AssertionSuccess();
  };
  // Non-blocking, as opening a FIFO for reading would otherwise wait for a writer. With this end
  // open, a writer could open the FIFO and put bytes in, which is the case checked first.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  for (const std::string& target :
       {fifo, (directory / "to_fifo").string(), std::string("/dev/null")})
    ASSERT_TRUE(refuses(target));
  char byte = 0;
  // An empty FIFO gives 0 with no writer, or -1 if one still has it open; only bytes that were
  // really written give 1.
  EXPECT_LE(read(reader, &byte, 1), 0) << "bytes went into the FIFO";
  close(reader);
  EXPECT_TRUE(refuses(fifo));  // with no reader: no wait for one

  EXPECT_EQ(ExitCodeOf([&] { Start("state " + (directory / "to_plain").string()).AtPollPoint(); }),
            0);
  // Writing must go through the link: putting a new file in its place would leave the link's name
  // as a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(directory / "to_plain"));
  EXPECT_GT(std::filesystem::file_size(plain), 0u);
}

TEST(ScriptFile, RefusesWhatCannotBeRead) {
  const auto directory = std::filesystem::path(testing::TempDir()) / "script_file_test";
  std::filesystem::create_directories(directory);
  std::ofstream(directory / "good.script") << "mouse 1 2\n";
  std::string error;
  const auto good = LoadScript((directory / "good.script").string(), error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->Commands.size(), 1u);
  // A directory exists and yet holds no text to read, so testing for existence alone would not
  // refuse it. The error string is reused and must be replaced each time, not added to.
  for (const auto& bad : {directory, directory / "missing.script"}) {
    EXPECT_FALSE(LoadScript(bad.string(), error)) << bad;
    EXPECT_EQ(error, bad.string() + ": the script cannot be read");
  }
}

TEST(ScriptStateJson, NumbersStringsAndEscapes) {
  // The number stays bare and the text is quoted, with its quote and backslash escaped and \x82
  // turned into the UTF-8 for é. The variables keep their order, and no comma follows the last.
  const std::string json = StateToJson({{"A", -3LL}, {"S", std::string("a\"b\\c\x82")}});
  EXPECT_EQ(json, "{\n  \"A\": -3,\n  \"S\": \"a\\\"b\\\\c\xc3\xa9\"\n}\n");
  EXPECT_EQ(JsonString("\x01\n"), "\"\\u0001\\n\"");
}

}  // namespace
}  // namespace pagedit
