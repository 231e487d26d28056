// SPDX-License-Identifier: MIT
#include "callgrind.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace polity::bench {

// Finds valgrind, wraps a command so that it runs under callgrind, and reads the instruction count
// back from the file callgrind leaves. The caller runs the wrapped command to its end before it
// asks for the count.
std::optional<std::string> valgrindPath() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty entry in PATH stands for the current directory: "/usr/bin::/bin" tries ./valgrind
    // second.
    const std::string candidate = (folder.empty() ? "." : folder) + "/valgrind";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

Command underCallgrind(const std::string& valgrind, const Command& command, const std::string& outFile,
                       const std::string& onlyIn) {
  Command wrapped{{valgrind, "--tool=callgrind", "--callgrind-out-file=" + outFile}, command.environment};
  if (!onlyIn.empty()) wrapped.argv.push_back("--toggle-collect=" + onlyIn);
  // The command goes last because valgrind takes its own options before the program's name; what
  // follows that name belongs to the program.
  wrapped.argv.insert(wrapped.argv.end(), command.argv.begin(), command.argv.end());
  return wrapped;
}

std::optional<long long> instructionsIn(const std::string& outFile) {
  std::ifstream in(outFile);
  std::string line;
  std::optional<long long> summary;
  while (std::getline(in, line)) {
    // "totals:" is what was collected; "summary:" the same in older formats.
    if (line.rfind("totals:", 0) == 0) return std::stoll(line.substr(7));
    // Kept only as a fallback: reading goes on, so a later "totals:" line still wins. With neither
    // line the result is empty.
    if (line.rfind("summary:", 0) == 0) summary = std::stoll(line.substr(8));
  }
  return summary;
}

}  // namespace polity::bench
