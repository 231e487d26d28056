// SPDX-License-Identifier: MIT
// polity.html's page: the game, and the study view inside the page after it; a file from
// disk has no worker and no manifest.
import { startPage } from './page.js';
import { setUpChartsControl } from './study/charts_control.js';
import { setUpStudyView } from './study/view.js';

startPage((key) => `#chart=${encodeURIComponent(key)}`);
setUpChartsControl({ go: (hash) => { location.hash = hash; }, asks: false });
// The view's sections come after this script.
document.addEventListener('DOMContentLoaded', () => setUpStudyView({ inGame: true }));
