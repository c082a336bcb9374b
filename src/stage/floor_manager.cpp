#include "stage/floor_manager.h"

#include "platform/core/data/fields.h"

// The floor list is cut before floors, bridges and teams set themselves up.
ENGINE_REGISTER_COMPONENT(game::FloorManager, -100);
