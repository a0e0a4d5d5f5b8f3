// One visitor out of several lambdas, for std::visit.
#pragma once

#include "game/src/namespaces.hpp"

namespace game::utils {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace game::utils
