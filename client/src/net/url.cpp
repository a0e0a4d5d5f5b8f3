#include "client/src/net/url.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

namespace client {
namespace {

bool take_prefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// A scheme is the same in either case.
bool take_scheme(std::string_view& text, std::string_view scheme) {
  if (text.size() < scheme.size()) return false;
  for (std::size_t at = 0; at < scheme.size(); ++at) {
    if (std::tolower(static_cast<unsigned char>(text[at])) != scheme[at]) return false;
  }
  text.remove_prefix(scheme.size());
  return true;
}

bool is_port(std::string_view text) {
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc() && end == text.data() + text.size() && port != 0;
}

// "host", "host:port", "[v6]" or "[v6]:port": the host without its brackets, and the port if there is one.
std::expected<void, std::string> read_authority(std::string_view authority, WebSocketUrl& url) {
  std::string_view host = authority;
  std::string_view rest;
  if (take_prefix(host, "[")) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return std::unexpected("the address opens a bracket that it does not close");
    rest = host.substr(close + 1);
    host = host.substr(0, close);
  } else {
    // An IPv6 address, whose colons would read as a port, is written in brackets.
    const std::size_t colon = std::min(host.find(':'), host.size());
    rest = host.substr(colon);
    host = host.substr(0, colon);
  }
  if (host.empty()) return std::unexpected("the address names no host");
  if (host.find_first_of("[]") != std::string_view::npos) return std::unexpected("the host holds a stray bracket");
  url.host = host;
  if (rest.empty()) return {};
  if (!take_prefix(rest, ":") || !is_port(rest)) return std::unexpected("the address has no valid port");
  url.port = rest;
  return {};
}

}  // namespace

std::expected<WebSocketUrl, std::string> parse_websocket_url(std::string_view text) {
  // The address goes into the upgrade request, where a line break would start a header of its own.
  if (std::ranges::any_of(text, [](unsigned char byte) { return byte <= ' ' || byte == 0x7f; })) {
    return std::unexpected("the address holds a blank or a control character");
  }

  // Nothing of a fragment goes to the server, so a WebSocket address has none.
  if (text.contains('#')) return std::unexpected("the address holds a fragment");

  WebSocketUrl url;
  url.secure = take_scheme(text, "wss://");
  if (!url.secure && !take_scheme(text, "ws://")) return std::unexpected("the address must begin with ws:// or wss://");

  const std::string_view authority = text.substr(0, text.find_first_of("/?"));
  // Nor is there a name and password before the host to send.
  if (authority.contains('@')) return std::unexpected("the address holds user info");
  const std::string_view target = text.substr(authority.size());
  url.authority = authority;
  url.target = target.starts_with('/') ? std::string(target) : "/" + std::string(target);

  url.port = url.secure ? "443" : "80";
  if (auto read = read_authority(authority, url); !read) return std::unexpected(std::move(read.error()));
  return url;
}

}  // namespace client
