// The rules speak of records and arithmetic on every line, so they name both without qualification.
#pragma once

namespace game::utils {}

namespace game::types {
using namespace utils;
}

namespace game::systems {
using namespace types;
}

namespace game::simulation {
using namespace systems;
}
