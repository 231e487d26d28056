// SPDX-License-Identifier: MIT
// The QuestionChart and AnswerChart of each level: one literal per screen row, written
// from column 1 under the level's start rule. Every space is part of the screen and
// covers what was there before; the content tests check each line's width.
#include "content/big5_literal.h"
#include "content/charts.h"

namespace polity::content {

namespace {

// Each entry holds the row, the width in columns and the text. Chinese and line-drawing characters
// are two bytes in Big5 and fill two columns, a space one. Row 5 is 9 spaces, 10 columns of title
// in brackets, 15 spaces and a bar of 2, so 36. Replacing a blank with a Chinese character
// therefore takes out two spaces, or everything to its right shifts. Eight boxes are left empty:
// one in row 3, three in row 9, one in row 14 and three in row 19.
constexpr TextLine chinaQuestionLines[] = {
    {2, 75, "                    ┌────────────┐         ┌───────┐"_big5},
    {3, 75, "                    │全 國 人 民 代 表 大 會 │ ─  ─  ┤              │"_big5},
    {4, 75, "                    └──────┬─────┘         └───────┘"_big5},
    {5, 36, "         (中國政制)               │"_big5},
    {6, 68, "        ┌──────┬─────┼───────┬───────┐"_big5},
    {7, 68, "        ↓            ↓          ↓              ↓              ↓"_big5},
    {8, 75, "┌───────┐┌────┐┌──────┐┌───┐ ┌───────┐"_big5},
    {9, 75, "│最 高 檢 察 院││最 高 人││            ││      │ │              │"_big5},
    {10, 75, "└───┬───┘│民 法 院│└──────┘└─┬─┘ └───────┘"_big5},
    {11, 52, "        │        └──┬─┘                    │"_big5},
    {12, 52, "        │              │                        ↓"_big5},
    {13, 60, "        │              │                      ┌────┐"_big5},
    {14, 60, "        │              │                      │        │"_big5},
    {15, 60, "        │              │                      └┬───┘"_big5},
    {16, 52, "        │              │                        │"_big5},
    {17, 52, "        ↓              ↓                        ↓"_big5},
    {18, 76, "┌───────┐┌─────────┐  ┌──────┐  ┌──────┐"_big5},
    {19, 76, "│              ││                  │  │            ├─┤地 方 人 大 │"_big5},
    {20, 76, "└───────┘└─────────┘  └──────┘  └──────┘"_big5},
};

// Items alternate between a label with number 0 and an empty text with the number of the label
// before it. The numbers run from 1 to 8 over the three rows, one for each empty box of the chart.
// The spaces in front of a label are the gap after the previous candidate; the label's own column
// is not given here.
constexpr CandidateItem chinaCandidatesRow21[] = {{"1. "_big5, 0}, {{}, 1}, {"          2. "_big5, 0}, {{}, 2}, {"            3. "_big5, 0}, {{}, 3}};
constexpr CandidateItem chinaCandidatesRow22[] = {{"4. "_big5, 0}, {{}, 4}, {"          5. "_big5, 0}, {{}, 5}, {"      6. "_big5, 0}, {{}, 6}};
constexpr CandidateItem chinaCandidatesRow23[] = {{"7. "_big5, 0}, {{}, 7}, {"       8. "_big5, 0}, {{}, 8}};
// These rows lie below the chart, whose last line is row 20, so the candidates and the drawing do
// not overlap. A line added to the chart would have to stay above row 21.
constexpr CandidateLine chinaCandidates[] = {
    {21, 3, chinaCandidatesRow21},
    {22, 3, chinaCandidatesRow22},
    {23, 3, chinaCandidatesRow23},
};

// The same drawing with the eight boxes filled; only rows 3, 9, 14 and 19 differ from the
// question. Each name is padded to the exact width of its blank, so the widths stay equal: in row
// 14 three characters of 2 columns, two spaces between them and none to spare on the left make the
// 8 columns that are blank in the question. A change to the frame has to be made in both arrays.
constexpr TextLine chinaAnswerLines[] = {
    {2, 75, "                    ┌────────────┐         ┌───────┐"_big5},
    {3, 75, "                    │全 國 人 民 代 表 大 會 │ ─  ─  ┤人 大 常 委 會│"_big5},
    {4, 75, "                    └──────┬─────┘         └───────┘"_big5},
    {5, 36, "         (中國政制)               │"_big5},
    {6, 68, "        ┌──────┬─────┼───────┬───────┐"_big5},
    {7, 68, "        ↓            ↓          ↓              ↓              ↓"_big5},
    {8, 75, "┌───────┐┌────┐┌──────┐┌───┐ ┌───────┐"_big5},
    {9, 75, "│最 高 檢 察 院││最 高 人││國 家 主 席 ││ 總 理│ │國 家 軍 委 會│"_big5},
    {10, 75, "└───┬───┘│民 法 院│└──────┘└─┬─┘ └───────┘"_big5},
    {11, 52, "        │        └──┬─┘                    │"_big5},
    {12, 52, "        │              │                        ↓"_big5},
    {13, 60, "        │              │                      ┌────┐"_big5},
    {14, 60, "        │              │                      │國 務 院│"_big5},
    {15, 60, "        │              │                      └┬───┘"_big5},
    {16, 52, "        │              │                        │"_big5},
    {17, 52, "        ↓              ↓                        ↓"_big5},
    {18, 76, "┌───────┐┌─────────┐  ┌──────┐  ┌──────┐"_big5},
    {19, 76, "│地 方 檢 察 院││地 方 人 民 法 院 │  │地 方 政 府 ├─┤地 方 人 大 │"_big5},
    {20, 76, "└───────┘└─────────┘  └──────┘  └──────┘"_big5},
};

// The four choices are part of the drawing here, to the right of it in rows 16-19 from column 52,
// and not separate candidates. Row 16 is 48 columns of drawing, 3 spaces, 3 for "1. " and 8 for
// the name, so 62. The empty boxes are in rows 3, 10, 12 and 14. Compared with the answer chart,
// choice 1 belongs to row 10, choice 2 to row 12, choice 3 to row 3 and choice 4 to row 14.
constexpr TextLine franceQuestionLines[] = {
    {2, 50, "         法 國 政 制 方 案              ┌───┐"_big5},
    {3, 68, "        ┌───────────────┤      ├────────┐"_big5},
    {4, 68, "        │                              └─┬─┘                │"_big5},
    {5, 68, "        │     監                        任 │↑                  ↓"_big5},
    {6, 73, "        ↓                               免 ││   ┌─────────┐"_big5},
    {7, 73, "     ┌───┐察  ┌──────────┐ ││   │最 高 司 法 會 議 │"_big5},
    {8, 73, "     │國 會 ├─→┤總 理 及 內 閣 成 員 ←┘│   └──────┬──┘"_big5},
    {9, 67, " ┌─┴───┴─┐└──────────┘ 直│               任│"_big5},
    {10, 67, " │              │← ─ ─ ┐              選│                 │"_big5},
    {11, 67, " ├───────┤                         產│               免│"_big5},
    {12, 67, " │              │         │              生│                 ↓"_big5},
    {13, 74, " └───────┘                           │    ┌─────────┐"_big5},
    {14, 74, "        ↑                  │                │    │                  │"_big5},
    {15, 74, "        │                                    │    └─────────┘"_big5},
    {16, 62, "      直│        ┌─────────┐      │   1. 上 議 院"_big5},
    {17, 65, "      選│        │各 級 地 方 議 會 │      │   2. 國 民 議 會"_big5},
    {18, 59, "      產│        └─────────┘      │   3. 總 統"_big5},
    {19, 71, "      生│                  ↑                │   4. 各 級 法 院 法 官"_big5},
    {20, 76, "  ┌──┴─────────┴────────┴─────────────┐"_big5},
    {21, 76, "  │                          選                民                        │"_big5},
    {22, 76, "  └───────────────────────────────────┘"_big5},
};

// Rows 16-19 end at column 48, where the drawing ends, because the list of choices is left out.
// The other rows keep the widths of the question chart, with the names filling blanks of 6 columns
// in row 3, 14 in rows 10 and 12, and 18 in row 14.
constexpr TextLine franceAnswerLines[] = {
    {2, 50, "         法 國 政 制 方 案              ┌───┐"_big5},
    {3, 68, "        ┌───────────────┤總 統 ├────────┐"_big5},
    {4, 68, "        │                              └─┬─┘                │"_big5},
    {5, 68, "        │     監                        任 │↑                  ↓"_big5},
    {6, 73, "        ↓                               免 ││   ┌─────────┐"_big5},
    {7, 73, "     ┌───┐察  ┌──────────┐ ││   │最 高 司 法 會 議 │"_big5},
    {8, 73, "     │國 會 ├─→┤總 理 及 內 閣 成 員 ←┘│   └──────┬──┘"_big5},
    {9, 67, " ┌─┴───┴─┐└──────────┘ 直│               任│"_big5},
    {10, 67, " │   上 議 院   │← ─ ─ ┐              選│                 │"_big5},
    {11, 67, " ├───────┤                         產│               免│"_big5},
    {12, 67, " │ 國 民 議 會  │         │              生│                 ↓"_big5},
    {13, 74, " └───────┘                           │    ┌─────────┐"_big5},
    {14, 74, "        ↑                  │                │    │各 級 法 院 法 官 │"_big5},
    {15, 74, "        │                                    │    └─────────┘"_big5},
    {16, 48, "      直│        ┌─────────┐      │"_big5},
    {17, 48, "      選│        │各 級 地 方 議 會 │      │"_big5},
    {18, 48, "      產│        └─────────┘      │"_big5},
    {19, 48, "      生│                  ↑                │"_big5},
    {20, 76, "  ┌──┴─────────┴────────┴─────────────┐"_big5},
    {21, 76, "  │                          選                民                        │"_big5},
    {22, 76, "  └───────────────────────────────────┘"_big5},
};

}  // namespace

// This is the one chart in the file with a separate candidate list; the French charts and the
// Chinese answer pass an empty one.
const ChartScreen chinaQuestionChart{ChartStart::emptyFirstRow, chinaQuestionLines, chinaCandidates};
const ChartScreen chinaAnswerChart{ChartStart::emptyFirstRow, chinaAnswerLines, {}};
const ChartScreen franceQuestionChart{ChartStart::emptyFirstRow, franceQuestionLines, {}};
const ChartScreen franceAnswerChart{ChartStart::emptyFirstRow, franceAnswerLines, {}};

}  // namespace polity::content
