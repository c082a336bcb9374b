#include "frontend/identity_ui.h"

#include <algorithm>

#include "match/game_manager.h"
#include "match/stored_level.h"
#include "platform/base/math/random.h"
#include "platform/base/trace.h"
#include "platform/data/assets.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace game {

namespace {
// The lines are views into text, which must outlive them. Empty lines inside the text are kept, so
// "a\n\nb" gives three; empty text gives none.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Text saved with a final line end has no line after it.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}
}  // namespace

std::string IdentityUI::PickName(std::string_view names, int index) {
  const std::vector<std::string_view> lines = SplitLines(names);
  if (index < 0 || index >= static_cast<int>(lines.size())) return {};
  std::string name(lines[static_cast<size_t>(index)]);
  // Splitting at '\n' leaves the '\r' of two-character line ends behind: "Fox\r" becomes "Fox".
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }), name.end());
  return name;
}

int IdentityUI::ShownLevel(int playerLevel, int offset) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(playerLevel) + offset, kFirstLevel, kLastLevel));
}

void IdentityUI::OnEnable() {
  if (!madeUp_) MakeUp();
}

void IdentityUI::MakeUp() {
  madeUp_ = true;
  engine::Random& random = engine::Random::Shared();
  const std::string names = engine::Assets::TextAsset(kNamesAsset).value_or("");
  // An asset shorter than the usual hundred lines still gives a name: draws stay on its lines.
  const int lineCount = std::min(kNameLines, static_cast<int>(SplitLines(names).size()));
  RivalIdentity drawn;
  drawn.name = PickName(names, random.RangeExclusive(0, lineCount)) +
               std::to_string(random.RangeInclusive(kSmallestNumber, kLargestNumber));
  const std::vector<engine::SpriteRef> flags = engine::Pictures::InFolder(kFlagsFolder);
  if (!flags.empty()) drawn.flag = flags[static_cast<size_t>(random.RangeExclusive(0, static_cast<int>(flags.size())))];
  drawn.level = ShownLevel(GameManager::Instance().currentLevel, random.RangeInclusive(-kLevelsBelow, kLevelsAbove));

  // A rival already found keeps its identity. The draws above are made all the same, so
  // the run's random numbers go on as they would.
  const RivalIdentity shown = rival > 0 ? GameManager::Instance().KeepRival(rival, drawn) : drawn;
  myName = shown.name;
  if (nameText) nameText->text = myName;
  if (flag && shown.flag) flag->sprite = shown.flag;
  if (lvlText) lvlText->text = kLevelPrefix + std::to_string(shown.level);
  engine::Trace::Event("name_chosen",
                       {{"name", myName}, {"level", shown.level}, {"flag", shown.flag ? shown.flag->name : ""}});
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::IdentityUI);
