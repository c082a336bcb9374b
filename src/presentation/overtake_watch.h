#pragma once
#include <optional>
#include <vector>

namespace game {

// Tells when a rival passes the player's leader. A rival counts as behind or ahead only
// once it is clearly so (more than the margin along the race); in between it keeps what
// it was, so leaders side by side do not flicker, and one level with the player at the
// start passes nobody by pulling ahead.
class OvertakeWatch {
 public:
  explicit OvertakeWatch(float margin) : margin_(margin) {}

  // Each rival's lead over the player's leader by team id (negative: behind), or none for
  // a team not racing. True when one that was behind is now ahead.
  bool Passed(const std::vector<std::optional<float>>& leads);

 private:
  enum class Standing { Level, Behind, Ahead };
  float margin_;
  std::vector<Standing> standings_;
};

}  // namespace game
