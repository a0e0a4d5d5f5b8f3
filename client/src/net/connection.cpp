#include "client/src/net/connection.hpp"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <boost/asio/compose.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <future>
#include <limits>
#include <span>
#include <thread>

#include "client/src/log.hpp"
#include "client/src/net/queue.hpp"
#include "client/src/net/url.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace client {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;
using Outcome = std::expected<void, std::string>;

// The TLS layer of a secure socket: a type of its own, for the sake of its teardown below.
class TlsStream : public asio::ssl::stream<beast::tcp_stream> {
 public:
  using asio::ssl::stream<beast::tcp_stream>::stream;
};

// Ends TLS under a WebSocket that has been closed or failed. The library's own teardown reports a failure of TLS's
// goodbye in place of the reason for closing, and the goodbye always fails with a peer that is still sending
// ("application data after close notify"), as one is whose message went over the limit. Nothing is left to learn from
// the peer by then: only the TCP teardown's failure counts.
class TlsTeardown {
 public:
  TlsTeardown(beast::role_type role, TlsStream& stream) : role_(role), stream_(stream) {}

  template <class Self>
  void operator()(Self& self, beast::error_code error = {}) {
    switch (step_++) {
      case 0: stream_.async_shutdown(std::move(self)); return;
      case 1: beast::async_teardown(role_, stream_.next_layer(), std::move(self)); return;
      default: self.complete(error);
    }
  }

 private:
  beast::role_type role_;
  TlsStream& stream_;
  int step_ = 0;
};

// The WebSocket stream finds this by argument-dependent lookup.
template <class Handler>
void async_teardown(beast::role_type role, TlsStream& stream, Handler&& handler) {
  asio::async_compose<Handler, void(beast::error_code)>(TlsTeardown(role, stream), handler, stream);
}

// 8 kB, from the first byte of the status line to the last of the blank line that ends the header.
constexpr std::size_t kLargestAnswerHeader = 8 << 10;

// Hands the answer to the upgrade request on a few bytes at a time, so that no read goes past the blank line that ends
// its header, and refuses a header that goes over the limit, or that cannot be HTTP: one that does not begin with
// "HTTP/", or ends a line without a CR. The library's parser judges the status line by its first read alone, which is
// too short to show it, and then only looks for the header's end: a peer of another protocol that waits for the client
// to speak would hold the opening until its time runs out. The WebSocket library keeps what it read past the header
// in a buffer of its own, smaller than a long header, and refuses the opening when that did not fit; so the first
// messages, which a server may send in the same write as its answer, are left to be read as messages. The library's
// own limit is looser: it counts from the end of the status line. Past the header, reads go through as they are. An
// honest answer of 200 bytes opens about 0.15 ms later for it, one of 8 kB about 5 ms, on the socket thread.
template <class Next>
class AnswerGate {
 public:
  using executor_type = typename Next::executor_type;

  template <class... Arguments>
  explicit AnswerGate(Arguments&&... arguments) : next_(std::forward<Arguments>(arguments)...) {}

  executor_type get_executor() { return next_.get_executor(); }
  Next& next_layer() { return next_; }
  const Next& next_layer() const { return next_; }

  template <class Buffers, class Token>
  auto async_read_some(const Buffers& buffers, Token&& token) {
    return asio::async_compose<Token, void(beast::error_code, std::size_t)>(
        [this, buffers, gated = false, started = false](auto& self, beast::error_code error = {},
                                                        std::size_t size = 0) mutable {
          if (!std::exchange(started, true)) {
            gated = header_read_ != kEnded;
            if (!gated) return next_.async_read_some(buffers, std::move(self));
            return next_.async_read_some(asio::buffer(held_, std::min(allowance(), asio::buffer_size(buffers))),
                                         std::move(self));
          }
          if (gated && !error) {
            asio::buffer_copy(buffers, asio::buffer(held_, size));
            error = take_in(std::span(held_).first(size));
          }
          self.complete(error, size);
        },
        token, next_);
  }

  template <class Buffers, class Token>
  auto async_write_some(const Buffers& buffers, Token&& token) {
    return next_.async_write_some(buffers, std::forward<Token>(token));
  }

 private:
  static constexpr std::string_view kHeaderEnd = "\r\n\r\n";
  static constexpr std::string_view kVersionPrefix = "HTTP/";
  static constexpr std::size_t kEnded = std::numeric_limits<std::size_t>::max();

  // The end of the header takes at least the rest of its four bytes, so a read of no more cannot pass it.
  std::size_t allowance() const {
    return std::min(kHeaderEnd.size() - end_matched_, kLargestAnswerHeader - header_read_);
  }

  beast::error_code take_in(std::span<const char> bytes) {
    for (const char byte : bytes) {
      if (header_read_ < kVersionPrefix.size() && byte != kVersionPrefix[header_read_]) {
        return beast::http::error::bad_version;
      }
      if (byte == '\n' && last_ != '\r') return beast::http::error::bad_line_ending;
      last_ = byte;
      ++header_read_;
      if (byte == kHeaderEnd[end_matched_]) {
        ++end_matched_;
      } else {
        end_matched_ = byte == kHeaderEnd[0] ? 1 : 0;
      }
    }
    if (end_matched_ == kHeaderEnd.size()) {
      header_read_ = kEnded;
    } else if (header_read_ == kLargestAnswerHeader) {
      return beast::http::error::header_limit;
    }
    return {};
  }

  Next next_;
  std::size_t header_read_ = 0;                 // bytes of the header handed on, or kEnded
  std::size_t end_matched_ = 0;                 // of kHeaderEnd, by the last bytes handed on
  char last_ = 0;                               // the last byte handed on
  std::array<char, kHeaderEnd.size()> held_{};  // what a read of the header brings
};

// The WebSocket stream finds this by argument-dependent lookup.
template <class Next, class Handler>
void async_teardown(beast::role_type role, AnswerGate<Next>& stream, Handler&& handler) {
  using beast::async_teardown;
  async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

using PlainSocket = websocket::stream<AnswerGate<beast::tcp_stream>, false>;
using SecureSocket = websocket::stream<AnswerGate<TlsStream>, false>;

constexpr auto kConnectLimit = 5s;
constexpr auto kHandshakeLimit = kConnectLimit - 200ms;  // so that the socket thread reports a time-out itself
constexpr double kCloseGraceMs = 250.0;
constexpr double kPingIntervalMs = 2000.0;
constexpr std::size_t kLargestMessage = 16 << 20;
constexpr double kNever = std::numeric_limits<double>::infinity();

// All that the main thread and the socket thread share.
struct Link {
  Queue<std::string> outbound;
  std::atomic<bool> outbound_closed = false;
  std::atomic<std::size_t> unsent_bytes = 0;  // of texts in the queue, held back or being written
  std::atomic<bool> overflowed = false;       // a text did not fit within the bound; it was dropped
  std::atomic<bool> alive = true;
  std::atomic<std::uint64_t> round_trip_us = 0;

  asio::io_context io;
  asio::steady_timer alarm{io};  // the socket thread sleeps on this

  void wake() {
    asio::post(io, [this] { alarm.cancel(); });
  }
};

// What the socket thread is started with.
struct SocketJob {
  std::shared_ptr<Link> link;
  WebSocketUrl url;
  FakeLatency latency;
  Connection::Receiver receiver;
  Connection::Limits limits;
  Clock::time_point deadline;  // for the handshakes
  std::promise<Outcome> opened;
};

// Runs one step of the opening to its end, which the stream's deadline bounds. An owner who drops the connection in the
// meantime cuts it short.
beast::error_code complete(Link& link, beast::tcp_stream& tcp, const auto& start) {
  if (link.outbound_closed) return asio::error::operation_aborted;
  beast::error_code result;
  bool done = false;
  start([&](beast::error_code error, auto&&...) {
    result = error;
    done = true;
  });
  while (!done && link.io.run_one() > 0) {
    if (link.outbound_closed) tcp.close();
  }
  link.io.restart();
  return result;
}

std::string describe(beast::error_code error) {
  if (error == beast::error::timeout) return "timed out";
  if (error == websocket::error::message_too_big) {
    return fmt::format("a message went over {} MiB", kLargestMessage >> 20);
  }
  if (error == beast::http::error::header_limit) {
    return fmt::format("the answer's header is longer than {} kB", kLargestAnswerHeader >> 10);
  }
  return error.message();
}

// A server that answers the upgrade request with anything but an upgrade, or not in HTTP at all, is no WebSocket
// server, whatever its parser made of the answer. One whose header does not end within the limit may be.
std::string describe_refusal(beast::error_code error, const websocket::response_type& answer) {
  constexpr std::string_view kForeign = "the server does not speak WebSocket";
  const auto& http_errors = beast::http::make_error_code(beast::http::error::end_of_stream).category();
  if (error == websocket::error::upgrade_declined) {
    return fmt::format("{}: it answered HTTP {}", kForeign, answer.result_int());
  }
  if (error.category() == http_errors && error != beast::http::error::end_of_stream &&
      error != beast::http::error::header_limit) {
    return fmt::format("{}: its answer is not HTTP", kForeign);
  }
  return fmt::format("WebSocket handshake failed: {}", describe(error));
}

asio::ssl::context make_tls_context() {
  asio::ssl::context context(asio::ssl::context::tlsv13_client);
  context.set_default_verify_paths();
  context.set_verify_mode(asio::ssl::verify_peer);
  return context;
}

Outcome start_tls(Link& link, TlsStream& stream, std::string host) {
  SSL* ssl = stream.native_handle();
  beast::error_code not_an_address;
  asio::ip::make_address(host, not_an_address);
  const bool named = not_an_address ? SSL_set1_host(ssl, host.c_str()) && SSL_set_tlsext_host_name(ssl, host.data())
                                    : X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str());
  if (!named) return std::unexpected(fmt::format("{} cannot be a TLS host name", host));

  const auto error = complete(link, stream.next_layer(),
                              [&](auto done) { stream.async_handshake(asio::ssl::stream_base::client, done); });
  if (!error) return {};
  if (const long verdict = SSL_get_verify_result(ssl); verdict != X509_V_OK) {
    return std::unexpected(fmt::format("certificate refused: {}", X509_verify_cert_error_string(verdict)));
  }
  return std::unexpected(fmt::format("TLS 1.3 handshake failed: {}", describe(error)));
}

template <class Socket>
Outcome handshake(Link& link, Socket& socket, const WebSocketUrl& url, Clock::time_point deadline) {
  beast::error_code error;
  const auto endpoints = asio::ip::tcp::resolver(link.io).resolve(url.host, url.port, error);
  if (error) return std::unexpected(fmt::format("cannot resolve {}: {}", url.host, describe(error)));

  beast::tcp_stream& tcp = beast::get_lowest_layer(socket);
  tcp.expires_at(deadline);
  error = complete(link, tcp, [&](auto done) { tcp.async_connect(endpoints, done); });
  if (error) return std::unexpected(fmt::format("cannot reach {}: {}", url.authority, describe(error)));
  std::ignore = tcp.socket().set_option(asio::ip::tcp::no_delay(true), error);  // slower without, no worse

  if constexpr (std::is_same_v<Socket, SecureSocket>) {
    if (Outcome secured = start_tls(link, socket.next_layer().next_layer(), url.host); !secured) return secured;
  }

  websocket::response_type answer;
  error = complete(link, tcp, [&](auto done) { socket.async_handshake(answer, url.authority, url.target, done); });
  if (error) return std::unexpected(describe_refusal(error, answer));
  tcp.expires_never();
  socket.read_message_max(kLargestMessage);
  socket.auto_fragment(false);
  return {};
}

// The life of an open socket. Reads and writes complete in the background and ring the alarm; all decisions are made
// in `run`.
template <class Socket>
class SocketLoop {
 public:
  SocketLoop(const SocketJob& job, Socket& socket)
      : link_(*job.link),
        socket_(socket),
        receiver_(job.receiver),
        silence_limit_ms_(job.limits.silence_ms + job.latency.round_trip_ms),
        limits_(job.limits),
        outgoing_(job.latency, 1),
        incoming_(job.latency, 2) {}

  void run() {
    read_next();
    while (!finished()) {
      const bool dropped = link_.outbound_closed;
      collect_outgoing();
      deliver_incoming();
      write_next(dropped);
      if (dropped || !socket_.is_open()) give_up_at_ms_ = std::fmin(give_up_at_ms_, now_ms() + kCloseGraceMs);
      if (now_ms() >= give_up_at_ms_) end("the peer closed it or broke the protocol");
      if (now_ms() >= silent_at_ms()) end(silence());
      if (link_.overflowed) {
        end(fmt::format("more than {} kB were waiting to be sent", limits_.unsent_bytes >> 10));
      }
      if (now_ms() >= write_due_ms_) end(fmt::format("sending has stalled for {:g} s", limits_.write_ms / 1000.0));
      if (!finished()) sleep();
    }
    link_.io.run();
  }

 private:
  double now_ms() const { return Milliseconds(Clock::now() - started_).count(); }

  // What arrived before the end is still delivered, unless nobody is left to take it.
  bool finished() const { return ended_ && (link_.outbound_closed || !incoming_.next_due_ms()); }

  // The limit runs from the last whole message, and for a message that has begun from its first part: a peer that keeps
  // sending parts of one that never ends is not silent, and is given up all the same.
  double silent_at_ms() const {
    if (ended_) return kNever;
    return (in_message_ ? message_began_ms_ : last_heard_ms_) + silence_limit_ms_;
  }
  std::string silence() const {
    if (!in_message_) return "the peer has gone silent";
    return fmt::format("a message has gone on for {:g} s without an end", silence_limit_ms_ / 1000.0);
  }

  void end(std::string_view reason) {
    give_up_at_ms_ = kNever;
    write_due_ms_ = kNever;
    if (std::exchange(ended_, true)) return;
    if (!link_.outbound_closed) log_line("net", "connection ended: {}", reason);
    beast::get_lowest_layer(socket_).close();
    link_.alarm.cancel();
  }

  void collect_outgoing() {
    const double now = now_ms();
    for (std::string text; link_.outbound.try_dequeue(text);) outgoing_.push(std::move(text), now);
    if (now < next_ping_ms_) return;
    std::string ping = fmt::format(R"({{"type":"ping","t":{:.3f}}})", now);
    link_.unsent_bytes += ping.size();
    outgoing_.push(std::move(ping), now);
    next_ping_ms_ = now + kPingIntervalMs;
  }

  void deliver_incoming() {
    while (const auto text = incoming_.pop_due(now_ms())) {
      const std::optional<double> ping_ms = receiver_(*text);
      if (!ping_ms || *ping_ms < 0.0 || *ping_ms > now_ms()) continue;
      link_.round_trip_us = game::utils::saturating_cast<std::uint64_t>(std::ceil((now_ms() - *ping_ms) * 1000.0));
    }
  }

  // Reads a message a part at a time, so as to know when one has begun.
  void read_next() {
    socket_.async_read_some(buffer_, 0, [this](beast::error_code error, std::size_t) {
      if (error) {
        end(describe(error));
        return;
      }
      if (!socket_.is_message_done()) {
        if (!std::exchange(in_message_, true)) message_began_ms_ = now_ms();
        read_next();
        return;
      }
      in_message_ = false;
      last_heard_ms_ = now_ms();
      if (socket_.got_text()) incoming_.push(beast::buffers_to_string(buffer_.data()), now_ms());
      buffer_.clear();
      link_.alarm.cancel();
      read_next();
    });
  }

  // Once the owner has dropped the connection, held messages leave at once and the Close frame follows them.
  void write_next(bool dropped) {
    if (writing_ || ended_) return;
    if (auto text = outgoing_.pop_due(dropped ? kNever : now_ms())) {
      writing_ = true;
      written_ = std::move(*text);
      if (!dropped) write_due_ms_ = now_ms() + limits_.write_ms;
      // A failed write is left for the read to notice, after whatever the peer sent before it went.
      socket_.async_write(asio::buffer(written_), [this](beast::error_code, std::size_t) {
        writing_ = false;
        write_due_ms_ = kNever;
        link_.unsent_bytes -= written_.size();
        link_.alarm.cancel();
      });
    } else if (dropped) {
      writing_ = true;
      socket_.async_close(websocket::close_code::normal, [this](beast::error_code) { end("closed"); });
    }
  }

  void sleep() {
    double until_ms = std::fmin(next_ping_ms_, std::fmin(give_up_at_ms_, std::fmin(silent_at_ms(), write_due_ms_)));
    until_ms = std::fmin(until_ms, incoming_.next_due_ms().value_or(kNever));
    if (!writing_ && !ended_) until_ms = std::fmin(until_ms, outgoing_.next_due_ms().value_or(kNever));

    bool rung = false;
    link_.alarm.expires_at(started_ + std::chrono::ceil<Clock::duration>(Milliseconds(until_ms)));
    link_.alarm.async_wait([&rung](beast::error_code) { rung = true; });
    link_.io.restart();
    while (!rung) link_.io.run_one();
  }

  Link& link_;
  Socket& socket_;
  const Connection::Receiver& receiver_;
  const double silence_limit_ms_;
  const Connection::Limits limits_;
  const Clock::time_point started_ = Clock::now();
  DelayLine outgoing_;
  DelayLine incoming_;
  beast::flat_buffer buffer_;
  std::string written_;  // must outlive its write
  bool writing_ = false;
  bool ended_ = false;
  bool in_message_ = false;  // part of a message has arrived, and not yet its end
  double next_ping_ms_ = 0.0;
  double last_heard_ms_ = 0.0;     // when the last whole message arrived
  double message_began_ms_ = 0.0;  // when the first part of the message that has not ended arrived
  double give_up_at_ms_ = kNever;  // on a closing handshake that the peer does not finish
  double write_due_ms_ = kNever;   // while a message is being written
};

template <class Socket>
void serve(SocketJob& job, Socket socket) {
  const Outcome outcome = handshake(*job.link, socket, job.url, job.deadline);
  job.opened.set_value(outcome);
  if (outcome) SocketLoop(job, socket).run();
}

void run_socket_loop(SocketJob job) {
  if (job.url.secure) {
    asio::ssl::context tls = make_tls_context();
    serve(job, SecureSocket(job.link->io, tls));
  } else {
    serve(job, PlainSocket(job.link->io));
  }
  job.link->alive = false;
}

class ThreadedConnection final : public Connection {
 public:
  ThreadedConnection(std::shared_ptr<Link> link, std::thread thread, std::future<Outcome> opened,
                     Clock::time_point started, std::size_t unsent_limit)
      : link_(std::move(link)),
        thread_(std::move(thread)),
        opened_(std::move(opened)),
        give_up_at_(started + kConnectLimit),
        unsent_limit_(unsent_limit) {}

  // A socket thread that is still opening may be waiting on a name look-up, which nothing can interrupt: it is left to
  // end by itself, which it does as soon as the look-up returns. It owns all that it uses.
  // NOLINTNEXTLINE(bugprone-exception-escape): a thread that cannot be woken or joined must end the program
  ~ThreadedConnection() override {
    link_->outbound_closed = true;
    link_->wake();
    if (settle() == Opening::Open || reported_) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

  // A text that would take the unsent bytes over the bound is dropped, and the socket thread ends the connection.
  void send(std::string text) override {
    if (!alive() || link_->overflowed) return;
    const std::size_t size = text.size();
    if (link_->unsent_bytes.fetch_add(size) + size > unsent_limit_) {
      link_->unsent_bytes -= size;
      link_->overflowed = true;
    } else {
      link_->outbound.enqueue(std::move(text));
    }
    link_->wake();
  }
  bool alive() const override { return link_->alive && !failure_; }
  std::uint64_t round_trip_us() const override { return link_->round_trip_us; }

  Opening settle() override {
    if (opening_ != Opening::Pending) return opening_;
    if (opened_.wait_for(0s) == std::future_status::ready) {
      reported_ = true;
      Outcome outcome = opened_.get();
      if (outcome) return opening_ = Opening::Open;
      failure_ = std::move(outcome.error());
    } else if (Clock::now() >= give_up_at_) {
      failure_ = "timed out";
      link_->outbound_closed = true;
      link_->wake();
    } else {
      return opening_;
    }
    return opening_ = Opening::Failed;
  }
  const std::optional<std::string>& failure() const override { return failure_; }

 private:
  std::shared_ptr<Link> link_;
  std::thread thread_;
  std::future<Outcome> opened_;  // the socket thread's word on the opening, once
  Clock::time_point give_up_at_;
  std::size_t unsent_limit_;
  Opening opening_ = Opening::Pending;
  bool reported_ = false;  // the socket thread has said how the opening went
  std::optional<std::string> failure_;
};

}  // namespace

std::expected<std::unique_ptr<Connection>, std::string> Connection::open(std::string_view url, FakeLatency latency,
                                                                         Receiver receiver, Limits limits) {
  auto parsed = parse_websocket_url(url);
  if (!parsed) return std::unexpected(parsed.error());

  const auto link = std::make_shared<Link>();
  const auto started = Clock::now();
  SocketJob job{link, std::move(*parsed), latency, std::move(receiver), limits, started + kHandshakeLimit, {}};
  std::future<Outcome> opened = job.opened.get_future();
  std::thread thread(run_socket_loop, std::move(job));
  return std::make_unique<ThreadedConnection>(link, std::move(thread), std::move(opened), started, limits.unsent_bytes);
}

}  // namespace client
