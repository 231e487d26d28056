// SPDX-License-Identifier: MIT
#pragma once
// ALSA's library loaded at the first open rather than linked: a run that never plays a
// tone neither starts up with it nor maps it and its plug-ins.

#include <alsa/asoundlib.h>

#include <string>

namespace polity::sound {

struct AlsaLibrary {
  decltype(&snd_pcm_open) open;
  decltype(&snd_pcm_set_params) setParams;
  decltype(&snd_pcm_get_params) getParams;
  decltype(&snd_pcm_prepare) prepare;
  decltype(&snd_pcm_writei) writei;
  decltype(&snd_pcm_wait) wait;
  decltype(&snd_pcm_delay) delay;
  decltype(&snd_pcm_recover) recover;
  decltype(&snd_pcm_drop) drop;
  decltype(&snd_pcm_close) close;
  decltype(&snd_strerror) errorText;
};

// The library's functions, loaded on the first call and kept for the rest of the run
// (its plug-ins may start threads of their own, so it is never unloaded). nullptr, with
// the reason in `whyNot`, when it cannot be loaded. Thread-safe.
const AlsaLibrary* alsa(std::string& whyNot);

}  // namespace polity::sound
