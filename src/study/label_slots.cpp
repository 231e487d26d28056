// SPDX-License-Identifier: MIT
#include "study/label_slots.h"

namespace polity::study {

// Lays each level's labels over the earlier ones, stopping after `level`, which is matched by
// address: pass the catalogue's own element.
game::CandidateList labelSlotsAt(const content::LevelSpec& level) {
  game::CandidateList slots{};
  for (const auto& earlier : content::LevelCatalogue) {
    for (const auto& label : earlier.candidateLabels) slots[static_cast<std::size_t>(label.slot - 1)] = label.text;
    if (&earlier == &level) break;
  }
  return slots;
}

}  // namespace polity::study
