// SPDX-License-Identifier: MIT
// The four narrative screens and the mainstream table: one literal per screen row. Every
// space is part of the screen; the content tests check each line's width. Each narrative's
// English follows its lines, text by text, by the rows the text is written on.
#include "content/big5_literal.h"
#include "content/screen_keys.h"
#include "content/screen_texts.h"
#include "content/shared_names.h"

namespace polity::content {

namespace {

// Each entry gives the row, the width and the text. A Chinese character or full-width bracket
// counts as two columns, and a space, digit or Latin letter as one: the title is 2 spaces + 2 + 1
// + 2 = 7. Any change to a text, even to its spacing, needs a new width.
constexpr TextLine prefaceLines[] = {
    {5, 7, "  前 言"_text},
    {6, 71, "  為 了 配 合 97 年 後 『 一 國 兩 制 』, 本 港 由 現 在 至 97 年 間 的"_text},
    {7, 71, "  過 度 期 內 , 政 制 將 面 臨 不 少 的 改 變 . 作 為 市 民 的 一 份 子"_text},
    {8, 47, "  , 你 對 本 港 現 行 的 政 制 有 多 少 認 識 ?"_text},
    {9, 53, "    你 知 道 怎 樣 擬 定 一 個 民 主 自 由 的 政 制 ?"_text},
    {10, 53, "    你 認 識 世 界 上 一 些 主 要 國 家 的 政 制 嗎 ?"_text},
    {11, 71, "  本 遊 戲 可 協 助 你 達 至 上 述 的 目 的 , 你 願 意 接 受 挑 戰 嗎 ?"_text},
    {12, 38, " 『 v e z u 』與 『 v i r i 』編 委 會"_text},  // the editorial board's credit
};
// The numbers are screen rows, not indexes into the lines above. One sentence runs over rows 6 to
// 8, so these share an entry; the ranges cover rows 5 to 12 without gap or overlap. The title must
// stay first, as the companion takes a narrative's first text for its heading.
constexpr TranslatedRows prefaceEnglish[] = {
    {5, 5, "Preface"},
    {6, 8,
     "In step with \"one country, two systems\" after 1997, Hong Kong's political system will "
     "undergo many changes in the transition period from now to 1997. As a citizen, how much "
     "do you know of Hong Kong's present political system?"},
    {9, 9, "Do you know how to draw up a democratic and free political system?"},
    {10, 10, "Do you know the political systems of some of the world's major countries?"},
    {11, 11, "This game can help you reach these aims. Will you take up the challenge?"},
    {12, 12, "The editorial board of \"vezu\" and \"viri\""},
};

// Row 7 continues the sentence begun on row 6, and row 8 ends it. The full stop on row 8 is ASCII
// and takes one column: 1 + 2 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 1 = 14.
constexpr TextLine foreignInterludeLines[] = {
    {5, 12, " 外 國 政 制"_text},
    {6, 71, "       恭 喜 你 跨 越 本 港 的 政 制 問 題 , 但 你 面 臨 更 大 的 挑 戰"_text},
    {7, 71, " ----- 併 合 世 界 上 主 要 國 家 的 政 制 . 願 你 從 中 明 白 民 主 的"_text},
    {8, 14, " 政 制 模 式 ."_text},
    {9, 20, "       祝 你 好 運 !"_text},
};
// The good-luck line uses the same constant as the conclusion. The Chinese of the two differs only
// in its leading spaces, so with equal English sameText can count them as one text.
constexpr TranslatedRows foreignInterludeEnglish[] = {
    {5, 5, "Foreign political systems"},
    {6, 8,
     "Congratulations on getting past the questions on Hong Kong's political system. A "
     "greater challenge lies ahead: putting together the political systems of the world's "
     "major countries. May it help you understand the democratic model of government."},
    {9, 9, names::goodLuck},
};

constexpr TextLine interlude1997Lines[] = {
    {3, 16, "  97 政 制 方 案"_text},
    {4, 45, "  恭 喜 你 進 八 97 政 制 方 案 此 部 份 中 !"_text},
    {5, 72, "  97 年 後 ,  本 港 將 以 基 本 法 作 為 法 治 之 基 礎 , 並 以 港 人 治"_text},
    {6, 73, "  港 的 政 制 作 依 歸 .  現 時 本 港 人 仕 對 未 來 政 制 有 三 個 主 要"_text},
    {7, 39, "  的 方 案 ,  你 知 道 是 怎 樣 的 嗎 ?"_text},
};
// Row 4 is a complete sentence and stands alone, while rows 5 to 7 run on across the line breaks
// and are translated together. If the Chinese is broken over different rows, these ranges must
// move with it.
constexpr TranslatedRows interlude1997English[] = {
    {3, 3, "Proposals for the political system after 1997"},
    {4, 4, "Congratulations on reaching the part on the proposals for the political system after 1997!"},
    {5, 7,
     "After 1997 the Basic Law will be the foundation of Hong Kong's rule of law, and its "
     "political system will rest on \"Hong Kong people ruling Hong Kong\". People in Hong "
     "Kong now hold three main proposals for the future political system; do you know what "
     "they are?"},
};

// Rows 5 and 8 have no entry because they are empty on the screen; the row numbers, not the order
// in the array, show where the gaps fall.
constexpr TextLine conclusionLines[] = {
    {4, 7, "  結 語"_text},
    {6, 69, "  恭 喜 你 順 利 完 成 所 有 難 關 , 請 把 你 的 時 間 與 大 會 的 標"_text},
    {7, 58, "  準 比 較 . 如 符 合 標 準 , 你 將 有 神 秘 禮 品 一 份 !"_text},
    {9, 21, "        祝 你 好 運 !"_text},
};
// The ranges skip the empty rows 5 and 8, so only rows holding text are translated.
constexpr TranslatedRows conclusionEnglish[] = {
    {4, 4, "Conclusion"},
    {6, 7,
     "Congratulations on clearing every stage. Compare your time with the organisers' "
     "standard: if you meet it, a mystery gift is yours!"},
    {9, 9, names::goodLuck},
};

// The width is 12 leading spaces, 2 digits and 21 Chinese characters at two columns each: 12 + 2 +
// 42 = 56.
constexpr TextLine mainstreamTitleLines[] = {
    {5, 56, "            89年經修政後經草委全體大會通過之主流政制方案"_text},
};
constexpr TranslatedRows mainstreamTitleEnglish[] = {
    {5, 5,
     "The mainstream proposal for the political system, adopted in 1989 by the plenary "
     "session of the Basic Law Drafting Committee after amendment"},
};

constexpr TextLine mainstreamTableLines[] = {
    {1, 78, "┌──────────┬──┬───┬──┬──┬──┬──────────┐"_big5},
    {2, 78, "│                    │1997│1999  │2003│2007│2011│     * 註 釋        │"_big5},
    {3, 78, "│                    │ /  │ /    │ /  │ /  │ /  │                    │"_big5},
    {4, 78, "│                    │1999│2003  │2007│2011│2014│                    │"_big5},
    {5, 78, "├─┬────────┼──┼───┼──┼──┼──┼──────────┤"_big5},
    {6, 78, "│立│(一).全民普選   │27% │38%   │50% │50% │100%│  但  須            │"_big5},
    {7, 78, "│法│(二).工商\uE002融界 │29% │25%   │20% │20% │ 全 │1.立法會成員多數通  │"_big5},
    {8, 78, "│會│(三).專業界     │22% │18.5% │15% │15% │ 民 │  過;               │"_big5},
    {9, 78, "│議│(四).勞工,社會服│22% │18.5% │15% │15% │ 普 │2.行政長官同意      │"_big5},
    {10, 78, "│的│     務,宗教界等│    │      │    │    │ 選 │3.人大贊成          │"_big5},
    {11, 78, "│組├────────┼──┼───┼──┼──┤    │                    │"_big5},
    {12, 78, "│成│   總  人  數   │ 55 │  65  │ 80 │ 80 │    │                    │"_big5},
    {13, 78, "├─┼────────┼──┴─┬─┴──┴┬─┴──┼──────────┤"_big5},
    {14, 78, "│行│首任行政長官推  │1999-   │   2002-  │ 2007-  │行政長官應否由普選  │"_big5},
    {15, 78, "│政│選委員會組成 %  │    2000│     2007 │   2012 │產生?               │"_big5},
    {16, 78, "│長│                ├────┼─────┼────┤* 需符合上述之條件, │"_big5},
    {17, 78, "│官│1.工商,\uE002融界   │  25%   │   25%    │  25%   │  且交由全體選民在  │"_big5},
    {18, 78, "│的│2.專業界        │  25%   │   25%    │  25%   │  第三屆任內投票選  │"_big5},
    {19, 78, "│產│3.勞工,基層,    │  25%   │   25%    │  25%   │  出.               │"_big5},
    {20, 78, "│生│4.原政界人士,   │  25%   │   25%    │  25%   │* 立法議員,區域組織 │"_big5},
    {21, 78, "│方│  港區人大,     │        │          │        │  議員代原政界人仕. │"_big5},
    {22, 78, "│法│  政協代表      │        │          │        │                    │"_big5},
    {23, 78, "└─┼────────┼────┼─────┼────┼──────────┤"_big5},
    {24, 78, "    │   總  人  數   │  400   │   800    │  800   │                    │"_big5},
    {24, 78, "    └────────┴────┴─────┴────┴──────────┘"_big5},
};

}  // namespace

// The screens hold spans, not copies, of the arrays above, which are static and so outlast every
// use. A const object at namespace scope is normally local to its file; the extern declarations in
// screen_texts.h make these visible elsewhere, so that include has to stay.
const NarrativeScreen preface{keys::preface, prefaceLines, prefaceEnglish};
const NarrativeScreen foreignInterlude{keys::foreignInterlude, foreignInterludeLines, foreignInterludeEnglish};
const NarrativeScreen interlude1997{keys::interlude1997, interlude1997Lines, interlude1997English};
const NarrativeScreen conclusion{keys::conclusion, conclusionLines, conclusionEnglish};
// Although it belongs to the table stage, the title is a NarrativeScreen: it has a row of its own
// to be placed on and an English text, neither of which a TableScreen provides for.
const NarrativeScreen mainstreamTitle{keys::mainstreamTitle, mainstreamTitleLines, mainstreamTitleEnglish};
// A TableScreen has no translations member, since its cells are separate labels and not rows to be
// read as running text.
const TableScreen mainstreamTable{keys::mainstreamTable, mainstreamTableLines};

}  // namespace polity::content
