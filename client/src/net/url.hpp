// The parts of a WebSocket address.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace client {

struct WebSocketUrl {
  bool secure = false;
  std::string authority;  // host and port as written
  std::string host;       // an IPv6 address without its brackets
  std::string port;
  std::string target;  // path and query

  bool operator==(const WebSocketUrl&) const = default;
};

std::expected<WebSocketUrl, std::string> parse_websocket_url(std::string_view text);

}  // namespace client
