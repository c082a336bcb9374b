#pragma once
// For headers that only pass JSON values by reference: the whole value type is in json.h.

namespace engine {

class Json;

}  // namespace engine
