// SPDX-License-Identifier: MIT
#include "../display/display.h"
#include "game/../host/terminal/system_calls.h"
  #  include <display/../host/memory/memory_host.h>
#include "game/.."
#include "game/driver.h"
#include <vector>
#include "content/a..b.h"
#include "content/..hidden/x.h"
