#pragma once

#include "platform/core/event.h"

// What the front end tells the game about the app itself. The window being iconified or
// losing focus (desktop) or the page being hidden (web) counts as not visible; a
// component binds to visibilityChanged() to pause music or the match while away.
namespace engine::AppEvents {

// Raised after isVisible() changed.
Event& visibilityChanged();
bool isVisible();

// Front ends call this; repeating the current state raises nothing.
void SetVisible(bool visible);

}  // namespace engine::AppEvents
