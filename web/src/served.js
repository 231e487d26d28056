// SPDX-License-Identifier: MIT
// The served folder's page: the game, then the installable application's parts, and the
// way to the study view, a page of its own (charts.html).
import { setUpOffline } from './offline.js';
import { startPage } from './page.js';
import { setUpChartsControl } from './study/charts_control.js';

startPage((key) => `charts.html#chart=${encodeURIComponent(key)}`);
setUpOffline();
setUpChartsControl({ go: (hash) => location.assign(`charts.html${hash}`), asks: true });
