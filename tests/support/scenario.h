// SPDX-License-Identifier: MIT
#pragma once
// Scripted games on the in-memory host.

#include <functional>
#include <string>
#include <vector>

#include "big5/encode_big5.h"
#include "console/program_end.h"
#include "content/levels.h"
#include "support/scripted_host.h"

namespace polity::testing {

// The Big5 bytes of a UTF-8 text, for the screens a test expects.
inline std::string big5Bytes(std::string_view utf8) { return polity::big5::encodeBig5(utf8).value(); }

// Keys of one read as text: '\r' Enter, '\b' Backspace, "\x1b[D" Left, '\x1b' Esc.
using Reply = std::string;

struct Outcome {
  int status = 0;
  std::string transcript;  // every read's screen with the keys typed there, then the end
  std::vector<console::Screen> readScreens;  // the screen as each read began
  std::vector<std::pair<int, int>> readPositions;  // the cursor as each read began
  console::Screen finalScreen;
  std::size_t tones = 0;
  console::Nanos elapsed = 0;
};

void pressKeys(ScriptedHost& host, const Reply& reply);

// The keys of replies [from, to) typed one after another.
std::string keysOf(const std::vector<Reply>& replies, std::size_t from, std::size_t to);

// Plays the whole program with `replies` typed one per read; input ends after the last.
Outcome play(const std::vector<Reply>& replies, int startHours = 10, int startMinutes = 0,
             int startSeconds = 0);
// The same for another program than the game's on the host, returning its exit status.
Outcome playProgram(const std::vector<Reply>& replies, const std::function<int(console::Host&)>& program);

// The answers that score every blank of a level, each followed by Enter, then the two
// review waits.
std::vector<Reply> perfectLevel(const content::LevelSpec& level);
// Every blank answered wrongly (the next listed slot), then the two review waits.
std::vector<Reply> wrongLevel(const content::LevelSpec& level);
// The first `right` blanks answered right and the rest wrong, then the review waits.
std::vector<Reply> levelWithRight(const content::LevelSpec& level, int right);

// Replies from the preface to the report, every level as given by `levelReplies`
// (play position 1..8), stopping where a level ends the game.
std::vector<Reply> wholeGame(const std::vector<std::vector<Reply>>& levelReplies);
std::vector<Reply> perfectGame();

}  // namespace polity::testing
