// SPDX-License-Identifier: MIT
#include "support/scenario.h"

#include <cstdio>

#include "display/display.h"
#include "game/game.h"

namespace polity::testing {

using console::Key;

void pressKeys(ScriptedHost& host, const Reply& reply) {
  for (std::size_t i = 0; i < reply.size(); ++i) {
    const char c = reply[i];
    if (c == '\r') {
      host.press(Key::of(Key::Kind::enter));
    } else if (c == '\b') {
      host.press(Key::of(Key::Kind::backspace));
    } else if (c == '\x1b' && reply.compare(i, 3, "\x1b[D") == 0) {
      // Tested before the lone Esc because both begin with the same byte. The skip of two passes
      // over "[D", and the loop's own step passes over the Esc.
      host.press(Key::of(Key::Kind::left));
      i += 2;
    } else if (c == '\x1b') {
      // Only Left is known as a sequence: "\x1b[C" would press Escape, then '[' and 'C' as
      // printable keys.
      host.press(Key::of(Key::Kind::escape));
    } else {
      host.press(Key::printable(c));
    }
  }
}

// A `to` past the end is cut to the replies there are, and a `from` past it gives an empty string.
std::string keysOf(const std::vector<Reply>& replies, std::size_t from, std::size_t to) {
  std::string keys;
  for (std::size_t i = from; i < to && i < replies.size(); ++i) keys += replies[i];
  return keys;
}

namespace {

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\b': out += "\\b"; break;
      default:
        if (static_cast<unsigned char>(c) < 32) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string narrowForm(const console::Screen& screen) {
  return display::screenText(screen, display::AmbiguousWidth::narrow);
}

}  // namespace

namespace {

// Every key is queued before the program starts, so the hook only records. It pairs reads with
// replies by count alone: a read that takes more or less than one reply puts the later "typed"
// labels out of step with the keys. The hook refers to locals here, so the host must start no read
// after this returns; both callers drop it then.
Outcome playOn(ScriptedHost& host, const std::vector<Reply>& replies,
               const std::function<int(console::Host&)>& program) {
  for (const Reply& r : replies) pressKeys(host, r);
  Outcome outcome;
  std::size_t read = 0;
  host.onReadStart = [&](const console::Screen& screen) {
    outcome.readScreens.push_back(screen);
    outcome.readPositions.emplace_back(screen.row(), screen.column());
    // A read beyond the last reply is still recorded, with nothing typed.
    const std::string typed = read < replies.size() ? replies[read] : "";
    outcome.transcript += "## read " + std::to_string(read + 1) + " at " +
                          std::to_string(screen.row()) + "," + std::to_string(screen.column()) +
                          " typed " + jsonString(typed) + "\n" + narrowForm(screen);
    ++read;
  };
  const console::Nanos start = host.monotonicNow();
  outcome.status = program(host);
  outcome.transcript += "## end status " + std::to_string(outcome.status) + "\n" + narrowForm(host.shown());
  outcome.finalScreen = host.shown();
  outcome.tones = host.tones().size();
  outcome.elapsed = host.monotonicNow() - start;
  return outcome;
}

}  // namespace

Outcome play(const std::vector<Reply>& replies, int startHours, int startMinutes, int startSeconds) {
  ScriptedHost host;
  host.setTimeOfDay(startHours, startMinutes, startSeconds);
  return playOn(host, replies, [](console::Host& h) { return game::startProgram(h); });
}

Outcome playProgram(const std::vector<Reply>& replies, const std::function<int(console::Host&)>& program) {
  ScriptedHost host;
  return playOn(host, replies, program);
}

namespace {

std::vector<Reply> levelReplies(const content::LevelSpec& level, int right) {
  std::vector<Reply> replies;
  // The key goes in threes, the answer third in each, and the last three are no blank: 12 entries
  // give 3 blanks, answered at indexes 2, 5 and 8. Fewer than three entries would wrap the
  // unsigned count.
  const std::size_t blanks = level.answerKey.size() / 3 - 1;
  for (std::size_t b = 0; b < blanks; ++b) {
    const int correct = level.answerKey[3 * b + 2];
    // The next slot, wrapping round: with a maxAnswer of 4, 3 becomes 4 and 4 becomes 1. It
    // differs from the right one only if maxAnswer is at least 2.
    const int wrong = correct % level.maxAnswer + 1;
    replies.push_back(std::to_string(static_cast<int>(b) < right ? correct : wrong) + "\r");
  }
  replies.push_back("\r");
  replies.push_back("\r");
  return replies;
}

}  // namespace

// 99 stands for all, which holds while a level has no more blanks than that.
std::vector<Reply> perfectLevel(const content::LevelSpec& level) { return levelReplies(level, 99); }
std::vector<Reply> wrongLevel(const content::LevelSpec& level) { return levelReplies(level, 0); }
std::vector<Reply> levelWithRight(const content::LevelSpec& level, int right) {
  return levelReplies(level, right);
}

std::vector<Reply> wholeGame(const std::vector<std::vector<Reply>>& levels) {
  std::vector<Reply> replies{"\r"};  // preface
  for (std::size_t i = 0; i < levels.size(); ++i) {
    replies.insert(replies.end(), levels[i].begin(), levels[i].end());
    const auto& level = content::LevelCatalogue[i];
    const std::size_t blanks = level.answerKey.size() / 3 - 1;
    int rightAnswers = 0;
    for (std::size_t b = 0; b < blanks && b < levels[i].size(); ++b) {
      // Compared as whole text, so an answer corrected on the way, such as "2\b3\r", does not
      // count as right.
      rightAnswers += levels[i][b] == std::to_string(level.answerKey[3 * b + 2]) + "\r";
    }
    // Reaching the mark exactly passes: at 2 points each and a mark of 10, five right go on and
    // four end the game. Returning here leaves out the interlude and all later levels.
    if (level.passMark && rightAnswers * level.pointsPerRight < *level.passMark) return replies;
    // The index is from 0, so this follows the second level. Without its Enter every later reply
    // would meet the wrong read.
    if (i == 1) replies.push_back("\r");  // foreign-systems interlude
    if (i == 5) replies.push_back("\r");  // 1997 interlude
  }
  // A shorter list of levels gets no closing keys, so its input ends with the last level given.
  if (levels.size() == content::LevelCatalogue.size()) {
    replies.push_back("\r");  // mainstream title
    replies.push_back("\r");  // mainstream table
    replies.push_back("\r");  // conclusion
  }
  return replies;
}

std::vector<Reply> perfectGame() {
  std::vector<std::vector<Reply>> levels;
  for (const auto& level : content::LevelCatalogue) levels.push_back(perfectLevel(level));
  return wholeGame(levels);
}

}  // namespace polity::testing
