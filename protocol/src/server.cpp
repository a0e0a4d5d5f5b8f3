#include "protocol/src/server.hpp"

#include "protocol/src/codec.hpp"

namespace protocol {

std::string to_json(const ServerMessage& message) { return json::write(message); }

template <>
Decoded<ServerMessage> from_json(std::string_view text) {
  return json::read<ServerMessage>(text, json::Origin::Inbound);
}

}  // namespace protocol
