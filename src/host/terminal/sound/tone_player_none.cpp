// The player of a build without ALSA: no device ever opens.
#include "host/terminal/sound/tone_player.h"

namespace polity::sound {

struct TonePlayer::Impl {};

bool toneAvailable() { return false; }

std::unique_ptr<TonePlayer> TonePlayer::open(std::string& whyNot) {
  whyNot = "this build has no sound device support (built without ALSA)";
  return nullptr;
}

TonePlayer::TonePlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TonePlayer::~TonePlayer() = default;
bool TonePlayer::play(const console::ToneEntry&, console::Nanos) { return false; }
void TonePlayer::drain() {}
std::string TonePlayer::close() { return {}; }

}  // namespace polity::sound
