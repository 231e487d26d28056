// SPDX-License-Identifier: MIT
#include "figures_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "statistics.h"

namespace polity::bench {

namespace {

// Turns the collected figures into a Markdown report and holds some of them to fixed targets.
// printTable writes the micro-benchmarks, then each game, then start-up and memory, passing its
// cells through the small text helpers to row. One Verdicts object is handed along the way, so
// targets missed in a game and those missed in the start section add up to the number printTable
// returns. judgeScreens first boils a game's screens down to the worst cases and tallies that
// printGame prints. printScreens stands apart: it writes plain aligned text and judges nothing.
std::string format(const char* pattern, double value) {
  // Longer text is cut to 63 characters. The pattern must take exactly one double, since a pattern
  // passed in as a variable gets no compile-time check here.
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string count(long long n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: 1234567 has six
    // left at i = 1 and three at i = 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The unit is picked before rounding: 1500 gives "1.50 µs", while 999.7 is still under 1e3 and
// prints as "1000 ns".
std::string duration(double nanos) {
  if (nanos < 1e3) return format("%.0f ns", nanos);
  if (nanos < 1e6) return format("%.2f µs", nanos / 1e3);
  return format("%.2f ms", nanos / 1e6);
}

std::string milliseconds(double seconds) { return format("%.2f ms", seconds * 1e3); }

// Cells are written as they are, so one holding '|' or a line break would split the row. Each
// table needs its "---" row straight after the heading row; "---:" aligns a column to the right.
void row(std::ostream& out, std::initializer_list<std::string> cells) {
  out << '|';
  for (const auto& c : cells) out << ' ' << c << " |";
  out << '\n';
}

struct Verdicts {
  int unmet = 0;
  // Every call counts, so call it once per target and only when the target applies; rows without a
  // verdict pass "" instead. A comparison with NaN is false and therefore counts as unmet.
  std::string operator()(bool met) {
    unmet += !met;
    return met ? "met" : "**not met**";
  }
};

std::string microName(const MicroResult& r) {
  std::string name = r.name;
  // Google Benchmark joins a benchmark's name and its arguments with '/', which reads better as a
  // space in the table.
  std::replace(name.begin(), name.end(), '/', ' ');
  return name;
}

void printMicro(std::ostream& out, const std::vector<MicroResult>& micro) {
  out << "\n### Micro-benchmarks (Google Benchmark, CPU time per operation)\n\n";
  row(out, {"benchmark", "time", "note"});
  row(out, {"---", "---:", "---"});
  for (const auto& r : micro) {
    std::string note;
    if (r.counters.contains("bytes")) note = count(static_cast<long long>(r.counters.at("bytes"))) + " bytes sent";
    // Comes second so that it replaces the byte note when a benchmark sets both counters. An
    // iteration covers all the values, so 800 ns over 8 values reads "100 ns per value".
    if (r.counters.contains("values")) {
      note = duration(r.cpuNanos / r.counters.at("values")) + " per value";
    }
    row(out, {microName(r), duration(r.cpuNanos), note});
  }
}

// The zeros double as "none seen": worstEcho stays 0 when no judged screen echoed a key, and
// printGame then leaves that row out.
struct ScreenVerdicts {
  double worstRatio = 0;
  std::size_t worstScreen = 0;
  int overBound = 0, overNcurses = 0, comparable = 0;
  std::size_t worstEcho = 0, worstEchoNcurses = 0;
};

// The last screen is the program's end (handing the terminal back), where the bound has
// nothing to count; it is shown in the totals but judged by no per-screen target.
ScreenVerdicts judgeScreens(const GameFigures& g) {
  ScreenVerdicts v;
  const auto& ours = g.program.screens;
  const auto& theirs = g.ncursesReplay.screens;
  // Written as i + 1 < size, because size() - 1 would wrap round to a huge number for an empty
  // list.
  for (std::size_t i = 0; i + 1 < ours.size(); ++i) {
    ++v.comparable;
    // A bound of 0 cannot be divided by: any bytes sent there rank as infinitely bad, and none
    // sent ranks as a perfect 1.0.
    const double ratio = ours[i].lowerBound ? static_cast<double>(ours[i].bytes) / static_cast<double>(ours[i].lowerBound)
                                            : (ours[i].bytes ? INFINITY : 1.0);
    // Strictly greater, so the first of several equally bad screens is the one named.
    if (ratio > v.worstRatio) {
      v.worstRatio = ratio;
      v.worstScreen = i;
    }
    // Multiplied out rather than taken from the ratio, so a zero bound needs no special case: 0
    // bytes pass and 1 byte fails. With a bound of 100, 114 bytes pass and 116 fail.
    if (static_cast<double>(ours[i].bytes) > 1.15 * static_cast<double>(ours[i].lowerBound)) ++v.overBound;
    // The ncurses replay may have fewer screens; those past its end are not held against it.
    if (i < theirs.size() && ours[i].bytes > theirs[i].bytes) ++v.overNcurses;
    if (ours[i].echo) {
      // The two maxima are kept separately, so the echo figures shown side by side may come from
      // different screens.
      v.worstEcho = std::max(v.worstEcho, ours[i].bytes);
      if (i < theirs.size()) v.worstEchoNcurses = std::max(v.worstEchoNcurses, theirs[i].bytes);
    }
  }
  return v;
}

std::string instructions(const std::optional<long long>& n) { return n ? count(*n) : "(no valgrind)"; }

void printGame(std::ostream& out, const GameFigures& g, const StartFigures& start, int runs, Verdicts& verdict) {
  const auto& p = g.program;
  out << "\n### " << g.name << " game: " << g.keys << " keys, " << p.screens.size()
      << " screens (a screen: the output from one key wait to the next; the last, to the end)\n\n";
  // A game that could not be measured counts as one missed target, so the run cannot report that
  // all were met.
  if (!g.problem.empty()) {
    out << "Not measured: " << g.problem << "\n";
    verdict(false);
    return;
  }
  const ScreenVerdicts v = judgeScreens(g);
  row(out, {"figure", "polity", "lower bound", "ncurses, same frames", "target", ""});
  row(out, {"---", "---:", "---:", "---:", "---", "---"});
  row(out, {"terminal bytes, whole game", count(static_cast<long long>(p.totalBytes())),
            count(static_cast<long long>(p.totalLowerBound())), count(static_cast<long long>(g.ncursesReplay.totalBytes())),
            "", ""});
  row(out, {"renderer alone on the same frames (replay)", count(static_cast<long long>(g.rendererReplay.totalBytes())),
            "", "", "", ""});
  // worstScreen is 0 unless a judged screen replaced it, so a game without a problem must have at
  // least one screen.
  const auto& worst = p.screens[v.worstScreen];
  row(out, {"screens over 1.15 × bound", std::to_string(v.overBound) + " of " + std::to_string(v.comparable),
            "worst: screen " + std::to_string(v.worstScreen) + ", " + std::to_string(worst.bytes) + " for " +
                std::to_string(worst.lowerBound),
            "", "≤ 1.15 × bound, every screen", verdict(v.overBound == 0)});
  row(out, {"screens over ncurses's bytes", std::to_string(v.overNcurses) + " of " + std::to_string(v.comparable), "", "",
            "≤ ncurses, every screen", verdict(v.overNcurses == 0)});
  if (v.worstEcho > 0) {
    row(out, {"one echoed key, most bytes", std::to_string(v.worstEcho), "", std::to_string(v.worstEchoNcurses),
              "≤ 16", verdict(v.worstEcho <= 16)});
  }
  // The median of no values is 0, so with both lists empty the test is 0 < 0 and the target counts
  // as not met, as does a tie.
  const double ourDraw = median(g.rendererDrawCpu), theirDraw = median(g.ncursesDrawCpu);
  row(out, {"CPU drawing the game's frames (replays, median of " + std::to_string(runs) + ")", milliseconds(ourDraw), "",
            milliseconds(theirDraw), "below ncurses", verdict(ourDraw < theirDraw)});
  row(out, {"instructions drawing the game's frames (callgrind)", instructions(g.rendererDrawInstructions), "",
            instructions(g.ncursesDrawInstructions), "", ""});
  row(out, {"CPU, whole process (median of " + std::to_string(runs) + "): program, replay", milliseconds(median(g.programCpu)) +
            ", " + milliseconds(median(g.rendererCpu)), "", milliseconds(median(g.ncursesCpu)), "", ""});
  std::string perKey = "";
  // Needs both callgrind counts and at least one key. Taking off the start leaves the cost of
  // play: 5,000,000 less 1,000,000 over 40 keys gives 100,000 per key, any remainder dropped.
  if (g.programInstructions && start.prefaceInstructions) {
    perKey = count((*g.programInstructions - *start.prefaceInstructions) / static_cast<long long>(g.keys));
  }
  row(out, {"instructions, whole game (callgrind)", instructions(g.programInstructions), "", "", "", ""});
  if (!perKey.empty()) row(out, {"instructions per key (game less start-to-preface, over keys)", perKey, "", "", "", ""});
  row(out, {"peak resident memory (median of " + std::to_string(runs) + ")",
            count(static_cast<long long>(median(g.programPeakKilobytes))) + " kB", "", "", "", ""});
  row(out, {"proportional set size at the last key wait (median of " + std::to_string(runs) + ")",
            count(static_cast<long long>(median(g.programPssKilobytes))) + " kB", "", "", "", ""});
}

}  // namespace

int printTable(std::ostream& out, const AllFigures& f) {
  Verdicts verdict;
  out << "## Benchmarks (" << (f.quick ? "quick run" : "full run") << "; the program run with " << programArguments()
      << ")\n";
  printMicro(out, f.micro);
  for (const auto& g : f.games) printGame(out, g, f.start, f.gameRuns, verdict);

  out << "\n### Start and memory, beside an empty C++ program built with the same flags and a program that only "
         "opens the sound device (runs interleaved)\n\n";
  const auto& s = f.start;
  // As for a game, a failed measurement is one missed target; the whole section, its callgrind row
  // included, is then left out.
  if (!s.problem.empty()) {
    out << "Not measured: " << s.problem << "\n";
    verdict(false);
  } else {
    const double empty = median(s.emptyMs);
    row(out, {"figure", "polity", "empty program, or floor", "difference or ratio", "target", ""});
    row(out, {"---", "---:", "---:", "---:", "---", "---"});
    const std::string runs = " (median of " + std::to_string(f.startRuns) + ")";
    for (std::size_t i = 0; i < s.variants.size(); ++i) {
      const auto& v = s.variants[i];
      const double ours = median(v.ms);
      // Only the first variant is judged, so the order of the variants decides which one the 2 ms
      // target applies to. With the empty program at 1.2 ms, 3.0 ms shows as +1.80 ms and meets
      // it.
      row(out, {"exec to preface drawn, " + v.label + runs + (i == 0 ? "; empty: exec to exit" : ""),
                format("%.2f ms", ours), format("%.2f ms", empty), format("+%.2f ms", ours - empty),
                i == 0 ? "≤ +2 ms" : "", i == 0 ? verdict(ours - empty <= 2.0) : ""});
    }
    // Each measure of memory against the floors measured the same way: peak resident
    // memory counts every page of a shared library the program maps; the proportional set
    // size counts its share of them. As played, the program opens the sound device: its
    // yardstick is the ALSA floor. Without sound it is held to the empty program.
    struct Measure {
      const char* name;
      // References into the caller's figures, not copies, so a Measure must not outlive them.
      const std::vector<double>& empty;
      const std::vector<double>& floor;
      // Pointers to members let the one loop below read a different list from each game and
      // variant for each measure.
      std::vector<double> GameFigures::*game;
      std::vector<double> StartVariant::*variant;
      const char* gameWhen;
      const char* variantWhen;
    };
    const Measure measures[] = {
        {"peak resident memory", s.emptyPeakKilobytes, s.alsaFloorPeakKilobytes, &GameFigures::programPeakKilobytes,
         &StartVariant::peakKilobytes, "", "start to preface"},
        {"proportional set size", s.emptyPssKilobytes, s.alsaFloorPssKilobytes, &GameFigures::programPssKilobytes,
         &StartVariant::pssKilobytes, " at its last key wait", "at the preface drawn"},
    };
    for (const Measure& m : measures) {
      const double emptyFigure = median(m.empty);
      const std::string emptyText = count(static_cast<long long>(emptyFigure)) + " kB";
      // Without ALSA figures the empty program stands in as the floor, and the labels and target
      // text change to match.
      const bool hasFloor = !m.floor.empty();
      const double floorFigure = hasFloor ? median(m.floor) : emptyFigure;
      const std::string floorText = count(static_cast<long long>(floorFigure)) + " kB";
      const std::string name = m.name;
      if (hasFloor) {
        row(out, {name + ", ALSA floor: the default playback device opened" +
                      (s.alsaFloorOpened ? "" : " (no device opened here)"),
                  floorText, emptyText, format("%.2f ×", floorFigure / emptyFigure), "", ""});
      }
      const std::string floorTarget = hasFloor ? "≤ 1.5 × ALSA floor" : "≤ 1.5 ×";
      for (const auto& g : f.games) {
        // An unmeasured game was already counted in printGame, so it gets no row and no second
        // verdict here. A game with no figures for this measure is passed over too.
        if (!g.problem.empty() || (g.*m.game).empty()) continue;
        const double ours = median(g.*m.game);
        row(out, {name + ", " + g.name + " game" + m.gameWhen, count(static_cast<long long>(ours)) + " kB",
                  hasFloor ? floorText + " (floor)" : emptyText, format("%.2f ×", ours / floorFigure), floorTarget,
                  verdict(ours <= 1.5 * floorFigure)});
      }
      for (const auto& v : s.variants) {
        if ((v.*m.variant).empty()) continue;
        const double ours = median(v.*m.variant);
        // Matches the whole argument exactly; a variant silenced by any other spelling would be
        // treated as one with sound.
        const bool silent = std::find(v.arguments.begin(), v.arguments.end(), "--sound=off") != v.arguments.end();
        // Silent variants are judged against the empty program. Those with sound only show their
        // ratio to the floor, without a verdict.
        const double yardstick = silent ? emptyFigure : floorFigure;
        row(out, {name + ", " + m.variantWhen + ", " + v.label, count(static_cast<long long>(ours)) + " kB",
                  silent || !hasFloor ? emptyText : floorText + " (floor)", format("%.2f ×", ours / yardstick),
                  silent ? "≤ 1.5 ×" : "", silent ? verdict(ours <= 1.5 * emptyFigure) : ""});
      }
    }
    row(out, {"instructions, exec to preface then Ctrl+C (callgrind)", instructions(s.prefaceInstructions), "", "", "",
              ""});
  }
  out << "\n" << (verdict.unmet == 0 ? "All targets met." : std::to_string(verdict.unmet) + " target(s) not met.")
      << "\n";
  return verdict.unmet;
}

void printScreens(std::ostream& out, const GameFigures& g) {
  out << "\n" << g.name << " game, screen by screen (bytes):\n";
  out << "screen  key    polity  replay  ncurses  bound\n";
  for (std::size_t i = 0; i < g.program.screens.size(); ++i) {
    const auto& p = g.program.screens[i];
    // Screen i follows key i - 1, so keyBytes must hold at least one entry fewer than there are
    // screens. Enter is spelled out because a raw carriage return would send the cursor back to
    // the start of the line.
    std::string key = i == 0 ? "start" : g.keyBytes[i - 1] == "\r" ? "Enter" : g.keyBytes[i - 1];
    char line[128];
    // The widths line up with the heading above. A screen that a replay did not reach shows 0, the
    // same as one that sent nothing.
    std::snprintf(line, sizeof line, "%6zu  %-5s %7zu %7zu %8zu %6zu\n", i, key.c_str(), p.bytes,
                  i < g.rendererReplay.screens.size() ? g.rendererReplay.screens[i].bytes : 0,
                  i < g.ncursesReplay.screens.size() ? g.ncursesReplay.screens[i].bytes : 0, p.lowerBound);
    out << line;
  }
}

}  // namespace polity::bench
