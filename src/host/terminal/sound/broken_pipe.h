// SPDX-License-Identifier: MIT
#pragma once
// A write into a pipe whose reader has gone (a sound plug-in's command that has ended)
// fails with EPIPE, which the writer handles as any failed write, instead of ending the
// program by SIGPIPE before the terminal is restored.

namespace polity::sound {

// Installs a handler that does nothing, not SIG_IGN: a handler goes back to the default
// across exec, so a command a sound library runs still ends quietly by SIGPIPE.
void catchBrokenPipes();

}  // namespace polity::sound
