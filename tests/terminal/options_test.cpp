#include "host/terminal/options.h"

#include <gtest/gtest.h>

#include "host/terminal/sound_choice.h"
#include "host/terminal/sound_output.h"
#include "host/terminal/sound/tone_player.h"
#include "host/terminal/tone_sound.h"

namespace polity::terminal {
namespace {

ParsedOptions parse(std::vector<std::string_view> arguments, bool noColor = false) {
  return parseOptions(arguments, noColor);
}

TEST(Options, NoArgumentPlaysWithTheDefaults) {
  const auto parsed = parse({});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->action, Options::Action::play);
  EXPECT_EQ(parsed.options->width, WidthChoice::automatic);
  EXPECT_EQ(parsed.options->colours, Colours::game);
  EXPECT_EQ(parsed.options->sound, SoundChoice::automatic);
}

TEST(Options, EachValue) {
  const auto parsed = parse({"--ambiguous-width=wide", "--colour=terminal", "--sound=off"});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->width, WidthChoice::wide);
  EXPECT_EQ(parsed.options->colours, Colours::terminal);
  EXPECT_EQ(parsed.options->sound, SoundChoice::off);
  EXPECT_EQ(parse({"--ambiguous-width=narrow"}).options->width, WidthChoice::narrow);
  EXPECT_EQ(parse({"--sound=bell"}).options->sound, SoundChoice::bell);
  EXPECT_EQ(parse({"--sound=tone"}).options->sound, SoundChoice::tone);
  EXPECT_EQ(parse({"--help"}).options->action, Options::Action::help);
  EXPECT_EQ(parse({"--version"}).options->action, Options::Action::version);
}

TEST(Options, NoColorMeansTerminalColoursUnlessAskedOtherwise) {
  EXPECT_EQ(parse({}, true).options->colours, Colours::terminal);
  EXPECT_EQ(parse({"--colour=game"}, true).options->colours, Colours::game);
}

TEST(Options, RefusesWhatItDoesNotKnow) {
  for (std::string_view bad : {"--nope", "-h", "play", "--ambiguous-width", "--ambiguous-width=", "--colour=red",
                               "--sound=loud", "--help=yes"}) {
    const auto parsed = parse({bad});
    EXPECT_FALSE(parsed.options) << bad;
    EXPECT_NE(parsed.error.find(bad), std::string::npos) << bad;
  }
}

TEST(SoundChoice, EachChoiceGivesItsOutput) {
  std::string error;
  const auto tone = makeSoundOutput(SoundChoice::tone, error);
  if (sound::toneAvailable()) {
    EXPECT_NE(dynamic_cast<ToneSound*>(tone.get()), nullptr);
  } else {
    EXPECT_EQ(tone, nullptr);
    EXPECT_NE(error.find("tone"), std::string::npos);
  }
  EXPECT_NE(dynamic_cast<BellSound*>(makeSoundOutput(SoundChoice::bell, error).get()), nullptr);
  EXPECT_NE(dynamic_cast<NoSound*>(makeSoundOutput(SoundChoice::off, error).get()), nullptr);
}

TEST(SoundChoice, AutomaticIsTheBellOverSsh) {
  setenv("SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22", 1);
  std::string error;
  EXPECT_NE(dynamic_cast<BellSound*>(makeSoundOutput(SoundChoice::automatic, error).get()), nullptr);
  unsetenv("SSH_CONNECTION");
}

TEST(BellSound, OneBelPerToneWhenItStarts) {
  BellSound bell;
  bell.schedule(console::ToneEntry{1492, 144, 0}, 500);
  bell.schedule(console::ToneEntry{1492, 144, 0}, 100);
  EXPECT_EQ(bell.nextDue(), 100);
  std::string out;
  bell.appendDue(99, out);
  EXPECT_EQ(out, "");
  bell.appendDue(100, out);
  EXPECT_EQ(out, "\a");
  EXPECT_EQ(bell.nextDue(), 500);
  bell.appendDue(10'000, out);
  EXPECT_EQ(out, "\a\a");
  EXPECT_FALSE(bell.nextDue());
}

}  // namespace
}  // namespace polity::terminal
