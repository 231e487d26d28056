// SPDX-License-Identifier: MIT
// The QuestionChart and AnswerChart of each level: one literal per screen row, written
// from column 1 under the level's start rule. Every space is part of the screen and
// covers what was there before; the content tests check each line's width.
#include "content/big5_literal.h"
#include "content/charts.h"

namespace polity::content {

namespace {

// Each entry holds the row, the width in columns and the text, where Chinese and line-drawing
// characters fill two columns and a space one. All lines are padded to 78 columns, so they
// overwrite what stood there before. Staying below 80 matters: Screen moves to a new row as soon
// as column 80 is filled. Row 14 leaves out the right-hand bar that rows 13 and 15 have in columns
// 68 and 69, which makes that link a broken line. Eight boxes are empty, in rows 3, 7, 11, 13 and
// 17.
constexpr TextLine hongKong1989QuestionLines[] = {
    {2, 78, "                                      ┌────┐                            "_big5},
    {3, 78, "                                      │        │   香港政制(1989)           "_big5},
    {4, 78, "                                      └──┬─┘                            "_big5},
    {5, 78, "                                            ↓ 委 任                          "_big5},
    {6, 78, "                                    ┌───┴──┐                          "_big5},
    {7, 78, "    ┌─────────┬─────┤            ├───────┐          "_big5},
    {8, 78, "    │                  │          └┬───┬─┘              │          "_big5},
    {9, 78, "    ↓   立 法 局 議 員 ↓            ↓      ↓                  ↓          "_big5},
    {10, 78, "┌─┴────┬────┴─┐┌───┴┐┌─┴───┐┌────┴────┐"_big5},
    {11, 78, "│            │20 名 委 任 ││行 政 局││          ││最 高 法 院 法 官 │"_big5},
    {12, 78, "├──────┼──────┤└────┘└─┬───┘└─────────┘"_big5},
    {13, 78, "│12 名 民 選 │            │                │                   │         "_big5},
    {14, 78, "└─┬────┴────┬─┘                │                              "_big5},
    {15, 78, "    ↑                  ↑                    ↓                   │         "_big5},
    {16, 78, "┌─┴───┐┌────┴─┐      ┌────┴───┐┌─────────┐"_big5},
    {17, 78, "│          ││功 能 團 體 │      │                ││                  │"_big5},
    {18, 78, "└──┬──┘└──────┘      └────────┘└─────────┘"_big5},
    {19, 78, "      │                                                                      "_big5},
    {20, 78, "      ↑                                                                      "_big5},
    {21, 78, "┌──┴──────┐                                                        "_big5},
    {22, 78, "│ 全 港 市 民 直 選│                                                        "_big5},
    {23, 78, "└─────────┘                                                        "_big5},
};

// Labels carry number 0, and the empty text after a label carries that label's number. The nine
// numbers are one more than the eight empty boxes of the chart, so numbers and boxes do not pair
// off one to one.
constexpr CandidateItem hongKong1989CandidatesRow20[] = {{"1. "_big5, 0}, {{}, 1}, {"    2. "_big5, 0}, {{}, 2}, {"   3. "_big5, 0}, {{}, 3}};
constexpr CandidateItem hongKong1989CandidatesRow21[] = {{"4. "_big5, 0}, {{}, 4}, {"    5. "_big5, 0}, {{}, 5}, {"   6. "_big5, 0}, {{}, 6}};
constexpr CandidateItem hongKong1989CandidatesRow22[] = {{"7. "_big5, 0}, {{}, 7}, {"         8. "_big5, 0}, {{}, 8}, {"         9. "_big5, 0}, {{}, 9}};
// The candidates share rows 20-22 with the drawing. Column 24 is clear of it: the box at the lower
// left is 11 characters of two columns, so it ends at column 22. The chart lines of these rows are
// padded with spaces to column 78, so they have to be written before the candidates; in the other
// order the spaces would wipe them out.
constexpr CandidateLine hongKong1989Candidates[] = {
    {20, 24, hongKong1989CandidatesRow20},
    {21, 24, hongKong1989CandidatesRow21},
    {22, 24, hongKong1989CandidatesRow22},
};

// Row 9 is an extra row of plain bars that the question chart does not have, so question row n
// from 9 on is row n + 1 here and the drawing ends in row 24 instead of 23. Apart from that the
// charts differ in the filled boxes, where each name takes the exact width of its blank: the 12
// columns left of the appointed members in question row 11 are filled in row 12. Row 24 is the
// last scrolling row, so a line reaching column 80 there would scroll the whole chart up.
constexpr TextLine hongKong1989AnswerLines[] = {
    {2, 78, "                                      ┌────┐                            "_big5},
    {3, 78, "                                      │英 女 皇│   香港政制(1989)           "_big5},
    {4, 78, "                                      └──┬─┘                            "_big5},
    {5, 78, "                                            ↓ 委 任                          "_big5},
    {6, 78, "                                    ┌───┴──┐                          "_big5},
    {7, 78, "    ┌─────────┬─────┤  港    督  ├───────┐          "_big5},
    {8, 78, "    │                  │          └┬───┬─┘              │          "_big5},
    {9, 78, "    │                  │            │      │                  │          "_big5},
    {10, 78, "    ↓   立 法 局 議 員 ↓            ↓      ↓                  ↓          "_big5},
    {11, 78, "┌─┴────┬────┴─┐┌───┴┐┌─┴───┐┌────┴────┐"_big5},
    {12, 78, "│10 名 官 守 │20 名 委 任 ││行 政 局││ 布 政 司 ││最 高 法 院 法 官 │"_big5},
    {13, 78, "├──────┼──────┤└────┘└─┬───┘└─────────┘"_big5},
    {14, 78, "│12 名 民 選 │14 名 民 選 │                │                   │         "_big5},
    {15, 78, "└─┬────┴────┬─┘                │                              "_big5},
    {16, 78, "    ↑                  ↑                    ↓                   │         "_big5},
    {17, 78, "┌─┴───┐┌────┴─┐      ┌────┴───┐┌─────────┐"_big5},
    {18, 78, "│ 選 舉 團 ││功 能 團 體 │      │各 政 府 部 門  ││ 各 級 法 院 法 官│"_big5},
    {19, 78, "└──┬──┘└──────┘      └────────┘└─────────┘"_big5},
    {20, 78, "      │                                                                      "_big5},
    {21, 78, "      ↑                                                                      "_big5},
    {22, 78, "┌──┴──────┐                                                        "_big5},
    {23, 78, "│ 全 港 市 民 直 選│                                                        "_big5},
    {24, 78, "└─────────┘                                                        "_big5},
};

// Nine boxes are empty: one each in rows 3 and 7, four in row 11, two in row 13 and one in row 17.
// Widths are not uniform here: row 3 is 74, row 19 is 72 and row 20 is 74, the rest 78. The second
// number has to follow the text whenever trailing spaces change. In row 3, 50 columns up to the
// box's right edge, 3 spaces, 14 of title and 7 spaces make 74.
constexpr TextLine hongKong1991QuestionLines[] = {
    {2, 78, "                                      ┌────┐                            "_big5},
    {3, 74, "                                      │        │   香港政制(1991)       "_big5},
    {4, 78, "                                      └──┬─┘                            "_big5},
    {5, 78, "                                            ↓ 委 任                          "_big5},
    {6, 78, "                                    ┌───┴──┐                          "_big5},
    {7, 78, "    ┌─────────┬─────┤            ├───────┐          "_big5},
    {8, 78, "    │                  │          └┬───┬─┘              │          "_big5},
    {9, 78, "    ↓   立 法 局 議 員 ↓            ↓      ↓                  ↓          "_big5},
    {10, 78, "┌─┴────┬────┴─┐┌───┴┐┌─┴───┐┌────┴────┐"_big5},
    {11, 78, "│            │20 名 委 任 ││        ││          ││                  │"_big5},
    {12, 78, "├────┬─┴──┬───┤└────┘└─┬───┘└─────────┘"_big5},
    {13, 78, "│10 民選 │        │      │                │                   │         "_big5},
    {14, 78, "└┬───┴┬───┴─┬─┘                │                              "_big5},
    {15, 78, "  ↑        ↑          ↑                    ↓                   │         "_big5},
    {16, 78, "  │  ┌──┴─┐┌──┴────┐┌────┴───┐┌─────────┐"_big5},
    {17, 78, "  │  │        ││市 政 局      ││各 級 公 務 員  ││ 各 級 法 院 法 官│"_big5},
    {18, 78, "  │  └────┘│區 域 市 政 局│└────────┘└─────────┘"_big5},
    {19, 72, "  │              └───────┘                                    "_big5},
    {20, 74, "  ↑                                                                      "_big5},
    {21, 78, "┌┴────────┐                                                        "_big5},
    {22, 78, "│ 全港市民分區直選 │                                                        "_big5},
    {23, 78, "└─────────┘                                                        "_big5},
};

// The numbers 1 to 9 run across the three rows and match the count of empty boxes in this chart.
constexpr CandidateItem hongKong1991CandidatesRow21[] = {{"1. "_big5, 0}, {{}, 1}, {"        2. "_big5, 0}, {{}, 2}, {"     3. "_big5, 0}, {{}, 3}};
constexpr CandidateItem hongKong1991CandidatesRow22[] = {{"4. "_big5, 0}, {{}, 4}, {"       5. "_big5, 0}, {{}, 5}, {"   6. "_big5, 0}, {{}, 6}};
constexpr CandidateItem hongKong1991CandidatesRow23[] = {{"7. "_big5, 0}, {{}, 7}, {"         8. "_big5, 0}, {{}, 8}, {"   9. "_big5, 0}, {{}, 9}};
// One row lower than in the 1989 chart, beside the box in rows 21-23. Here too column 24 lies in
// the padding of the chart lines, so the drawing has to come first.
constexpr CandidateLine hongKong1991Candidates[] = {
    {21, 24, hongKong1991CandidatesRow21},
    {22, 24, hongKong1991CandidatesRow22},
    {23, 24, hongKong1991CandidatesRow23},
};

// Row 9 is again an extra row of bars, which moves question rows 9-23 to rows 10-24. A change to
// the drawing below row 8 therefore goes one row lower here than in the question. The box in
// question row 13 with 8 blank columns is filled in row 14 by 2 digits, a space, two characters of
// 2 columns and a space. Row 3 has one trailing space fewer than in the question, hence 73 and not
// 74.
constexpr TextLine hongKong1991AnswerLines[] = {
    {2, 78, "                                      ┌────┐                            "_big5},
    {3, 73, "                                      │英 女 皇│   香港政制(1991)      "_big5},
    {4, 78, "                                      └──┬─┘                            "_big5},
    {5, 78, "                                            ↓ 委 任                          "_big5},
    {6, 78, "                                    ┌───┴──┐                          "_big5},
    {7, 78, "    ┌─────────┬─────┤  港    督  ├───────┐          "_big5},
    {8, 78, "    │                  │          └┬───┬─┘              │          "_big5},
    {9, 78, "    │                  │            │      │                  │          "_big5},
    {10, 78, "    ↓   立 法 局 議 員 ↓            ↓      ↓                  ↓          "_big5},
    {11, 78, "┌─┴────┬────┴─┐┌───┴┐┌─┴───┐┌────┴────┐"_big5},
    {12, 78, "│10 名 官 守 │20 名 委 任 ││行 政 局││ 布 政 司 ││最 高 法 院 法 官 │"_big5},
    {13, 78, "├────┬─┴──┬───┤└────┘└─┬───┘└─────────┘"_big5},
    {14, 78, "│10 民選 │14 議員 │2 議員│                │                   │         "_big5},
    {15, 78, "└┬───┴┬───┴─┬─┘                │                              "_big5},
    {16, 78, "  ↑        ↑          ↑                    ↓                   │         "_big5},
    {17, 78, "  │  ┌──┴─┐┌──┴────┐┌────┴───┐┌─────────┐"_big5},
    {18, 78, "  │  │功能團體││市 政 局      ││ 各 級 公 務 員 ││ 各 級 法 院 法 官│"_big5},
    {19, 78, "  │  └────┘│區 域 市 政 局│└────────┘└─────────┘"_big5},
    {20, 72, "  │              └───────┘                                    "_big5},
    {21, 74, "  ↑                                                                      "_big5},
    {22, 78, "┌┴────────┐                                                        "_big5},
    {23, 78, "│ 全港市民分區直選 │                                                        "_big5},
    {24, 78, "└─────────┘                                                        "_big5},
};

}  // namespace

// The one chart in this file with the moveToRow2 start; the other three use emptyFirstRow. None of
// the four has a line for row 1, so what happens to that row is left to the start rule.
const ChartScreen hongKong1989QuestionChart{ChartStart::moveToRow2, hongKong1989QuestionLines, hongKong1989Candidates};
// The empty list means no candidates: the names already stand in the boxes.
const ChartScreen hongKong1989AnswerChart{ChartStart::emptyFirstRow, hongKong1989AnswerLines, {}};
const ChartScreen hongKong1991QuestionChart{ChartStart::emptyFirstRow, hongKong1991QuestionLines, hongKong1991Candidates};
const ChartScreen hongKong1991AnswerChart{ChartStart::emptyFirstRow, hongKong1991AnswerLines, {}};

}  // namespace polity::content
