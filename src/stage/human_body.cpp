/*
 * Names the body's states, in the enum's own order.
 */
#include "stage/human_body.h"

ENGINE_ENUM_NAMES(game::HumanBody::State, Idle, Moving, Climbing, Pushing, Won, Lost);
