#include "protocol/src/client.hpp"

#include "protocol/src/codec.hpp"

namespace protocol {

std::string to_json(const ClientMessage& message) { return json::write(message); }

template <>
Decoded<ClientMessage> from_json(std::string_view text) {
  return json::read<ClientMessage>(text, json::Origin::Inbound);
}

}  // namespace protocol
