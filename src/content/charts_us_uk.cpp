// SPDX-License-Identifier: MIT
// The QuestionChart and AnswerChart of each level: one literal per screen row, written
// from column 1 under the level's start rule. Every space is part of the screen and
// covers what was there before; the content tests check each line's width.
#include "content/big5_literal.h"
#include "content/charts.h"

namespace polity::content {

namespace {

// Holds the screen data of two quiz levels, the United States and the United Kingdom, as tables
// with no logic. Each level has a question table with blank boxes, an answer table with the same
// boxes filled, and a candidate list; the four ChartScreen objects at the end tie these together.
// A TextLine gives the screen row, the width of its text in columns, and the text. Chinese and
// line-drawing characters take two columns and ASCII takes one, so row 3 is 1 + 15 x 2 = 31. A box
// must keep its place in both tables of a level.
constexpr TextLine unitedStatesQuestionLines[] = {
    {2, 53, "            國 會                        ( 美國政制) "_big5},
    {3, 31, " ┌─────────────┐"_big5},
    {4, 77, " ∣┌────┐ ┌────┐ │      ┌───┐        ┌─────────┐"_big5},
    {5, 77, " ││        │ │        │ │←─→│      ├────┤                  │"_big5},
    {6, 77, " │└────┘ └────┘ │      └─┬─┴─┐    └──────┬──┘"_big5},
    {7, 72, " │        ↑  ↖   ↗   ↑  │          ↑      ↓委 任             │ "_big5},
    {8, 72, " │        │委 員 會 制 │  │          ∣ ┌──────────┐ │ "_big5},
    {9, 72, " └────┼──────┼─┘          ∣ │                    │ │ "_big5},
    {10, 72, "           │            │              ∣ └──┬───────┘ │ "_big5},
    {11, 79, "           │            │      ┌───┴──┐ │     ┌─────┴───┐"_big5},
    {12, 79, "           │            │      │            │ │     │各 級 法 院 法 官 │"_big5},
    {13, 79, "           │            │      └───┬──┘ ↓     └─────────┘"_big5},
    {14, 63, "           │            │              ↑ ┌──┴────┐ "_big5},
    {15, 63, "           │            │              │ │              │ "_big5},
    {16, 63, "           │            │              │ └───────┘ "_big5},
    {17, 67, " ┌────┴────┐┌┴─────┐┌┴───────────┐"_big5},
    {18, 67, " │全 國 人 民       ││ 全 國 人 民││全 國 人 民 分 州 直 選 │"_big5},
    {19, 67, " │分 區 直 選       ││ 分 州 直 選│└────────────┘"_big5},
    {20, 40, " │(約 50 萬 人 1 席)││(每 州 2 席)│ "_big5},
    {21, 40, " └─────────┘└──────┘ "_big5},
};

// An item is either a label with number 0 or an empty text with a candidate's number, so the two
// come in pairs: "1. " with 0, then an empty text with 1. The numbers run from 1 to 7 over both
// rows and must agree with the United States candidates in english.cpp.
constexpr CandidateItem unitedStatesCandidatesRow22[] = {{"1. "_big5, 0}, {{}, 1}, {"        2. "_big5, 0}, {{}, 2}, {"      3. "_big5, 0}, {{}, 3}};
// Four entries share this row against three on the row above, so the gaps that open the labels are
// narrower: five, three and two spaces here, eight and six there.
constexpr CandidateItem unitedStatesCandidatesRow23[] = {{"4. "_big5, 0}, {{}, 4}, {"     5. "_big5, 0}, {{}, 5}, {"   6. "_big5, 0}, {{}, 6}, {"  7. "_big5, 0}, {{}, 7}};
// Rows 22 and 23 lie below the chart's last row, 21, so the list can start near the left edge
// without covering any box.
constexpr CandidateLine unitedStatesCandidates[] = {
    {22, 2, unitedStatesCandidatesRow22},
    {23, 2, unitedStatesCandidatesRow23},
};

// A name must fill exactly the columns that were blank: 眾 議 院 is 2+1+2+1+2 = 8, the inside of a
// box four line characters wide. The tables also differ outside the boxes. The title starts in
// column 37 instead of 42, 委 任 on row 7 sits one column further right with one space fewer after
// it, and rows 14 to 16 lack the trailing space. A row copied from one table to the other
// therefore needs its width checked.
constexpr TextLine unitedStatesAnswerLines[] = {
    {2, 48, "            國 會                   ( 美國政制) "_big5},
    {3, 31, " ┌─────────────┐"_big5},
    {4, 77, " ∣┌────┐ ┌────┐ │      ┌───┐        ┌─────────┐"_big5},
    {5, 77, " ││眾 議 院│ │參 議 院│ │←─→│ 總 統├────┤聯 邦 法 院 法 官 │"_big5},
    {6, 77, " │└────┘ └────┘ │      └─┬─┴─┐    └──────┬──┘"_big5},
    {7, 72, " │        ↑  ↖   ↗   ↑  │          ↑      ↓ 委 任            │ "_big5},
    {8, 72, " │        │委 員 會 制 │  │          ∣ ┌──────────┐ │ "_big5},
    {9, 72, " └────┼──────┼─┘          ∣ │各 政 府 部 門 首 長│ │ "_big5},
    {10, 72, "           │            │              ∣ └──┬───────┘ │ "_big5},
    {11, 79, "           │            │      ┌───┴──┐ │     ┌─────┴───┐"_big5},
    {12, 79, "           │            │      │選 舉 人 團 │ │     │各 級 法 院 法 官 │"_big5},
    {13, 79, "           │            │      └───┬──┘ ↓     └─────────┘"_big5},
    {14, 62, "           │            │              ↑ ┌──┴────┐"_big5},
    {15, 62, "           │            │              │ │各 級 公 務 員│"_big5},
    {16, 62, "           │            │              │ └───────┘"_big5},
    {17, 67, " ┌────┴────┐┌┴─────┐┌┴───────────┐"_big5},
    {18, 67, " │全 國 人 民       ││ 全 國 人 民││全 國 人 民 分 州 直 選 │"_big5},
    {19, 67, " │分 區 直 選       ││ 分 州 直 選│└────────────┘"_big5},
    {20, 40, " │(約 50 萬 人 1 席)││(每 州 2 席)│ "_big5},
    {21, 40, " └─────────┘└──────┘ "_big5},
};

// Six boxes are blank: one on row 3, three on row 9, one on row 13 and one on row 22. The spaces
// that end row 2 count in its width: 28 + 14 + 7 + 10 + 6 = 65.
constexpr TextLine unitedKingdomQuestionLines[] = {
    {2, 65, "                            ┌─────┐       (英國政制)      "_big5},
    {3, 42, "              ┌──────┤          │"_big5},
    {4, 42, "              │            └───┬─┘"_big5},
    {5, 68, "              │                    ├──────────────┐"_big5},
    {6, 68, "┌──────┼──┐      ┌───┼─────┐                │"_big5},
    {7, 68, "│            ↓    │      │      ↓          │                ↓"_big5},
    {8, 78, "│  ┌──────┐│      │  ┌───┐      │      ┌─────────┐"_big5},
    {9, 78, "│  │            ││  ┌─┼→│      ├───┼──→│                  │"_big5},
    {10, 78, "│  └──────┘│  │  │  └─┬─┘      │      └─────────┘"_big5},
    {11, 78, "│  ┌──────┐│  │  │      ↓          │                ↓          "_big5},
    {12, 79, "│  │  下 議 院  ├┼─┘  │  ┌──────┐│       ┌─────────┐"_big5},
    {13, 79, "│  └──────┘│      │  │            ││       │ 各 級 法 院 法 官│"_big5},
    {14, 79, "└─────────┘      │  └─┬────┘│       └─────────┘"_big5},
    {15, 50, "          ↑                └───┼─────┘"_big5},
    {16, 38, "          │                        ↓"_big5},
    {17, 54, "          │                ┌───────────┐"_big5},
    {18, 54, "          │                │ 各 政 府 部 門 首 長 │"_big5},
    {19, 54, "          │                └───┬───────┘"_big5},
    {20, 38, "          │                        ↓"_big5},
    {21, 50, "┌────┴───────┐  ┌────────┐"_big5},
    {22, 50, "│全 國 人 民 分 區 直 選 │  │                │"_big5},
    {23, 50, "└────────────┘  └────────┘"_big5},
};

// Each candidate has a row to itself here, so the labels need no leading gap.
constexpr CandidateItem unitedKingdomCandidatesRow17[] = {{"1."_big5, 0}, {{}, 1}};
constexpr CandidateItem unitedKingdomCandidatesRow18[] = {{"2."_big5, 0}, {{}, 2}};
constexpr CandidateItem unitedKingdomCandidatesRow19[] = {{"3."_big5, 0}, {{}, 3}};
constexpr CandidateItem unitedKingdomCandidatesRow20[] = {{"4."_big5, 0}, {{}, 4}};
constexpr CandidateItem unitedKingdomCandidatesRow21[] = {{"5."_big5, 0}, {{}, 5}};
constexpr CandidateItem unitedKingdomCandidatesRow22[] = {{"6."_big5, 0}, {{}, 6}};
// This chart runs down to row 23, so the list stands to its right. Rows 17 to 22 of the chart are
// at most 54 columns wide, which leaves columns 55 and 56 free before the labels at 57; a wider
// chart row would run into them.
constexpr CandidateLine unitedKingdomCandidates[] = {
    {17, 57, unitedKingdomCandidatesRow17},
    {18, 57, unitedKingdomCandidatesRow18},
    {19, 57, unitedKingdomCandidatesRow19},
    {20, 57, unitedKingdomCandidatesRow20},
    {21, 57, unitedKingdomCandidatesRow21},
    {22, 57, unitedKingdomCandidatesRow22},
};

// Only row 2 changes width, from 65 to 58: its title moves one column left and loses the six
// spaces after it. Other rows keep the question's width, as on row 3, where the name with a space
// at each end is 1+2+1+2+1+2+1 = 10 columns, like the blanks it replaces.
constexpr TextLine unitedKingdomAnswerLines[] = {
    {2, 58, "                            ┌─────┐      (英國政制)"_big5},
    {3, 42, "              ┌──────┤ 英 女 皇 │"_big5},
    {4, 42, "              │            └───┬─┘"_big5},
    {5, 68, "              │                    ├──────────────┐"_big5},
    {6, 68, "┌──────┼──┐      ┌───┼─────┐                │"_big5},
    {7, 68, "│            ↓    │      │      ↓          │                ↓"_big5},
    {8, 78, "│  ┌──────┐│      │  ┌───┐      │      ┌─────────┐"_big5},
    {9, 78, "│  │  上 議 院  ││  ┌─┼→│首 相 ├───┼──→│ 最 高 法 院 法 官│"_big5},
    {10, 78, "│  └──────┘│  │  │  └─┬─┘      │      └─────────┘"_big5},
    {11, 78, "│  ┌──────┐│  │  │      ↓          │                ↓          "_big5},
    {12, 79, "│  │  下 議 院  ├┼─┘  │  ┌──────┐│       ┌─────────┐"_big5},
    {13, 79, "│  └──────┘│      │  │內 閣 成 員 ││       │ 各 級 法 院 法 官│"_big5},
    {14, 79, "└─────────┘      │  └─┬────┘│       └─────────┘"_big5},
    {15, 50, "          ↑                └───┼─────┘"_big5},
    {16, 38, "          │                        ↓"_big5},
    {17, 54, "          │                ┌───────────┐"_big5},
    {18, 54, "          │                │ 各 政 府 部 門 首 長 │"_big5},
    {19, 54, "          │                └───┬───────┘"_big5},
    {20, 38, "          │                        ↓"_big5},
    {21, 50, "┌────┴───────┐  ┌────────┐"_big5},
    {22, 50, "│全 國 人 民 分 區 直 選 │  │ 各 級 公 務 員 │"_big5},
    {23, 50, "└────────────┘  └────────┘"_big5},
};

}  // namespace

// A const object at namespace scope is private to its file unless an earlier declaration makes it
// extern, so a new chart also needs a declaration in an included header before other files can
// link to it.
const ChartScreen unitedStatesQuestionChart{ChartStart::emptyFirstRow, unitedStatesQuestionLines, unitedStatesCandidates};
// The candidate list of an answer screen is empty, as its boxes are already filled.
const ChartScreen unitedStatesAnswerChart{ChartStart::emptyFirstRow, unitedStatesAnswerLines, {}};
const ChartScreen unitedKingdomQuestionChart{ChartStart::emptyFirstRow, unitedKingdomQuestionLines, unitedKingdomCandidates};
const ChartScreen unitedKingdomAnswerChart{ChartStart::emptyFirstRow, unitedKingdomAnswerLines, {}};

}  // namespace polity::content
