#pragma once

#include <functional>

#include "platform/scene/event.h"

// What the front end tells the game about the app itself. The window being iconified or
// losing focus (desktop) or the page being hidden (web) counts as not visible; a
// component binds to visibilityChanged() to pause music or the match while away.
namespace engine::AppEvents {

// Raised after isVisible() changed.
Event& visibilityChanged();
bool isVisible();

// Front ends call this; repeating the current state raises nothing.
void SetVisible(bool visible);

// Browsers start sound only from a player's touch. Before something that must be heard
// (a countdown on the first screen), the game asks for one: the front end that needs it
// shows a "Tap to play" prompt and awaitingPlayerGesture() stays true until the tap,
// which unlocks audio first. Where no touch is needed (desktop, headless) nothing waits.
void RequestPlayerGesture();
bool awaitingPlayerGesture();

// A front end that needs the touch installs how to ask for it; `ask` is called once per
// request and reports the tap through PlayerGestureGiven().
void SetPlayerGesturePrompt(std::function<void()> ask);
void PlayerGestureGiven();

// Back to a fresh start: visible, no prompt installed, nothing awaited; listeners stay.
void Reset();

}  // namespace engine::AppEvents
