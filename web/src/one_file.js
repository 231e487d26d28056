// SPDX-License-Identifier: MIT
// polity.html's page: the game alone; a file from disk has no worker and no manifest.
import { startPage } from './page.js';

startPage((key) => `#chart=${encodeURIComponent(key)}`);
