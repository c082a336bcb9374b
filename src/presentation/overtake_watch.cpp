/*
 * Remembers each team's last clear standing between calls, by index, and reports a change from
 * behind to ahead.
 */
#include "presentation/overtake_watch.h"

namespace game {

bool OvertakeWatch::Passed(const std::vector<std::optional<float>>& leads) {
  standings_.resize(leads.size(), Standing::Level);
  bool passed = false;
  for (size_t id = 0; id < leads.size(); ++id) {
    if (!leads[id]) continue;
    const float lead = *leads[id];
    if (lead > margin_) {
      // With a margin of 1, leads of -1.5, 0.5 and 1.2 report a pass only at 1.2.
      if (standings_[id] == Standing::Behind) passed = true;
      standings_[id] = Standing::Ahead;
    } else if (lead < -margin_) {
      standings_[id] = Standing::Behind;
    }
  }
  return passed;
}

}  // namespace game
