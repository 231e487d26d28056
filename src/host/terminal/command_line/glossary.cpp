// SPDX-License-Identifier: MIT
#include "host/terminal/command_line/glossary.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "glossary/glossary.h"

namespace polity::terminal {

namespace {

// 0 (one entry a line) into a pipe or a file, where nothing wraps.
int terminalWidth(std::FILE* out) {
  const int fd = fileno(out);
  if (fd < 0 || !isatty(fd)) return 0;
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

int printGlossary(std::FILE* out) {
  const std::string text = glossary::glossaryText(terminalWidth(out));
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fflush(out) == 0 && written && !std::ferror(out)) return 0;
  std::fprintf(stderr, "polity: cannot write the glossary: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace polity::terminal
