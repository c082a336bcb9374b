/*
 * Lists the active marked elements: each joins the shared list in OnEnable and leaves it in
 * OnDisable, found again by its slot.
 */
#include "platform/ui/keep_clear.h"

#include "platform/render/render_lists.h"
#include "platform/ui/rect_layout.h"

namespace engine {
namespace {

EnabledList<KeepClear>& EnabledKeepClear() {
  static EnabledList<KeepClear> list;
  return list;
}

}  // namespace

const std::vector<KeepClear*>& KeepClear::Enabled() { return EnabledKeepClear().items(); }

void KeepClear::OnEnable() { EnabledKeepClear().Add(*this, enabledSlot_); }

void KeepClear::OnDisable() { EnabledKeepClear().Remove(enabledSlot_); }

// Leaves the list here too, since it holds plain pointers.
KeepClear::~KeepClear() { KeepClear::OnDisable(); }

UiRect KeepClear::screenRect() const { return ScreenRectOf(transform()); }

ENGINE_REGISTER_COMPONENT(KeepClear);

}  // namespace engine
