// SPDX-License-Identifier: MIT
#include "play_through.h"

#include <algorithm>
#include <fstream>
#include <numeric>

namespace polity::bench {

using namespace std::chrono_literals;

// Plays a recorded game into a live program key by key and measures what each screen costs. For
// each screen playThrough sends the key, reads until the terminal shows the recorded frame, then
// takes the output gathered since the previous take. The first mismatch ends the loop and is kept
// in the problem text, yet the program is still waited for through finish. The totals are sums
// over the screens kept.
std::size_t PlayedGame::totalBytes() const {
  return std::accumulate(screens.begin(), screens.end(), std::size_t{0},
                         [](std::size_t sum, const ScreenOutput& s) { return sum + s.bytes; });
}

std::size_t PlayedGame::totalLowerBound() const {
  return std::accumulate(screens.begin(), screens.end(), std::size_t{0},
                         [](std::size_t sum, const ScreenOutput& s) { return sum + s.lowerBound; });
}

PlayedGame playThrough(const Command& command, const RecordedGame& game, const PlayOptions& options) {
  PlayedGame played;
  PtyRun run(command);
  std::string who;
  for (const auto& word : command.argv) {
    if (!who.empty()) who += ' ';
    who += word.substr(word.rfind('/') + 1);
  }
  ShownScreen before = blankScreen();
  const std::size_t last = game.screens.size() - 1;
  for (std::size_t i = 0; i <= last && played.problem.empty(); ++i) {
    // Read before the last key is sent: that key ends the program, and its memory can't be read
    // afterwards.
    if (i == last) played.pssKilobytes = run.programPssKilobytes();
    if (i > 0) run.send(game.keys[i - 1]);
    if (i < last) {
      const terminal::Frame& frame = game.screens[i].back();
      const std::set<int> ignored = options.clockDiffers ? game.clockRows[i] : std::set<int>{};
      if (!run.readUntil([&] { return shows(run.terminal(), frame, ignored); }, options.patience)) {
        played.problem = game.name + ": screen " + std::to_string(i) + " not shown as recorded by " + who;
        break;
      }
      // The clock's digits may still be on their way.
      if (!ignored.empty()) run.readUntilQuiet(50ms);
    } else {
      // The test never holds, so reading stops only at the hang-up or when patience runs out.
      run.readUntil([] { return false; }, options.patience);  // to the hang-up
    }
    const std::string output = run.takeOutput();
    if (!options.dumpPrefix.empty()) {
      std::ofstream(options.dumpPrefix + "-" + std::to_string(i) + ".out", std::ios::binary) << output;
    }
    ScreenOutput screen;
    screen.bells = static_cast<std::size_t>(std::count(output.begin(), output.end(), '\a'));
    screen.bytes = output.size() - screen.bells;
    // A one-byte key from '!' to '~' counts as an echo: "7" does, while a space, Enter or a longer
    // key sequence does not.
    screen.echo = i > 0 && game.keys[i - 1].size() == 1 && game.keys[i - 1][0] > ' ' && game.keys[i - 1][0] < 127;
    const ShownScreen after = snapshot(run.terminal());
    screen.lowerBound = lowerBoundBytes(before, after);
    // The last screen is left out, since the program has ended by then. A failure here still keeps
    // this screen's figures before the loop stops.
    if (i < last && cellsOutOfColour(after) != 0) {
      played.problem = game.name + ": screen " + std::to_string(i) + " has cells out of the game's colours (" + who + ")";
    }
    before = after;
    played.screens.push_back(screen);
  }
  const auto cost = run.finish(options.patience);
  if (!cost) {
    if (played.problem.empty()) played.problem = game.name + ": " + who + " did not end";
  } else {
    played.cost = *cost;
  }
  if (!played.problem.empty()) {
    const std::string errors = run.errors();
    if (!errors.empty()) played.problem += " (standard error: " + errors.substr(0, 300) + ")";
  }
  return played;
}

}  // namespace polity::bench
