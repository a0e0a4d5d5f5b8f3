// The lobby's larger pages.
#pragma once

#include "client/src/scenes/lobby/layout.hpp"
#include "client/src/scenes/menu_art/text_fit.hpp"
#include "client/src/scenes/menu_art/widgets.hpp"

namespace client::scenes::lobby {

inline constexpr int kPeersLineSize = 20;

// "peers: " and the peers' ids, as many as fit on the screen, then how many more there are.
std::string peers_line(const UniqueList<std::string>& peers);

void draw_main_menu(const LobbyScene& scene, const Shared& shared);
void draw_settings_page(const LobbyScene& scene, const Shared& shared);
void draw_controls_page(const ControlsPage& page, const Bindings& bindings);

}  // namespace client::scenes::lobby
