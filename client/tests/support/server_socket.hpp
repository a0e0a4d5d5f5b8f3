// The server's end of a WebSocket on loopback, blocking and written out by hand: it shares no code with the client
// that it tests, and can send what no library would.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct ssl_st;
struct ssl_ctx_st;

namespace client::test {

enum class Opcode : std::uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8 };
enum class Fragment : std::uint8_t { Last, More };

std::string frame_header(Opcode opcode, std::uint64_t size, Fragment fragment = Fragment::Last);

// Without TLS, one thread may send while another receives.
class ServerSocket {
 public:
  explicit ServerSocket(int descriptor) : descriptor_(descriptor) {}
  ServerSocket(const ServerSocket&) = delete;
  ServerSocket& operator=(const ServerSocket&) = delete;
  ~ServerSocket();

  // The name that the client asked for, or none when the handshake failed.
  std::optional<std::string> accept_tls(ssl_ctx_st* context);
  // The request's path and query, or none when there was no valid upgrade request. `extra_fields` are lines of the
  // answer's header, each ending in "\r\n", after those that the upgrade needs; `then` goes out right after the
  // header, in the same write, unless `piece` cuts both into writes of that many bytes, a millisecond apart.
  std::optional<std::string> accept_upgrade(std::string_view extra_fields = {}, std::string_view then = {},
                                            std::size_t piece = std::string_view::npos);

  // Both say whether all of it went out.
  bool send_raw(std::string_view bytes);
  bool send(std::string_view payload, Opcode opcode = Opcode::Text, Fragment fragment = Fragment::Last);
  // The next text message; none once the client has closed or gone.
  std::optional<std::string> receive();
  bool got_close_frame() const { return got_close_frame_; }
  // Reads and answers nothing until either side hangs up.
  void stay_silent();
  // Also ends a `receive` that another thread is in.
  void hang_up();

 private:
  std::optional<std::string> read(std::size_t size);

  int descriptor_;
  ssl_st* tls_ = nullptr;
  bool got_close_frame_ = false;
};

// Runs `serve` on a thread of its own for each connection to a free loopback port.
class Listener {
 public:
  // A `receive_buffer` in bytes shrinks what each connection takes in before the client's writes stall; 0 keeps the
  // system's size.
  explicit Listener(std::function<void(ServerSocket&)> serve, int receive_buffer = 0);
  ~Listener() { stop(); }

  std::uint16_t port() const { return port_; }
  std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
  // Hangs up on everyone, refuses further connections and waits for the threads.
  void stop();

 private:
  void accept_all();

  std::function<void(ServerSocket&)> serve_;
  int descriptor_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread acceptor_;
  std::vector<std::unique_ptr<ServerSocket>> sockets_;  // these two are the acceptor's until it has ended
  std::vector<std::thread> threads_;
};

}  // namespace client::test
