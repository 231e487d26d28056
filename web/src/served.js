// SPDX-License-Identifier: MIT
// The served folder's page: the game, then the installable application's parts.
import { setUpOffline } from './offline.js';
import { startPage } from './page.js';

startPage((key) => `charts.html#chart=${encodeURIComponent(key)}`);
setUpOffline();
