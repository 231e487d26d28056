// SPDX-License-Identifier: MIT
// polity: the game in a terminal.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "console/program_end.h"
#include "game/game.h"
#include "host/terminal/command_line/print_glossary.h"
#include "host/terminal/command_line/options.h"
#include "host/terminal/exit_status.h"
#include "host/terminal/sound/broken_pipe.h"
#include "host/terminal/sound/sound_choice.h"
#include "host/terminal/sound/tone_player.h"
#include "host/terminal/system_calls.h"
#include "host/terminal/terminal_host.h"

namespace {

namespace sys = polity::terminal::sys;
using polity::terminal::exitNoSound;
using polity::terminal::exitNotATerminal;
using polity::terminal::exitUsage;

// A standard descriptor closed by whoever started the program would be taken by the
// next descriptor opened (the signal pipe, a sound library's), and writes meant for
// standard error would land there. /dev/null holds each place instead, opened for
// reading only, as the C library does for set-user-ID programs: a write to an output
// that was closed still fails, so `polity --help >&-` is reported, not a silent success.
void openMissingStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (sys::calls.fcntl(fd, F_GETFD, 0) != -1 || errno != EBADF) continue;
    const int opened = sys::calls.open("/dev/null", O_RDONLY);  // the lowest free descriptor: this one
    if (opened > fd) {
      sys::calls.dup2(opened, fd);
      sys::calls.close(opened);
    }
  }
}

// Help and version text: a write that fails (a full disk, a closed pipe) is reported
// and is a failure, as GNU programs have it.
int printText(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "polity: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

// A sound device given up on leaves a thread inside the sound libraries, perhaps inside
// dlopen or a library's constructor: exit() would then wait for the loader's lock in its
// clean-up for good, so the process ends without exit-time handlers (nothing of ours
// needs them once the streams are flushed).
int leave(const polity::terminal::TerminalHost& host, int status) {
  if (!host.soundAbandoned()) return status;
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

int play(const polity::terminal::Options& options) {
  using namespace polity::terminal;
  // A choice this build cannot have is a usage error wherever the program runs; making
  // the output opens nothing yet.
  std::string error;
  auto soundOutput = polity::sound::makeSoundOutput(options.sound, error);
  if (!soundOutput) {
    std::fprintf(stderr, "polity: %s\n", error.c_str());
    return exitUsage;
  }
  if (!sys::calls.isatty(STDIN_FILENO) || !sys::calls.isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "polity: standard input and standard output must be a terminal\n");
    return exitNotATerminal;
  }
  if (const char* term = std::getenv("TERM"); term != nullptr && std::string_view(term) == "dumb") {
    std::fprintf(stderr, "polity: this terminal (TERM=dumb) cannot place text on the screen, which the game needs\n");
    return exitNotATerminal;
  }
  // Only the game: the glossary, help and version text into a pipe that closes early
  // still end quietly by SIGPIPE, as a filter does.
  polity::sound::catchBrokenPipes();
  // From the first frame until the host is finished, a tone player may hold standard error.
  TerminalHost host(STDIN_FILENO, STDOUT_FILENO, options.width, options.colours, std::move(soundOutput));
  if (!host.start(error)) {
    host.finish();
    std::fprintf(stderr, "polity: %s\n", error.c_str());
    return exitNotATerminal;
  }
  int status = polity::console::exitFault;
  try {
    status = polity::game::startProgram(host);
  } catch (const polity::sound::SoundUnavailable& e) {
    host.finish();
    std::fprintf(stderr, "polity: %s\n", e.what());
    return leave(host, exitNoSound);
  } catch (const std::exception& e) {
    host.finish();
    std::fprintf(stderr, "polity: %s\n", e.what());
    return leave(host, polity::console::exitFault);
  } catch (...) {
    host.finish();
    std::fprintf(stderr, "polity: ended by an unexpected error\n");
    return leave(host, polity::console::exitFault);
  }
  host.finish();
  if (!host.soundNote().empty()) std::fprintf(stderr, "polity: %s\n", host.soundNote().c_str());
  if (const auto signal = host.endingSignal()) dieBySignal(*signal);  // its default action skips exit handlers too
  return leave(host, statusAfterGame(status, host.soundUnavailable()));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace polity::terminal;
  openMissingStandardDescriptors();  // before anything opens a descriptor
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const std::optional<Options> options =
      parseOptions(arguments, terminalColoursByDefault(std::getenv("NO_COLOR"), std::getenv("TERM")));
  if (!options) {  // what is wrong has been said
    std::fprintf(stderr, "Try 'polity --help' for more information.\n");
    return exitUsage;
  }
  switch (options->action) {
    case Options::Action::help:
      return printText(usageText(polity::sound::toneAvailable()));
    case Options::Action::version:
      return printText(versionText(POLITY_VERSION));
    case Options::Action::glossary:
      return printGlossary(stdout, options->glossaryWidth);
    case Options::Action::play:
      break;
  }
  return play(*options);
}
