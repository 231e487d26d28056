// SPDX-License-Identifier: MIT
#pragma once
// Instruction counts with valgrind's callgrind: repeatable where CPU time is not.

#include <optional>
#include <string>

#include "pty_run.h"

namespace polity::bench {

// valgrind on the PATH, or nothing.
std::optional<std::string> valgrindPath();

// `command` run under callgrind, its counts written to `outFile`; with `onlyIn`, only
// what runs inside the functions it names is counted (--toggle-collect).
Command underCallgrind(const std::string& valgrind, const Command& command, const std::string& outFile,
                       const std::string& onlyIn = "");

// The instructions counted in a callgrind output file.
std::optional<long long> instructionsIn(const std::string& outFile);

}  // namespace polity::bench
