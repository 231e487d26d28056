// SPDX-License-Identifier: MIT
// The browser's entry points: the page calls polity_run for each run of the program, and
// polity_practice for a level played alone.

#include <emscripten.h>

#include "game/game.h"
#include "host/web/practice_json.h"
#include "host/web/web_host.h"
#include "study/practice.h"

EM_JS(void, polity_practice_ended, (const char* json), {
  Module.polityPage.practiceEnded(JSON.parse(UTF8ToString(json)));
});

extern "C" EMSCRIPTEN_KEEPALIVE int polity_run() {
  polity::web::WebHost host;
  return polity::game::startProgram(host, host);
}

// The level under `key` alone, on a host of its own: nothing of it reaches a game. The page
// is told how it ended (practice_json.h) before it returns; an unknown key plays nothing.
extern "C" EMSCRIPTEN_KEEPALIVE int polity_practice(const char* key) {
  if (!polity::study::isLevel(key)) {
    polity_practice_ended(polity::web::practiceJson(key, std::nullopt).c_str());
    return 2;
  }
  polity::web::WebHost host;
  const polity::study::PracticeEnd end = polity::study::practiseLevel(host, key, &host);
  polity_practice_ended(polity::web::practiceJson(key, end.result).c_str());
  return end.status;
}
