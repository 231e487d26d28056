// SPDX-License-Identifier: MIT
#pragma once
// The QuestionChart and AnswerChart of every quiz level.

#include "content/screen_texts.h"

namespace polity::content {

// A const object at namespace scope is local to its source file unless declared extern first. The
// .cpp files that define the charts therefore include this header; without it the definitions
// could not be reached from other files.
extern const ChartScreen hongKong1989QuestionChart, hongKong1989AnswerChart;
extern const ChartScreen hongKong1991QuestionChart, hongKong1991AnswerChart;
extern const ChartScreen unitedStatesQuestionChart, unitedStatesAnswerChart;
extern const ChartScreen unitedKingdomQuestionChart, unitedKingdomAnswerChart;
extern const ChartScreen chinaQuestionChart, chinaAnswerChart;
extern const ChartScreen franceQuestionChart, franceAnswerChart;
extern const ChartScreen proposal89QuestionChart, proposal89AnswerChart;
extern const ChartScreen proposal190QuestionChart, proposal190AnswerChart;

}  // namespace polity::content
