#include "protocol/src/signaling.hpp"

#include "protocol/src/codec.hpp"

namespace protocol {

std::string to_json(const SignalingClientMessage& message) { return json::write(message); }

template <>
Decoded<SignalingClientMessage> from_json(std::string_view text) {
  return json::read<SignalingClientMessage>(text, json::Origin::Inbound);
}

std::string to_json(const SignalingServerMessage& message) { return json::write(message); }

template <>
Decoded<SignalingServerMessage> from_json(std::string_view text) {
  return json::read<SignalingServerMessage>(text, json::Origin::Inbound);
}

}  // namespace protocol
