// SPDX-License-Identifier: MIT
#pragma once
// A tone of the queue together with the time it starts to sound.

#include "console/host.h"

namespace polity::sound {

struct ScheduledTone {
  console::ToneEntry entry;
  console::Nanos startsAt = 0;
};

}  // namespace polity::sound
