// SPDX-License-Identifier: MIT
#include "host/terminal/system_calls.h"

namespace polity::terminal::sys {

constinit Table calls;

}  // namespace polity::terminal::sys
