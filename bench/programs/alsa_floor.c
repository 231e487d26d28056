// SPDX-License-Identifier: MIT
/* The yardstick for the memory of a program with sound: opens the default playback
 * device through ALSA's library, sets it up as the game's tone player does (16-bit mono,
 * 48 kHz, 40 ms of buffer), and closes it. Exit status 0 when the device opened and took
 * the format, 3 when it did not (the figure is then the library's and its configuration's). */
#include <alsa/asoundlib.h>

int main(void) {
  snd_pcm_t* pcm = NULL;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return 3;
  const int set = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 48000, 1, 40000);
  snd_pcm_close(pcm);
  return set < 0 ? 3 : 0;
}
