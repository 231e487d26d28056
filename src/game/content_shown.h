// SPDX-License-Identifier: MIT
#pragma once
// What the game tells a host that shows something beside the grid (the page's English
// companion): which content it has just drawn. The grid itself is drawn as ever.

#include <string_view>

namespace polity::game {

struct ContentShown {
  enum class Part {
    screen,         // a narrative or table screen as a whole
    questionChart,  // a level's chart with the numbered candidates
    answered,       // a mark written on the question chart: `right`, and the level's `score`
    answerChart,    // a level's chart with its answers in place
    report,         // the final report: `score` is the total
  };
  std::string_view key;  // the screen's key (content/screen_keys.h)
  Part part = Part::screen;
  bool right = false;
  double score = 0;
  bool operator==(const ContentShown&) const = default;
};

// Told before the wait that shows the content to the player.
class ContentObserver {
 public:
  virtual ~ContentObserver() = default;
  virtual void contentShown(const ContentShown& content) = 0;
};

}  // namespace polity::game
