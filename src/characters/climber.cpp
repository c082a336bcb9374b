#include "characters/climber.h"

#include "platform/core/time.h"

namespace game {

bool Climber::canLatch() const { return engine::Time::time() - lastDeLatchTime > kRelatchDelay; }
float Climber::climbTime() const { return static_cast<float>(engine::Time::time() - lastLatchTime); }
bool Climber::CanDeactivate() const { return climbTime() > latchCooldown; }

void Climber::Start() {
  rb = GetComponent<engine::Rigidbody>();
  lastLatchTime = engine::Time::time();
  lastDeLatchTime = lastLatchTime;
}

void Climber::Activate(Tower&) { state = Status::Active; }
void Climber::Deactivate(Floor&, bool) { state = Status::Inactive; }
void Climber::ClimbIntoFloor(Floor& floor, bool isTop) { Deactivate(floor, isTop); }
void Climber::Update() {}
void Climber::FixedUpdate() {}

void Climber::Describe(engine::Fields<Climber>& f) { f.Add("latchCooldown", &Climber::latchCooldown); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Climber);
ENGINE_ENUM(game::Climber::Status, {{"Active", game::Climber::Status::Active}, {"Inactive", game::Climber::Status::Inactive}});
