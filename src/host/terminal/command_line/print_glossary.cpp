// SPDX-License-Identifier: MIT
#include "host/terminal/command_line/print_glossary.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "glossary/glossary_text.h"
#include "host/terminal/command_line/options.h"

namespace polity::terminal {

namespace {

// Settles one width from the option, the terminal and the environment, builds the whole glossary
// in memory at that width, then lets a single write and flush decide the exit status.
constexpr int fallbackWidth = 80;

}  // namespace

std::optional<int> terminalWidth(std::FILE* out) {
  const int fd = fileno(out);
  if (fd < 0 || !isatty(fd)) return std::nullopt;
  winsize size{};
  // A terminal can report zero columns; that counts as no width, so the choice passes on to
  // COLUMNS.
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return std::nullopt;
}

int glossaryWidth(int option, std::optional<int> terminal, const char* columns, std::string& warning) {
  if (option > 0) return option;
  if (terminal) return *terminal;
  // An empty COLUMNS is treated like an unset one: 80, with no warning.
  if (columns != nullptr && columns[0] != '\0') {
    if (const auto width = glossaryWidthValue(columns)) return *width;
    warning = "ignoring invalid width in environment variable COLUMNS: '" + std::string(columns) + "'";
  }
  return fallbackWidth;
}

int printGlossary(std::FILE* out, int widthOption) {
  std::string warning;
  const int width = glossaryWidth(widthOption, terminalWidth(out), std::getenv("COLUMNS"), warning);
  if (!warning.empty()) std::fprintf(stderr, "polity: %s\n", warning.c_str());
  const std::string text = glossary::glossaryText(width);
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // Buffered output may fail only when flushed, on a full disk for example, so a complete fwrite
  // alone does not prove success.
  if (std::fflush(out) == 0 && written && !std::ferror(out)) return 0;
  std::fprintf(stderr, "polity: cannot write the glossary: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace polity::terminal
