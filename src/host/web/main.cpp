// SPDX-License-Identifier: MIT
// The browser's entry point: the page calls polity_run for each run of the program.

#include <emscripten.h>

#include "game/game.h"
#include "host/web/web_host.h"

extern "C" EMSCRIPTEN_KEEPALIVE int polity_run() {
  polity::web::WebHost host;
  return polity::game::startProgram(host, host);
}
