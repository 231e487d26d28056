// SPDX-License-Identifier: MIT
#include "pty_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "programs/proportional_set_size.h"

namespace polity::bench {

namespace {
// Runs a command in a pseudo-terminal through the run_measured helper and brings back what it
// cost. The constructor makes a pipe, hands its write end to the helper as this descriptor and
// keeps the read end. The session carries the terminal traffic, and finish waits for the hang-up
// and the exit before it reads the report.
constexpr int reportFd = 3;
}

PtyRun::PtyRun(const Command& command) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  report_ = report[0];
  testing::SessionOptions options{
      .environment = {{"LANG", "C.UTF-8"}},
      .unset = {"LC_ALL"},
      .command = {POLITY_BENCH_RUN_MEASURED, std::to_string(reportFd)},
      .errorsOnTerminal = false,
      .descriptors = {{reportFd, report[1]}},
      .holdTerminal = false,
  };
  // The session gives its programs a configuration with no sound device; the benchmark's
  // own, when it has one (a device that always opens, to measure the sound's cost), wins.
  if (const char* alsaConfig = std::getenv("ALSA_CONFIG_PATH")) options.environment.emplace_back("ALSA_CONFIG_PATH", alsaConfig);
  options.environment.insert(options.environment.end(), command.environment.begin(), command.environment.end());
  options.command.insert(options.command.end(), command.argv.begin(), command.argv.end());
  try {
    session_ = std::make_unique<testing::PtySession>(options);
  } catch (...) {
    close(report[0]);
    close(report[1]);
    throw;
  }
  close(report[1]);
}

PtyRun::~PtyRun() {
  session_.reset();  // kills what is left of the program's group
  if (report_ >= 0) close(report_);
}

std::string PtyRun::takeOutput() {
  const std::string& received = session_->received();
  // The session keeps all it received and taken_ marks how much was handed out: with 100 bytes
  // taken and 130 received, this gives the last 30.
  std::string taken = received.substr(taken_);
  taken_ = received.size();
  return taken;
}

std::optional<long> PtyRun::programPssKilobytes() const {
  const std::string launcher = std::to_string(session_->pid());
  std::ifstream children("/proc/" + launcher + "/task/" + launcher + "/children");
  pid_t program = 0;
  if (!(children >> program)) return std::nullopt;
  return pssKilobytesFrom("/proc/" + std::to_string(program) + "/smaps_rollup");
}

std::optional<ProcessCost> PtyRun::finish(std::chrono::milliseconds timeout) {
  readUntil([this] { return hungUpAt().has_value(); }, timeout);
  if (!hungUpAt()) return std::nullopt;
  // Hung up: the program has closed the terminal, and its end is a moment away.
  if (!session_->waitForExitWithoutReading(timeout)) return std::nullopt;
  std::istringstream in(testing::readToEnd(report_));
  ProcessCost cost;
  long long user = 0, system = 0;
  if (!(in >> cost.startedAt >> cost.status >> user >> system >> cost.peakKilobytes)) return std::nullopt;
  // The report's times are in microseconds: 1500000 user and 500000 system make 2 seconds.
  cost.cpuSeconds = static_cast<double>(user + system) / 1e6;
  return cost;
}

}  // namespace polity::bench
