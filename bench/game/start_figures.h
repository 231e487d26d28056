// SPDX-License-Identifier: MIT
#pragma once
// Time from exec to the preface fully drawn, beside an empty C++ program's exec to
// exit, runs interleaved; the empty program's peak memory, and that of a program that
// only opens the default sound device through ALSA (the floor for a program with sound),
// each as peak resident memory and as proportional set size. Both ends are seen the same
// way: by the driver reading the terminal (the last byte of the preface, or the hang-up
// when the empty program ends).

#include <optional>
#include <string>
#include <vector>

#include "host/terminal/output/frame.h"

namespace polity::bench {

// The program started with some arguments: the first variant has none (as played).
struct StartVariant {
  std::string label;
  std::vector<std::string> arguments;
  std::vector<double> ms;
  std::vector<double> peakKilobytes;  // over the run: start, preface, Ctrl+C
  std::vector<double> pssKilobytes;   // proportional set size at the preface drawn
};

struct StartFigures {
  std::vector<StartVariant> variants;
  std::vector<double> emptyMs;
  std::vector<double> emptyPeakKilobytes;
  std::vector<double> emptyPssKilobytes;  // at its end, from runs of their own (not timed)
  std::vector<double> alsaFloorPeakKilobytes;  // empty in a build without ALSA's header
  std::vector<double> alsaFloorPssKilobytes;   // with the device open
  bool alsaFloorOpened = false;                // whether the device opened in every run
  std::optional<long long> prefaceInstructions;  // callgrind: start, preface, Ctrl+C, end
  std::string problem;
};

StartFigures measureStart(const terminal::Frame& preface, int runs, bool countInstructions);

}  // namespace polity::bench
