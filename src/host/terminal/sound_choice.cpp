#include "sound_choice.h"

namespace polity::terminal {

std::unique_ptr<SoundOutput> makeSoundOutput(SoundChoice choice, std::string& error) {
  switch (choice) {
    case SoundChoice::automatic:  // the tone when a device opens, once there is a tone player
    case SoundChoice::bell:
      return std::make_unique<BellSound>();
    case SoundChoice::off:
      return std::make_unique<NoSound>();
    case SoundChoice::tone:
      break;
  }
  error = "--sound=tone is not available in this build (use bell or off)";
  return nullptr;
}

}  // namespace polity::terminal
