#include "client/src/net/url.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace client {
namespace {

bool take_prefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool is_port(std::string_view text) {
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc() && end == text.data() + text.size() && port != 0;
}

}  // namespace

std::expected<WebSocketUrl, std::string> parse_websocket_url(std::string_view text) {
  // The address goes into the upgrade request, where a line break would start a header of its own.
  if (std::ranges::any_of(text, [](unsigned char byte) { return byte <= ' ' || byte == 0x7f; })) {
    return std::unexpected("the address holds a blank or a control character");
  }

  WebSocketUrl url;
  url.secure = take_prefix(text, "wss://");
  if (!url.secure && !take_prefix(text, "ws://")) return std::unexpected("the address must begin with ws:// or wss://");

  const std::string_view authority = text.substr(0, text.find_first_of("/?"));
  const std::string_view target = text.substr(authority.size());
  url.authority = authority;
  url.target = target.starts_with('/') ? std::string(target) : "/" + std::string(target);

  std::string_view host = authority;
  url.port = url.secure ? "443" : "80";
  if (const auto colon = host.rfind(':'); colon != std::string_view::npos && !host.ends_with(']')) {
    url.port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (host.ends_with(']') && take_prefix(host, "[")) host.remove_suffix(1);
  url.host = host;

  if (url.host.empty()) return std::unexpected("the address names no host");
  if (!is_port(url.port)) return std::unexpected("the address has no valid port");
  return url;
}

}  // namespace client
