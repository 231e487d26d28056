// SPDX-License-Identifier: MIT
// charts.html's script: the study view's behaviour over the pre-drawn sections.
import { setUpStudyView } from './view.js';

setUpStudyView();
