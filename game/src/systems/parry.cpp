#include "game/src/systems/parry.hpp"

#include <cmath>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr double kParryWindowMs = 250.0;
constexpr double kParryCooldownMs = 800.0;

void open_window(ParryState& state, double window_ms) {
  state.active = true;
  state.blocking = false;
  state.timer = window_ms;
}

void expire_window(ParryState& state) {
  state.active = false;
  state.timer = 0.0;
  state.deflection_count = 0;
  if (!state.blocking) state.cooldown = kParryCooldownMs;
}

}  // namespace

bool ParrySystem::is_blocking(std::string_view id) const {
  const ParryState* state = states.find(id);
  return state && state->blocking && state->blockstun_timer <= 0.0;
}

bool ParrySystem::is_parrying(std::string_view id) const {
  const ParryState* state = states.find(id);
  return state && state->active;
}

bool ParrySystem::is_in_blockstun(std::string_view id) const {
  const ParryState* state = states.find(id);
  return state && state->blockstun_timer > 0.0;
}

bool ParrySystem::is_in_counter_window(std::string_view id) const {
  const ParryState* state = states.find(id);
  return state && state->counter_window > 0.0;
}

bool ParrySystem::activate_parry(std::string_view id) {
  ParryState& state = states[id];
  if (state.cooldown > 0.0 || state.active || state.blockstun_timer > 0.0) return false;
  open_window(state, kParryWindowMs);
  return true;
}

bool ParrySystem::activate_enhanced_parry(std::string_view id, double window_ms) {
  ParryState& state = states[id];
  if (state.cooldown > 0.0 || state.blockstun_timer > 0.0) return false;
  open_window(state, window_ms);
  state.enhanced_parry = true;
  return true;
}

bool ParrySystem::activate_deflect(std::string_view id, double window_ms) {
  ParryState& state = states[id];
  if (state.blockstun_timer > 0.0) return false;
  open_window(state, std::fmax(state.timer, window_ms));
  return true;
}

void ParrySystem::cancel_parry(std::string_view id) {
  ParryState& state = states[id];
  state.active = state.blocking = state.enhanced_parry = false;
  state.timer = 0.0;
}

void ParrySystem::start_blocking(std::string_view id) {
  ParryState& state = states[id];
  if (state.blockstun_timer > 0.0) return;
  state.blocking = true;
  state.cooldown = 0.0;
}

void ParrySystem::stop_blocking(std::string_view id) {
  ParryState& state = states[id];
  if (!state.blocking) return;
  state.blocking = false;
  state.cooldown = kParryCooldownMs;
}

void ParrySystem::apply_blockstun(std::string_view id, double ms) {
  ParryState& state = states[id];
  state.blockstun_timer = std::fmax(ms, 0.0);
  state.blocking = false;
}

bool ParrySystem::check_deflection(std::string_view id) {
  ParryState* state = states.find(id);
  if (!state || !state->active) return false;
  state->deflection_count = saturating_add(state->deflection_count, 1);
  return true;
}

void ParrySystem::advance_timers(double dt) {
  for (auto&& [id, state] : states) {
    if (state.active) {
      state.timer -= dt;
      if (state.timer <= 0.0) expire_window(state);
    }
    for (double* timer : {&state.cooldown, &state.counter_window, &state.blockstun_timer}) {
      if (*timer > 0.0) *timer = std::fmax(*timer - dt, 0.0);
    }
  }
}

}  // namespace game::systems
