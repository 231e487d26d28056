// SPDX-License-Identifier: MIT
const auto shown = label.chinese;
const auto shown = label->chinese;
const auto shown = level.chartTitleEnglish;
const auto shown = screen.translations;
const auto shown = label.text;
const auto shown = level->chartTitle;
// A plain number whose name holds the word; no member is read here.
const int chineseColumns = 2;
