#include "client/tests/support/server_socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>

namespace client::test {
namespace {

constexpr std::uint8_t kFinalBit = 0x80;
constexpr std::uint8_t kMaskBit = 0x80;
constexpr std::uint8_t kTwoByteSize = 126;
constexpr std::uint8_t kEightByteSize = 127;

std::string_view between(std::string_view text, std::string_view opening, std::string_view closing) {
  const std::size_t start = text.find(opening);
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start + opening.size());
  return text.substr(0, text.find(closing));
}

// RFC 6455, section 4.2.2.
std::string accept_token(std::string_view key) {
  const std::string salted = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  SHA1(reinterpret_cast<const unsigned char*>(salted.data()), salted.size(), digest.data());
  std::array<unsigned char, 2 * SHA_DIGEST_LENGTH> encoded{};
  return {encoded.begin(), encoded.begin() + EVP_EncodeBlock(encoded.data(), digest.data(), SHA_DIGEST_LENGTH)};
}

// A client program that a test starts must not inherit the server's sockets.
int keep_from_children(int descriptor) {
  fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  return descriptor;
}

}  // namespace

std::string frame_header(Opcode opcode, std::uint64_t size, Fragment fragment) {
  std::string header(1, static_cast<char>(static_cast<int>(opcode) | (fragment == Fragment::Last ? kFinalBit : 0)));
  if (size < kTwoByteSize) return header + static_cast<char>(size);
  const int bytes = size <= 0xffff ? 2 : 8;
  header += static_cast<char>(bytes == 2 ? kTwoByteSize : kEightByteSize);
  for (int i = bytes - 1; i >= 0; --i) header += static_cast<char>(size >> (8 * i));
  return header;
}

ServerSocket::~ServerSocket() {
  SSL_free(tls_);
  close(descriptor_);
}

std::optional<std::string> ServerSocket::accept_tls(ssl_ctx_st* context) {
  tls_ = SSL_new(context);
  SSL_set_fd(tls_, descriptor_);
  if (SSL_accept(tls_) != 1) return std::nullopt;
  const char* name = SSL_get_servername(tls_, TLSEXT_NAMETYPE_host_name);
  return name ? name : "";
}

std::optional<std::string> ServerSocket::accept_upgrade(std::string_view extra_fields, std::string_view then,
                                                        std::size_t piece) {
  std::string request;
  while (!request.ends_with("\r\n\r\n")) {
    const auto byte = read(1);
    if (!byte) return std::nullopt;
    request += *byte;
  }
  if (between(request, "Sec-WebSocket-Version: ", "\r") != "13") return std::nullopt;
  const std::string answer =
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
      accept_token(between(request, "Sec-WebSocket-Key: ", "\r")) + "\r\n" + std::string(extra_fields) + "\r\n" +
      std::string(then);
  for (std::size_t at = 0; at < answer.size(); at += piece) {
    if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!send_raw(std::string_view(answer).substr(at, piece))) break;
  }
  return std::string(between(request, "GET ", " "));
}

bool ServerSocket::send_raw(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto sent = tls_ ? SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size()))
                           : ::send(descriptor_, bytes.data(), bytes.size(), 0);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool ServerSocket::send(std::string_view payload, Opcode opcode, Fragment fragment) {
  return send_raw(frame_header(opcode, payload.size(), fragment).append(payload));
}

std::optional<std::string> ServerSocket::read(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t filled = 0; filled < size;) {
    const auto got = tls_ ? SSL_read(tls_, &bytes[filled], static_cast<int>(size - filled))
                          : recv(descriptor_, &bytes[filled], size - filled, 0);
    if (got <= 0) return std::nullopt;
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::optional<std::string> ServerSocket::receive() {
  const auto header = read(2);
  if (!header || !((*header)[1] & kMaskBit)) return std::nullopt;
  std::uint64_t size = (*header)[1] & 0x7f;
  if (size >= kTwoByteSize) {
    const std::string digits = read(size == kTwoByteSize ? 2 : 8).value_or("");
    size = 0;
    for (const char digit : digits) size = size << 8 | static_cast<std::uint8_t>(digit);
  }
  const auto mask = read(4);
  auto payload = read(size);
  if (!mask || !payload) return std::nullopt;
  for (std::size_t i = 0; i < size; ++i) (*payload)[i] = static_cast<char>((*payload)[i] ^ (*mask)[i % 4]);

  const auto opcode = static_cast<Opcode>((*header)[0] & 0x0f);
  got_close_frame_ = opcode == Opcode::Close;
  return opcode == Opcode::Text ? payload : std::nullopt;
}

void ServerSocket::stay_silent() {
  while (read(1)) {
  }
}

void ServerSocket::hang_up() { shutdown(descriptor_, SHUT_RDWR); }

Listener::Listener(std::function<void(ServerSocket&)> serve, int receive_buffer)
    : serve_(std::move(serve)), descriptor_(keep_from_children(socket(AF_INET, SOCK_STREAM, 0))) {
  std::signal(SIGPIPE, SIG_IGN);
  // Set before listening, so that the connections start with the small window.
  if (receive_buffer > 0) setsockopt(descriptor_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  if (bind(descriptor_, generic, size) || listen(descriptor_, SOMAXCONN) || getsockname(descriptor_, generic, &size)) {
    throw std::system_error(errno, std::generic_category(), "cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread(&Listener::accept_all, this);
}

void Listener::accept_all() {
  constexpr int kPollMs = 20;
  while (!stopping_) {
    pollfd waiting{descriptor_, POLLIN, 0};
    if (poll(&waiting, 1, kPollMs) != 1) continue;
    const int accepted = keep_from_children(accept(descriptor_, nullptr, nullptr));
    const int on = 1;
    setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ServerSocket& peer = *sockets_.emplace_back(std::make_unique<ServerSocket>(accepted));
    threads_.emplace_back([this, &peer] {
      serve_(peer);
      peer.hang_up();
    });
  }
}

void Listener::stop() {
  if (stopping_.exchange(true)) return;
  acceptor_.join();
  close(descriptor_);
  for (const auto& peer : sockets_) peer->hang_up();
  for (std::thread& thread : threads_) thread.join();
}

}  // namespace client::test
