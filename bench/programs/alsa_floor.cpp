// SPDX-License-Identifier: MIT
// The yardstick for the memory of a program with sound: opens the default playback device
// through ALSA's library, sets it up as the game's tone player does (16-bit mono, 48 kHz,
// 40 ms of buffer), prints its proportional set size while the device is open, and closes
// it. C++ built and linked as the game is, so it maps the same C++ library. Exit status 0
// when the device opened and took the format, 3 when it did not (the figures are then the
// library's and its configuration's).
#include <alsa/asoundlib.h>

#include <cstdio>

#include "proportional_set_size.h"

int main() {
  snd_pcm_t* pcm = nullptr;
  int set = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (set >= 0) set = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 48000, 1, 40000);
  if (const auto pss = polity::bench::pssKilobytesFrom("/proc/self/smaps_rollup")) {
    std::printf("%s %ld\n", polity::bench::pssReportWord, *pss);
  }
  if (pcm != nullptr) snd_pcm_close(pcm);
  return set < 0 ? 3 : 0;
}
