#include "stage/floor_manager.h"

#include "platform/core/data/fields.h"

ENGINE_REGISTER_COMPONENT(game::FloorManager);
