// SPDX-License-Identifier: MIT
#include "host/terminal/command_line/options.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "console/screen_model.h"
#include "host/terminal/sound/bell_sound.h"
#include "host/terminal/sound/sound_choice.h"
#include "host/terminal/sound/sound_output.h"
#include "host/terminal/sound/stderr_capture.h"
#include "host/terminal/sound/tone_player.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal/sound/tone_sound.h"
#include "host/terminal/output/vt.h"
#include "support/process.h"

namespace polity::terminal {
namespace {

// The options read, and what was said on standard error meanwhile.
struct Parsed {
  // Empty when the arguments were refused, so a test asserts it before reading several fields, and
  // a refusal row expects it to be empty.
  std::optional<Options> options;
  // The raw text, with the program's prefix and the line end still in it. It stays empty for
  // arguments that are accepted.
  std::string said;
};

// Runs parseOptions with standard error diverted, so that a test can compare the message as a
// string. noColor is passed straight on and stands for the default that the environment would have
// given.
Parsed parse(std::vector<std::string_view> arguments, bool noColor = false) {
  // Made before the options are read, or the first message would go to the real standard error and
  // be missing from said.
  sound::StderrCapture capture;
  auto options = parseOptions(arguments, noColor);
  // Restoring ends the capture and hands over its text, so it comes after parseOptions has
  // returned and said all it has to say.
  return {options, capture.restore()};
}

// Pins what an empty command line gives. The tables further down lean on this: a field a row
// leaves out is expected to have its default.
TEST(Options, NoArgumentPlaysWithTheDefaults) {
  const auto parsed = parse({});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->action, Options::Action::play);
  EXPECT_EQ(parsed.options->width, WidthChoice::automatic);
  EXPECT_EQ(parsed.options->colours, Colours::game);
  EXPECT_EQ(parsed.options->sound, sound::Choice::automatic);
}

// The first line sets three options at once, to show that none disturbs another. The rest try the
// remaining values and the short form of help one at a time.
TEST(Options, EachValue) {
  const auto parsed = parse({"--ambiguous-width=wide", "--colour=terminal", "--sound=off"});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->width, WidthChoice::wide);
  EXPECT_EQ(parsed.options->colours, Colours::terminal);
  EXPECT_EQ(parsed.options->sound, sound::Choice::off);
  EXPECT_EQ(parse({"--ambiguous-width=narrow"}).options->width, WidthChoice::narrow);
  EXPECT_EQ(parse({"--sound=bell"}).options->sound, sound::Choice::bell);
  EXPECT_EQ(parse({"--sound=tone"}).options->sound, sound::Choice::tone);
  EXPECT_EQ(parse({"--help"}).options->action, Options::Action::help);
  EXPECT_EQ(parse({"-h"}).options->action, Options::Action::help);
  EXPECT_EQ(parse({"--version"}).options->action, Options::Action::version);
}

// noColor moves only the default. With it set, no arguments give the terminal's colours, while an
// explicit --colour=game still gives the game's.
TEST(Options, NoColorMeansTerminalColoursUnlessAskedOtherwise) {
  EXPECT_EQ(parse({}, true).options->colours, Colours::terminal);
  EXPECT_EQ(parse({"--colour=game"}, true).options->colours, Colours::game);
}

// POSIXLY_CORRECT set or unset while it lives, as it was afterwards.
class PosixlyCorrect {
 public:
  // Saves the old value before changing anything. It is copied into a string because the pointer
  // from getenv may no longer hold once setenv or unsetenv has run.
  explicit PosixlyCorrect(bool set) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (set) {
      // getopt looks only at whether the variable is there, so the value itself does not matter.
      setenv(name, "1", 1);
    } else {
      unsetenv(name);
    }
  }
  // Runs on every way out of the scope, including the early return of a failed ASSERT, so a
  // failing row does not leave the variable changed for later tests.
  ~PosixlyCorrect() {
    if (was_) {
      setenv(name, was_->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A copy would put the old value back a second time, perhaps in the middle of another object's
  // life.
  PosixlyCorrect(const PosixlyCorrect&) = delete;
  PosixlyCorrect& operator=(const PosixlyCorrect&) = delete;

 private:
  static constexpr const char* name = "POSIXLY_CORRECT";
  // Empty when the variable was not set at all, which differs from being set to an empty string:
  // the first is restored by unsetenv, the second by setenv.
  std::optional<std::string> was_;
};

// Makes the label for a failing row. Each argument is followed by a space, so {"--so", "of"}
// becomes "--so of " and a suffix can be added directly.
std::string joined(const std::vector<std::string_view>& arguments) {
  std::string shown;
  for (auto a : arguments) shown.append(a).push_back(' ');
  return shown;
}

// The forms getopt_long reads: a value after = or as the next argument, a long option by
// any prefix naming only it, -- ending the options, and --help or --version ending the
// reading where they stand. Each row: the arguments, and the options they give.
TEST(Options, FormsAsGetoptLongReadsThem) {
  struct Case {
    std::vector<std::string_view> arguments;
    // Rows name only the fields they change. The others keep the defaults of Options and are
    // compared as well, so an option that touched a field of another would be noticed.
    Options expected;
    // True in one row only, where an explicit --color game has to win over it.
    bool noColor = false;
  };
  using A = Options::Action;
  // Where an option is repeated the last value counts. Widths are decimal whatever zeros lead
  // them: 010 is 10, where an octal reading would give 8 and be refused as below the minimum. In
  // the row --width=40 --help the expected width is the default, so help brings along nothing read
  // before it, and the lone --width is not complained of.
  const Case cases[] = {
      {{"--sound", "off"}, {.sound = sound::Choice::off}},
      {{"--sound=off"}, {.sound = sound::Choice::off}},
      {{"--so", "of"}, {.sound = sound::Choice::off}},
      {{"--sound=bell", "--sound", "tone"}, {.sound = sound::Choice::tone}},
      {{"--color=terminal"}, {.colours = Colours::terminal}},
      {{"--color", "game"}, {.colours = Colours::game}, true},
      {{"--colo", "terminal"}, {.colours = Colours::terminal}},  // --colour and --color are one option
      {{"--co=t"}, {.colours = Colours::terminal}},
      {{"--ch=list", "--q"}, {.action = A::chart, .chartName = "list", .questions = true}},
      {{"--chart", "china", "--width=30"}, {.action = A::chart, .glossaryWidth = 30, .chartName = "china"}},
      {{"--chart=china", "--chart=france"}, {.action = A::chart, .chartName = "france"}},
      {{"--pr", "france"}, {.action = A::practice, .practiceName = "france"}},
      {{"--amb=wide"}, {.width = WidthChoice::wide}},
      {{"--ambiguous-width", "narrow"}, {.width = WidthChoice::narrow}},
      {{"--vers"}, {.action = A::version}},
      {{"--v"}, {.action = A::version}},
      {{"--he"}, {.action = A::help}},
      {{"--gl"}, {.action = A::glossary}},
      {{"--glossary", "--width=40"}, {.action = A::glossary, .glossaryWidth = 40}},
      {{"--wi", "010", "--glossary"}, {.action = A::glossary, .glossaryWidth = 10}},
      {{"--width=1000", "--glossary"}, {.action = A::glossary, .glossaryWidth = 1000}},
      {{"--glossary", "--width=0000000000000000000040"}, {.action = A::glossary, .glossaryWidth = 40}},
      {{"--width=30", "--glossary", "--width", "50"}, {.action = A::glossary, .glossaryWidth = 50}},
      {{"--width=40", "--help"}, {.action = A::help}},
      {{"--"}, {}},
      {{"--sound=bell", "--"}, {.sound = sound::Choice::bell}},
      {{"--help", "--version"}, {.action = A::help}},
      {{"--version", "--help"}, {.action = A::version}},
      {{"--version", "--bogus", "extra"}, {.action = A::version}},
      {{"--glossary", "--help"}, {.action = A::help}},
      {{"--glossary", "--version"}, {.action = A::version}},
      {{"-h"}, {.action = A::help}},
      {{"-hh"}, {.action = A::help}},
      {{"-hx"}, {.action = A::help}},
      {{"play", "--help"}, {.action = A::help}},  // operands wait until the options are read
  };
  // With POSIXLY_CORRECT set, getopt_long by itself stops at the first operand; without it, it
  // reads on past operands. Running each row both ways shows that the results do not depend on the
  // variable: {"play", "--help"} gives help in both.
  for (const bool posixlyCorrect : {false, true}) {
    // Lives for one pass over the table, so the variable is set before the first parse and put
    // back before the next pass begins.
    const PosixlyCorrect environment(posixlyCorrect);
    for (const auto& c : cases) {
      SCOPED_TRACE(joined(c.arguments) + (posixlyCorrect ? "(POSIXLY_CORRECT)" : ""));
      const auto parsed = parse(c.arguments, c.noColor);
      // A refused row ends the whole test here, since the comparisons below would read an empty
      // optional. The captured message then tells why it was refused.
      ASSERT_TRUE(parsed.options) << parsed.said;
      // Accepted arguments must also be silent: a warning beside a good result fails the row.
      EXPECT_EQ(parsed.said, "");
      EXPECT_EQ(parsed.options->action, c.expected.action);
      EXPECT_EQ(parsed.options->width, c.expected.width);
      EXPECT_EQ(parsed.options->colours, c.expected.colours);
      EXPECT_EQ(parsed.options->sound, c.expected.sound);
      EXPECT_EQ(parsed.options->glossaryWidth, c.expected.glossaryWidth);
      EXPECT_EQ(parsed.options->chartName, c.expected.chartName);
      EXPECT_EQ(parsed.options->questions, c.expected.questions);
      EXPECT_EQ(parsed.options->practiceName, c.expected.practiceName);
    }
  }
}
// Each row: the arguments, and the one line that names what is wrong with them.
TEST(Options, RefusesWhatItDoesNotKnowNamingIt) {
  // The messages are without prefix and line end, which the loop adds. Some rows pin an order: an
  // unknown option is reported before an earlier operand, and an operand before a --width that
  // lacks its partner. The value 4294967336 is 2^32 + 40, which would pass as 40 if it were cut to
  // 32 bits. --c=t lists --colour but not --color, as the two are one option, whereas --=x fits
  // every long name and lists them all.
  const std::pair<std::vector<std::string_view>, std::string_view> cases[] = {
      {{"--nope"}, "unrecognized option '--nope'"},
      {{"--nope=1"}, "unrecognized option '--nope=1'"},
      {{"--=x"}, "option '--=x' is ambiguous; possibilities: '--ambiguous-width' '--colour' '--color' '--sound' "
                 "'--glossary' '--width' '--chart' '--questions' '--practice' '--help' '--version'"},
      {{"--c=t"}, "option '--c=t' is ambiguous; possibilities: '--colour' '--chart'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-xh"}, "invalid option -- 'x'"},
      {{"play"}, "extra operand 'play'"},
      {{"-"}, "extra operand '-'"},
      {{""}, "extra operand ''"},
      {{"--", "--help"}, "extra operand '--help'"},
      {{"--sound=off", "--", "x", "y"}, "extra operand 'x'"},
      {{"one", "two"}, "extra operand 'one'"},
      {{"one", "--", "two"}, "extra operand 'one'"},
      {{"extra", "--bogus"}, "unrecognized option '--bogus'"},
      {{"--ambiguous-width"}, "option '--ambiguous-width' requires an argument"},
      {{"--sou"}, "option '--sound' requires an argument"},
      {{"--ambiguous-width="}, "invalid argument '' for '--ambiguous-width'; valid arguments are 'auto', 'narrow', 'wide'"},
      {{"--colour=red"}, "invalid argument 'red' for '--colour'; valid arguments are 'game', 'terminal'"},
      {{"--color", "red"}, "invalid argument 'red' for '--color'; valid arguments are 'game', 'terminal'"},
      {{"--sound=loud"}, "invalid argument 'loud' for '--sound'; valid arguments are 'auto', 'tone', 'bell', 'off'"},
      {{"--sound", "--help"}, "invalid argument '--help' for '--sound'; valid arguments are 'auto', 'tone', 'bell', 'off'"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--vers=1"}, "option '--version' doesn't allow an argument"},
      {{"--glossary=yes"}, "option '--glossary' doesn't allow an argument"},
      {{"--glossary", "--bogus"}, "unrecognized option '--bogus'"},
      {{"--glossary", "--width"}, "option '--width' requires an argument"},
      {{"--width=9"}, "invalid argument '9' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width=1001"}, "invalid argument '1001' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width=0"}, "invalid argument '0' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width", "-40"}, "invalid argument '-40' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width=+40"}, "invalid argument '+40' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width= 40"}, "invalid argument ' 40' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width=40x"}, "invalid argument '40x' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width=4294967336"}, "invalid argument '4294967336' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width=99999999999"}, "invalid argument '99999999999' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width="}, "invalid argument '' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--bogus", "--help"}, "unrecognized option '--bogus'"},
      // --width is the glossary's: alone it is refused, once the rest has been read.
      {{"--width=40"}, "--width needs --glossary or --chart"},
      {{"--width", "40", "--sound=off"}, "--width needs --glossary or --chart"},
      {{"--questions", "--glossary"}, "--questions needs --chart"},
      {{"--practice=china", "--width=40"}, "--width needs --glossary or --chart"},
      {{"--width=40", "--sound=loud"}, "invalid argument 'loud' for '--sound'; valid arguments are 'auto', 'tone', 'bell', 'off'"},
      {{"--width=40", "extra"}, "extra operand 'extra'"},
  };
  // The same refusals are expected with and without the variable. {"extra", "--bogus"} depends on
  // it: a reading that stopped at the operand would never reach --bogus.
  for (const bool posixlyCorrect : {false, true}) {
    const PosixlyCorrect environment(posixlyCorrect);
    for (const auto& [arguments, error] : cases) {
      SCOPED_TRACE(joined(arguments) + (posixlyCorrect ? "(POSIXLY_CORRECT)" : ""));
      const auto parsed = parse(arguments);
      EXPECT_FALSE(parsed.options);
      // Compares the whole capture, so a second message, or one from the C library under another
      // program name, fails the row.
      EXPECT_EQ(parsed.said, "polity: " + std::string(error) + "\n");
    }
  }
}

// The C library keeps its place between calls: each reading starts afresh, even after
// one that stopped inside a cluster of short options (-hx stops at the h).
TEST(Options, EachReadingStartsAfresh) {
  // Three ways of stopping early: inside a cluster after a success, at a missing value, and at an
  // unknown letter.
  for (const auto& before : {std::vector<std::string_view>{"-hx"}, {"--sound"}, {"-x"}}) {
    SCOPED_TRACE(joined(before));
    // The result is dropped. Only the place that the reading leaves behind in getopt matters.
    parse(before);
    const auto parsed = parse({"--sound=off"});
    ASSERT_TRUE(parsed.options) << parsed.said;
    EXPECT_EQ(parsed.options->sound, sound::Choice::off);
    // A further reading, now after one that succeeded, must find the x from the start and give the
    // full message.
    EXPECT_EQ(parse({"-x"}).said, "polity: invalid option -- 'x'\n");
  }
}

// Pins where the match on names begins and ends, with near misses beside the names that count.
TEST(Options, MonochromeTerminalsByName) {
  // A suffix after a hyphen keeps vt100-am with vt100, but vt1000 only begins the same way and
  // does not count. Likewise linux-m counts while wsvt25m, with no hyphen before its m, does not,
  // and mono alone is not a terminal without colours.
  const std::pair<std::string_view, bool> cases[] = {
      {"vt100", true},      {"vt52", true},   {"vt220", true},        {"vt100-am", true},     {"vt220-8bit", true},
      {"xterm-mono", true}, {"linux-m", true}, {"ansi-mono", true},   {"xterm-r6", true},     {"sun", true},
      {"xterm", false},     {"xterm-256color", false}, {"vt525", false}, {"vt1000", false},   {"linux", false},
      {"screen", false},    {"wsvt25m", false}, {"tmux-256color", false}, {"", false},        {"mono", false},
  };
  for (const auto& [term, monochrome] : cases) EXPECT_EQ(monochromeTerminal(term), monochrome) << term;
}

// NO_COLOR counts when present and not empty; TERM when it names a terminal without colours.
TEST(Options, TerminalColoursByDefaultFromTheEnvironment) {
  struct Row {
    // Null stands for an unset variable, as getenv would report it, and is kept apart from an
    // empty string.
    const char* noColor;
    const char* term;
    bool terminalColours;
  };
  // Any text at all in NO_COLOR counts, even "0" or a single space. The two variables are joined
  // by or: an empty NO_COLOR does not cancel a vt100.
  const Row rows[] = {
      {nullptr, nullptr, false}, {"", nullptr, false},    {"1", nullptr, true},  {"0", nullptr, true},
      {" ", "xterm", true},      {"", "xterm", false},    {nullptr, "vt100", true}, {"", "vt100", true},
      {nullptr, "xterm-256color", false},
  };
  for (const Row& r : rows) {
    // The value is quoted in the message so that empty and blank ones can be seen, and null is
    // replaced by a word because it cannot be streamed as text.
    EXPECT_EQ(terminalColoursByDefault(r.noColor, r.term), r.terminalColours)
        << "NO_COLOR " << (r.noColor ? std::string("'") + r.noColor + "'" : "unset") << ", TERM "
        << (r.term ? r.term : "unset");
  }
}

// The help says when this build has no tone, and only then.
TEST(Options, HelpNamesAMissingToneOnly) {
  // Includes the line end, so the remark has to close its line in the help.
  constexpr std::string_view noTone = "(this build has no tone: only bell and off)\n";
  EXPECT_NE(usageText(false).find(noTone), std::string::npos);
  EXPECT_EQ(usageText(true).find(noTone), std::string::npos);
}

// The number is made up, so it can only have come from the argument. The rest is compared to the
// last line end.
TEST(Options, VersionInGnuForm) {
  EXPECT_EQ(versionText("9.8.7"),
            "polity 9.8.7\n"
            "Copyright (C) 2026 the polity developers\n"
            "License MIT <https://opensource.org/licenses/MIT>\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

// The factory returns a base pointer, so the class is told by dynamic_cast, which gives null both
// for another class and for no object.
TEST(SoundChoice, EachChoiceGivesItsOutput) {
  std::string error;
  const auto tone = sound::makeSoundOutput(sound::Choice::tone, error);
  // Both kinds of build pass: one with a tone must give it, one without must give no object and an
  // error that mentions the tone, rather than quietly choosing another sound.
  if (sound::toneAvailable()) {
    EXPECT_NE(dynamic_cast<sound::ToneSound*>(tone.get()), nullptr);
  } else {
    EXPECT_EQ(tone, nullptr);
    EXPECT_NE(error.find("tone"), std::string::npos);
  }
  EXPECT_NE(dynamic_cast<sound::BellSound*>(sound::makeSoundOutput(sound::Choice::bell, error).get()), nullptr);
  EXPECT_NE(dynamic_cast<sound::NoSound*>(sound::makeSoundOutput(sound::Choice::off, error).get()), nullptr);
}

// Each round leaves exactly one of the two variables set and asks for the automatic choice.
TEST(SoundChoice, AutomaticIsTheBellOverSsh) {
  // Either variable alone says so: some servers set only one of them.
  for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
           {"SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22"}, {"SSH_TTY", "/dev/pts/3"}}) {
    SCOPED_TRACE(name);
    // Both are cleared first, or a test run that is itself inside an SSH session would pass
    // whichever variable the code looked at.
    unsetenv("SSH_CONNECTION");
    unsetenv("SSH_TTY");
    setenv(name, value, 1);
    std::string error;
    EXPECT_NE(dynamic_cast<sound::BellSound*>(sound::makeSoundOutput(sound::Choice::automatic, error).get()), nullptr);
    unsetenv(name);
  }
}

// Notes when the host lets the sound open its device, and whether the terminal had been
// sent anything by then.
class PrepareSpy final : public sound::SoundOutput {
 public:
  // The descriptor is the master side, where whatever the host writes can be seen arriving. The
  // host owns the spy, so the results go into a vector of the test's own, which has to outlive the
  // host.
  PrepareSpy(int terminal, std::vector<bool>& prepares) : terminal_(terminal), prepares_(prepares) {}
  void prepare() override {
    // A timeout of zero only looks and does not wait: the answer is whether bytes were there at
    // the moment of the call.
    pollfd fd{terminal_, POLLIN, 0};
    // One entry per call, so the length of the vector counts the calls and each value tells
    // whether output had come before it.
    prepares_.push_back(poll(&fd, 1, 0) == 1);
  }
  void schedule(const console::ToneEntry&, Nanos) override {}
  void appendDue(Nanos, std::string&) override {}
  // With nothing ever due, the host has no sound to wait for or send, and the bytes seen on the
  // master are not the spy's.
  std::optional<Nanos> nextDue() const override { return std::nullopt; }

 private:
  int terminal_;
  std::vector<bool>& prepares_;
};

// A pseudo-terminal of 80 x 25 for a host in this process.
using testing::PtyPair;

// The pseudo-terminal and the vector are declared outside the inner block, so both are still there
// when the host and its spy are destroyed.
TEST(TerminalHostSound, PreparedOnceTheFirstFrameIsWritten) {
  PtyPair pty;
  ASSERT_GE(pty.slave, 0);
  std::vector<bool> prepares;
  {
    TerminalHost host(pty.slave, pty.slave, WidthChoice::narrow, Colours::game,
                      std::make_unique<PrepareSpy>(pty.master, prepares));
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    // Starting alone must not open the sound device.
    EXPECT_EQ(prepares, std::vector<bool>{});
    const console::Screen screen;
    host.present(screen, true);
    EXPECT_EQ(prepares, std::vector<bool>{true});  // after the frame's bytes were sent
    // A second frame must leave the vector at its one entry: preparing belongs to the first frame
    // only.
    host.present(screen, false);
    EXPECT_EQ(prepares, std::vector<bool>{true});
    host.finish();
  }
}

// Keys typed after the game stopped reading (a second Enter after the final N) are
// dropped with raw mode, not handed to the shell as a command line.
TEST(TerminalHostEnd, KeysTheGameDidNotReadDoNotReachTheShell) {
  PtyPair pty;
  ASSERT_GE(pty.slave, 0);
  TerminalHost host(pty.slave, pty.slave, WidthChoice::narrow, Colours::game, std::make_unique<sound::NoSound>());
  std::string error;
  ASSERT_TRUE(host.start(error)) << error;
  // Starts with the extra Enter and ends with another, so a shell that got these bytes would take
  // the text between them as a command.
  const std::string typed = "\rrm -rf x\r";
  // Writing to the master is typing at the keyboard. A short write would leave less to drop, so
  // the full length is demanded.
  ASSERT_EQ(write(pty.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  int waiting = 0;
  // The line discipline has them once the kernel's worker has passed them on: soon, but
  // on a loaded machine not within any fixed few milliseconds.
  for (const testing::Deadline deadline(std::chrono::seconds(15)); waiting == 0 && !deadline.passed();) {
    // Asks how many bytes can be read, without taking them. The result is not checked, because a
    // failure leaves waiting at 0 and the assertion after the loop reports it.
    ioctl(pty.slave, FIONREAD, &waiting);
    if (waiting == 0) usleep(1000);
  }
  // Without this the test could pass for nothing: keys that had never arrived would also leave an
  // empty queue after finish.
  ASSERT_GT(waiting, 0);
  host.finish();
  // Checked this time, since a failed call would leave the earlier count in waiting and look like
  // keys left over.
  ASSERT_EQ(ioctl(pty.slave, FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 0);
}

// Ended before its first frame (a signal during the start): the terminal still gets its
// own colours and the cursor back, whatever the program before left it in.
TEST(TerminalHostEnd, EndedBeforeAnyFrameStillHandsTheTerminalBack) {
  PtyPair pty;
  ASSERT_GE(pty.slave, 0);
  TerminalHost host(pty.slave, pty.slave, WidthChoice::narrow, Colours::game, std::make_unique<sound::NoSound>());
  std::string error;
  ASSERT_TRUE(host.start(error)) << error;
  // No present came before it, so what is read below is what starting and finishing write by
  // themselves.
  host.finish();
  std::string shown;
  char buffer[256];
  // The slave is still open, so a read with nothing waiting would block. Polling first ends the
  // loop once the terminal has been quiet for 100 milliseconds.
  for (pollfd fd{pty.master, POLLIN, 0}; poll(&fd, 1, 100) == 1 && (fd.revents & POLLIN);) {
    const ssize_t n = read(pty.master, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  // Compared whole and in order: colours first, then the cursor. It also shows that start sends
  // nothing itself.
  EXPECT_EQ(shown, std::string(vt::resetColours).append(vt::showCursor));
}

// Follows two tones through the queue, stepping the time just below, onto and far past the moments
// they are due.
TEST(BellSound, OneBelPerToneWhenItStarts) {
  sound::BellSound bell;
  // The later tone goes in first, so the answer of 100 below shows that the earliest time leads
  // and not the order of scheduling.
  bell.schedule(console::ToneEntry{1492, 144, 0}, 500);
  bell.schedule(console::ToneEntry{1492, 144, 0}, 100);
  EXPECT_EQ(bell.nextDue(), 100);
  std::string out;
  // At 99 the tone for 100 is not yet due, and at exactly 100 it is.
  bell.appendDue(99, out);
  EXPECT_EQ(out, "");
  bell.appendDue(100, out);
  EXPECT_EQ(out, "\a");
  EXPECT_EQ(bell.nextDue(), 500);
  // Long after 500 the second tone still gives one bell, not several for the delay. out is
  // appended to, so it now holds both.
  bell.appendDue(10'000, out);
  EXPECT_EQ(out, "\a\a");
  EXPECT_FALSE(bell.nextDue());
}

}  // namespace
}  // namespace polity::terminal
