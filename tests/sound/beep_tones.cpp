// SPDX-License-Identifier: MIT
#include "sound/beep_tones.h"

#include <stdexcept>

#include "host/terminal/sound/tone_mixer.h"
#include "sound/tone_render.h"
#include "support/console_run.h"

namespace polity::sound::testing {

BeepRender renderBeepTwo(console::Nanos phase, int sampleRate) {
  polity::testing::ConsoleRun run;
  run.host.advance(phase);
  run([](console::Console& c) { c.beep(2); });
  if (run.host.tones().size() != 2) throw std::logic_error("beep(2) gave no two tones");

  // Sample 0 lies 20 ms before the first tone, so at 48000 Hz that tone starts at sample 960 and
  // there is silence ahead of it to measure.
  constexpr console::Nanos lead = 20'000'000;
  const console::Nanos origin = run.host.tones()[0].startsAt - lead;
  BeepRender beep;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& tone = run.host.tones()[i];
    beep.tones.push_back({tone.entry, tone.startsAt - origin});
    beep.starts[i] = samplesOfNanos(tone.startsAt - origin, sampleRate);
  }
  // The render runs 600 ms past the second start, so a tone of about 247 ms is followed by some
  // 350 ms in which silence can be checked.
  beep.samples = renderTones(beep.tones, sampleRate,
                             samplesOfNanos(beep.tones[1].startsAt + 600'000'000, sampleRate));
  return beep;
}

}  // namespace polity::sound::testing
