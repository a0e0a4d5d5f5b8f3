#include <gmock/gmock.h>

#include <future>

#include <regex>

#include <fmt/format.h>

#include "client/src/battle_configs.hpp"
#include "client/src/net/net_client.hpp"
#include "client/src/net/url.hpp"
#include "client/tests/support/hosted_battle.hpp"
#include "client/tests/support/test_server.hpp"
#include "client/tests/support/virtual_match.hpp"

namespace client::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
namespace client_msg = protocol::client_msg;
namespace server_msg = protocol::server_msg;

constexpr std::size_t kLargestMessage = 16 << 20;

std::string error_message(std::string text) { return protocol::to_json(server_msg::Error{std::move(text)}); }

// The texts of the "error" messages that arrive until the connection dies.
std::vector<std::string> errors_until_dead(GameClient& net) {
  EXPECT_TRUE(eventually([&] { return !net.alive(); }));
  std::vector<std::string> texts;
  for (const auto& message : net.poll()) texts.push_back(std::get<server_msg::Error>(message.variant()).message);
  return texts;
}

// Closes in good order: a socket closed with unread bytes resets the connection, which may lose what was sent.
void say_goodbye(ServerSocket& socket) {
  socket.send("", Opcode::Close);
  while (socket.receive()) {
  }
}

TEST(WebSocketUrl, SplitsIntoHostPortAndTarget) {
  const std::pair<std::string, WebSocketUrl> cases[] = {
      {game_url("wss://play.test/", "ann-1"), {true, "play.test", "play.test", "443", "/game?playerId=ann-1"}},
      {"ws://[::1]:9000?a=b", {false, "[::1]:9000", "::1", "9000", "/?a=b"}},
      {"ws://[::1]", {false, "[::1]", "::1", "80", "/"}},
      {"wss://[2001:db8::7]:65535/x", {true, "[2001:db8::7]:65535", "2001:db8::7", "65535", "/x"}},
      {"ws://h:1", {false, "h:1", "h", "1", "/"}},
      {"ws://localhost:8080", {false, "localhost:8080", "localhost", "8080", "/"}},
      // A scheme is the same in either case; the rest is kept as written.
      {"WS://h:1", {false, "h:1", "h", "1", "/"}},
      {"Wss://H:1/X", {true, "H:1", "H", "1", "/X"}},
      {"wSS://h", {true, "h", "h", "443", "/"}},
      // An "@" after the host is the path's.
      {"ws://h:1/a@b", {false, "h:1", "h", "1", "/a@b"}},
      {"ws://h?a=@", {false, "h", "h", "80", "/?a=@"}},
  };
  for (const auto& [text, url] : cases) EXPECT_EQ(parse_websocket_url(text), url) << text;
}

TEST(WebSocketUrl, RefusesEveryAddressThatNamesNoHostAndPortToReach) {
  for (const char* bad : {"", "http://host", "ws://host/a\r\nCookie: b",
                          // An IPv6 address is in brackets, which close, and hold something.
                          "ws://[::1", "ws://[::1:80", "ws://[]", "ws://[]:80", "ws://::1", "ws://fe80::1:80",
                          // After the host comes a port or nothing; a bracket belongs around a host.
                          "ws://[::1]x:80", "ws://[::1]80", "ws://host]:80", "ws://ho[st",
                          // No host.
                          "ws://", "ws:///game", "ws://?a=b", "ws://:80",
                          // A port from 1 to 65535, in decimal digits.
                          "ws://host:", "ws://[::1]:", "ws://host:8x", "ws://host:-1", "ws://host:+80", "ws://host:0",
                          "ws://[::1]:0", "ws://host:65536", "ws://host:99999999999",
                          // A fragment, which is never sent, and user info, which the server is never given.
                          "ws://h#frag", "ws://h:1/#frag", "ws://h:1/x?a=b#", "wss://[::1]#", "ws://a@h:1",
                          "ws://a:b@h/x", "wss://@h", "ws://h@:1",
                          // A scheme of another name, in any case.
                          "WSS:/h", "wsx://h", "WT://h", "w://h"}) {
    EXPECT_FALSE(parse_websocket_url(bad)) << bad;
  }
}

// The connection asks for the server's path followed by its own, whatever the case of the scheme.
TEST(Connection, AsksForTheServersPathFollowedByItsOwn) {
  std::promise<std::string> asked;
  Listener server([&](ServerSocket& socket) {
    asked.set_value(socket.accept_upgrade().value_or("no upgrade"));
    while (socket.receive()) {
    }
  });
  const std::string host_and_port = fmt::format("127.0.0.1:{}", server.port());
  auto net = GameClient::connect(game_url(fmt::format("Ws://{}/rooms/eu/", host_and_port), "ann"), {});
  ASSERT_TRUE(net) << net.error();
  EXPECT_EQ(asked.get_future().get(), "/rooms/eu/game?playerId=ann");
}

TEST(DelayLine, HoldsEachMessageForHalfTheRoundTripWithinTheJitter) {
  DelayLine line({.round_trip_ms = 100.0, .jitter_ms = 20.0}, 1);
  std::vector<double> delays;
  for (int i = 0; i < 200; ++i) {
    line.push("text", 1000.0);
    delays.push_back(*line.next_due_ms() - 1000.0);
    ASSERT_FALSE(line.pop_due(1029.9));
    ASSERT_EQ(line.pop_due(1070.0), "text");
  }
  EXPECT_LT(std::ranges::min(delays), 35.0);
  EXPECT_GT(std::ranges::max(delays), 65.0);
}

TEST(Connection, MessagesKeepTheirOrderUnderJitterAndPongsGiveTheRoundTrip) {
  TestServer server;
  auto net = GameClient::connect(game_url(server.url(), "ann"), {.round_trip_ms = 100.0, .jitter_ms = 40.0});
  ASSERT_TRUE(net) << net.error();

  constexpr std::uint32_t kCount = 200;
  for (std::uint32_t i = 0; i < kCount; ++i) net->send(client_msg::CreateGame{"room", i});
  std::uint32_t received = 0;
  ASSERT_TRUE(eventually([&] {
    for (const auto& message : net->poll()) {
      EXPECT_EQ(std::get<server_msg::GameCreated>(message.variant()).max_players, received++);
    }
    return received == kCount && net->round_trip_us() > 0;
  }));
  EXPECT_GE(net->round_trip_ms(), 2 * (50.0 - 40.0));
}

TEST(Connection, TwoPlayersMeetInASignalingRoom) {
  namespace request = protocol::signal_request;
  TestServer server;
  auto host = SignalClient::connect(signal_url(server.url(), "ann"));
  auto guest = SignalClient::connect(signal_url(server.url(), "bob"));
  ASSERT_TRUE(host && guest);
  std::vector<std::string> heard;
  const auto host_hears = [&](std::size_t count) {
    return eventually([&] {
      for (const auto& message : host->poll()) heard.push_back(protocol::to_json(message));
      return heard.size() >= count;
    });
  };

  // The two connections are served side by side, so each step waits for the answer that shows the last one done.
  host->send(request::Create{true});
  ASSERT_TRUE(host_hears(1));
  guest->send(request::Join{"ROOM1"});
  ASSERT_TRUE(host_hears(2));
  host->send(request::RelayReady{});
  guest->send(request::RelayReady{});
  ASSERT_TRUE(host_hears(3));
  guest = std::unexpected("dropped");
  ASSERT_TRUE(host_hears(4));
  EXPECT_THAT(
      heard,
      ElementsAre(R"({"type":"room_created","code":"ROOM1"})", R"({"type":"peer_joined","playerId":"bob"})",
                  R"({"type":"all_ready","players":["ann","bob"]})", R"({"type":"peer_left","playerId":"bob"})"));
}

TEST(Connection, JunkIsDroppedFragmentsAreJoinedAndTheConnectionStaysUp) {
  Listener server([](ServerSocket& socket) {
    socket.accept_upgrade();
    socket.send("not JSON");
    socket.send(std::string(100'000, '['));
    socket.send(R"({"type":"frame","data":{}})");
    socket.send(R"({"type":"pong","t":1e300})");
    // A pong is ours whatever else it holds: it is never read as a message.
    socket.send(R"({"type":"pong","t":"soon"})");
    socket.send(R"({"t":{"ms":1},"type":"pong"})");
    socket.send(R"({"type":"pong","t":-})");
    socket.send(error_message("binary"), Opcode::Binary);
    socket.send(R"({"type":"error",)", Opcode::Text, Fragment::More);
    socket.send(R"("message":"joined"})", Opcode::Continuation);
    std::string largest = error_message("largest");
    largest.resize(kLargestMessage, ' ');
    socket.send(largest);
    say_goodbye(socket);
  });
  testing::internal::CaptureStderr();
  // With latency, the connection has ended while these messages are still held back.
  auto net = GameClient::connect(server.url(), {.round_trip_ms = 200.0});
  const auto errors = net ? errors_until_dead(*net) : std::vector<std::string>{};
  const std::string log = testing::internal::GetCapturedStderr();

  ASSERT_THAT(errors, ElementsAre("joined", "largest"));
  EXPECT_EQ(net->round_trip_us(), 0U);
  EXPECT_THAT(log, HasSubstr("[net] dropping unparseable message: missing field `tick`\n"));
  EXPECT_EQ(log.find("dropping"), log.rfind("dropping")) << "text that is not JSON goes without a word";
}

// How often a kind of line was written, and how many more its count lines say were left out.
struct LineCount {
  std::size_t written = 0;
  std::size_t count_lines = 0;
  std::size_t left_out = 0;
};

LineCount count_lines(const std::string& log, std::string_view line, std::string_view count_line) {
  LineCount count;
  const std::regex left_out(R"(^\[\w+\] (\d+) more )" + std::string(count_line) + "$");
  std::istringstream lines(log);
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    if (text.starts_with(line)) {
      ++count.written;
    } else if (std::regex_match(text, match, left_out)) {
      ++count.count_lines;
      count.left_out += std::stoul(match[1]);
    }
  }
  return count;
}

// The first ten lines of a kind are written, then one each half second: every message is either written or counted.
TEST(Connection, AFloodWritesAFewLinesOfEachKindAndCountsTheRest) {
  constexpr std::size_t kUnreadable = 20'000;
  constexpr std::size_t kSyncs = 200;
  HostedBattle battle(make_classic_config("ann", "bob", 0, 1), {});
  const std::string start = protocol::to_json(battle.start_message());
  const std::string sync = protocol::to_json(battle.sync_message());
  Listener server([&](ServerSocket& socket) {
    socket.accept_upgrade();
    socket.send(start);
    for (std::size_t i = 0; i < kUnreadable; ++i) {
      socket.send(R"({"type":"frame","data":{}})");
      if (i % (kUnreadable / kSyncs) == 0) socket.send(sync);
    }
    say_goodbye(socket);
  });

  testing::internal::CaptureStderr();
  const auto began = std::chrono::steady_clock::now();
  {
    auto net = GameClient::connect(game_url(server.url(), "ann"));
    ASSERT_TRUE(net) << net.error();
    PredictingPlayer player("ann", Smoothing::On);
    EXPECT_TRUE(eventually([&] {
      const bool alive = net->alive();
      player.update(net->poll(), 0.0);
      return !alive;
    }));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const std::string log = testing::internal::GetCapturedStderr();

  const std::pair<LineCount, std::size_t> kinds[] = {
      {count_lines(log, "[net] dropping unparseable message: missing field `tick`", "unparseable messages dropped"),
       kUnreadable},
      {count_lines(log, "[predict] state_sync at frame 0 — hard reload", "state_sync reloads not logged"), kSyncs}};
  for (const auto& [count, sent] : kinds) {
    EXPECT_EQ(count.written + count.left_out, sent);
    EXPECT_GE(count.written, 10U);
    EXPECT_LE(count.written, 10 + static_cast<std::size_t>(seconds * 2) + 1);
    EXPECT_GE(count.count_lines, 1U);
    EXPECT_LE(count.count_lines, count.written - 9);
  }
}

TEST(Connection, ANumberBeyondADoubleIsReportedAndTheNextMessageStillArrives) {
  Listener server([](ServerSocket& socket) {
    socket.accept_upgrade();
    socket.send(R"({"type":"error","message":"huge","code":1e400})");
    socket.send(error_message("after"));
    say_goodbye(socket);
  });
  testing::internal::CaptureStderr();
  auto net = GameClient::connect(server.url(), {});
  const auto errors = net ? errors_until_dead(*net) : std::vector<std::string>{};
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_THAT(errors, ElementsAre("after"));
  EXPECT_THAT(log, HasSubstr("[net] dropping unparseable message: invalid value: number `1e400`, expected a number "
                             "within the range of f64\n"));
}

// Both families have an "error" kind of this form.
template <class Client>
void expect_pongs_to_go_without_a_word(const char* connection) {
  SCOPED_TRACE(connection);
  Listener server([](ServerSocket& socket) {
    socket.accept_upgrade();
    socket.send(R"({"type":"pong","t":1e400})");
    socket.send(R"({"t":-1e400,"type":"pong","x":[1e999]})");
    socket.send(R"({"type":"error","message":"after"})");
    say_goodbye(socket);
  });
  testing::internal::CaptureStderr();
  auto net = Client::connect(server.url());
  std::vector<std::string> heard;
  if (net) {
    EXPECT_TRUE(eventually([&] { return !net->alive(); }));
    for (const auto& message : net->poll()) heard.push_back(protocol::to_json(message));
  }
  const std::string log = testing::internal::GetCapturedStderr();

  ASSERT_TRUE(net) << net.error();
  EXPECT_THAT(heard, ElementsAre(R"({"type":"error","message":"after"})"));
  EXPECT_EQ(log.find("dropping"), std::string::npos) << log;
  EXPECT_EQ(net->round_trip_us(), 0U) << "a time that does not read measures nothing";
}

TEST(Connection, APongIsToldByItsTagEvenWhenItsTimeIsBeyondADouble) {
  expect_pongs_to_go_without_a_word<GameClient>("game");
  expect_pongs_to_go_without_a_word<SignalClient>("signaling");
}

TEST(Connection, ABrokenPeerEndsTheConnectionEvenIfItThenStaysSilent) {
  const std::pair<const char*, std::string> cases[] = {
      {"oversized", frame_header(Opcode::Text, kLargestMessage + 1)},
      {"absurd size", frame_header(Opcode::Text, std::uint64_t{1} << 62)},
      {"invalid UTF-8", frame_header(Opcode::Text, 2) + "\xff\xfe"},
      {"no frame", "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"},
      {"close", frame_header(Opcode::Close, 0)}};
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::promise<void> done;
    Listener server([&](ServerSocket& socket) {
      socket.accept_upgrade();
      socket.send(error_message("before"));
      socket.send_raw(bytes);
      done.get_future().wait();
    });
    auto net = GameClient::connect(server.url());
    EXPECT_TRUE(net);
    if (net) {
      EXPECT_TRUE(eventually([&] {
        net->send(client_msg::RequestState{});
        return !net->alive();
      }));
      EXPECT_THAT(errors_until_dead(*net), ElementsAre("before"));
    }
    done.set_value();
  }
}

TEST(Connection, APeerIsGivenUpOnlyOnceItHasBeenSilentForTheLimit) {
  constexpr int kMessages = 30;  // spread over more than the limit
  Listener server([](ServerSocket& socket) {
    socket.accept_upgrade();
    for (int i = 0; i < kMessages; ++i) {
      socket.send("still here");
      std::this_thread::sleep_for(50ms);
    }
    socket.stay_silent();
  });
  std::atomic<int> received = 0;
  const auto count = [&](std::string_view) -> std::optional<double> {
    ++received;
    return std::nullopt;
  };
  const auto connection = Connection::open(server.url(), {}, count, {.silence_ms = 1000.0});
  ASSERT_TRUE(connection) << connection.error();
  EXPECT_TRUE(eventually([&] { return !(*connection)->alive(); }));
  EXPECT_EQ(received, kMessages);
}

TEST(Connection, FailuresToConnectSayWhy) {
  Listener gone([](ServerSocket&) {});
  gone.stop();
  const auto answering = [](std::string_view answer) {
    return [answer = std::string(answer)](ServerSocket& socket) {
      socket.send_raw(answer);
      socket.stay_silent();
    };
  };
  Listener web_page(answering("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
  Listener plain_http(answering("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"));
  Listener other_protocol(answering("SSH-2.0-Other_1.0\r\n\r\n"));
  // Peers that greet in their own protocol and wait for the client to speak: their first bytes show it, or their line
  // ends, long before the time runs out or the header's limit is reached.
  Listener shell(answering("SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n"));
  Listener file_transfer(answering("220 (vsFTPd 3.0.3)\r\n"));
  Listener unix_lines(answering("HTTP/1.1 101 Switching Protocols\nUpgrade: websocket\nConnection: Upgrade\n"));
  Listener late_bare_line_end(answering("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\n"));
  Listener almost_the_version(answering("HTTP-1.1 101 Switching Protocols\r\n"));
  Listener binary(answering(std::string("\x00\x00\x00\x1c\x0a\x15\xff\xfe", 8)));
  Listener long_junk(answering(std::string(9000, 'j')));
  Listener half_upgrade(answering("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n"));
  Listener stalled([](ServerSocket& socket) { socket.stay_silent(); });

  constexpr const char* kNotHttp = "the server does not speak WebSocket: its answer is not HTTP";
  const std::pair<std::string, const char*> cases[] = {
      {gone.url(), "refused"},
      {web_page.url(), "the server does not speak WebSocket: it answered HTTP 404"},
      {plain_http.url(), "the server does not speak WebSocket: it answered HTTP 200"},
      {other_protocol.url(), kNotHttp},
      {shell.url(), kNotHttp},
      {file_transfer.url(), kNotHttp},
      {unix_lines.url(), kNotHttp},
      {late_bare_line_end.url(), kNotHttp},
      {almost_the_version.url(), kNotHttp},
      {binary.url(), kNotHttp},
      {long_junk.url(), kNotHttp},
      {half_upgrade.url(), "WebSocket handshake failed: "},
      {stalled.url(), "timed out"},
      {"wss" + stalled.url().substr(2), "timed out"}};
  // Only an address that is none is refused at once; the rest is found out on the socket thread.
  EXPECT_THAT(GameClient::connect("localhost").error(), HasSubstr("must begin with ws://"));
  std::vector<GameClient> nets;  // all at once, so that the two time-outs run out together
  for (const auto& [url, reason] : cases) nets.push_back(GameClient::connect(url).value());
  for (std::size_t i = 0; i < nets.size(); ++i) {
    const auto& [url, reason] = cases[i];
    GameClient* net = &nets[i];
    EXPECT_TRUE(eventually([&] { return !net->opening(); }));
    EXPECT_FALSE(net->alive());
    EXPECT_THAT(net->failure().value_or(""), HasSubstr(reason)) << url;
    EXPECT_THAT(net->poll(), testing::IsEmpty());
  }
}

// However the answer is cut up, with its "HTTP/" or a line end split between two pieces, it opens; past the header,
// the bytes are a message's, whatever they are: this one's JSON breaks its lines without a CR.
TEST(Connection, AnHonestAnswerOpensInPiecesOfAnySize) {
  const std::string message = "{\"type\": \"error\",\n \"message\": \"cut up\"}\n";
  const std::string framed = frame_header(Opcode::Text, message.size()) + message;
  for (const std::size_t piece : {1, 2, 3, 4, 5, 7, 13, 64, 4096}) {
    SCOPED_TRACE(testing::Message() << "pieces of " << piece << " bytes");
    const Listener server([&](ServerSocket& socket) {
      if (socket.accept_upgrade("Server: test\r\n", framed, piece)) socket.stay_silent();
    });
    auto net = GameClient::connect(server.url()).value();
    EXPECT_TRUE(eventually([&] { return !net.opening(); }));
    EXPECT_EQ(net.failure().value_or(""), "");
    std::vector<protocol::ServerMessage> messages;
    EXPECT_TRUE(eventually([&] { return !(messages = net.poll()).empty(); }));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(std::get<server_msg::Error>(messages[0].variant()).message, "cut up");
  }
}

// A message has the limit from its first part, however long the peer was silent before it: one that ends within it
// arrives, one that does not is given up with the reason, not before the limit.
TEST(Connection, AMessageThatNeverEndsIsGivenUpTheLimitAfterItsFirstPart) {
  using Clock = std::chrono::steady_clock;
  constexpr double kLimitMs = 500.0;
  struct Case {
    std::chrono::milliseconds silence;
    int parts;  // after the first, 50 ms apart; then the end, unless there is no end to them
    const char* reason;
  };
  constexpr int kNoEnd = -1;
  const Case cases[] = {
      {0ms, kNoEnd, "[net] connection ended: a message has gone on for 0.5 s without an end\n"},
      {450ms, kNoEnd, "[net] connection ended: a message has gone on for 0.5 s without an end\n"},
      {450ms, 4, "[net] connection ended: the peer has gone silent\n"},
  };
  for (const auto& [silence, parts, reason] : cases) {
    SCOPED_TRACE(testing::Message() << silence.count() << " ms, " << parts << " parts");
    std::promise<Clock::time_point> first_part;
    Listener server([&](ServerSocket& socket) {
      socket.accept_upgrade();
      std::this_thread::sleep_for(silence);
      first_part.set_value(Clock::now());
      socket.send("[1", Opcode::Text, Fragment::More);
      for (int part = 0; parts == kNoEnd || part < parts; ++part) {
        std::this_thread::sleep_for(50ms);
        if (!socket.send(",1", Opcode::Continuation, Fragment::More)) return;
      }
      socket.send("]", Opcode::Continuation);
      socket.stay_silent();
    });
    testing::internal::CaptureStderr();
    std::string sent = "[1";
    for (int part = 0; part < parts; ++part) sent += ",1";
    sent += "]";
    std::atomic<int> whole = 0;
    const auto count = [&](std::string_view text) {
      whole += text == sent ? 1 : 0;
      return std::optional<double>();
    };
    const auto connection = Connection::open(server.url(), {}, count, {.silence_ms = kLimitMs});
    const bool ended = connection && eventually([&] { return !(*connection)->alive(); });
    const auto ended_at = Clock::now();
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(connection) << connection.error();
    EXPECT_TRUE(ended);
    EXPECT_THAT(log, HasSubstr(reason));
    const std::chrono::duration<double, std::milli> after_first_part = ended_at - first_part.get_future().get();
    EXPECT_GE(after_first_part.count(), kLimitMs);
    EXPECT_EQ(whole, parts == kNoEnd ? 0 : 1);
  }
}

// The owner backs out: a connection that is still opening lets go of its peer at once.
TEST(Connection, DroppingItWhileItOpensHangsUp) {
  std::promise<void> reached;
  std::promise<void> hung_up;
  Listener stalled([&](ServerSocket& socket) {
    reached.set_value();
    socket.stay_silent();
    hung_up.set_value();
  });
  {
    auto net = GameClient::connect(stalled.url());
    ASSERT_TRUE(net);
    net->send(client_msg::SetPaused{true});
    reached.get_future().wait();
    EXPECT_TRUE(net->opening());
    EXPECT_TRUE(net->alive());
  }
  EXPECT_EQ(hung_up.get_future().wait_for(30s), std::future_status::ready);
}

// The server stops reading at once, and takes in little before the client's writes stall.
TEST(Connection, APeerThatStopsReadingIsGivenUpWithTheReason) {
  constexpr int kSmallWindow = 4096;
  constexpr int kMessages = 800;  // of 20 kB: far more than the sockets' own buffers take in
  const std::pair<ConnectionLimits, const char*> cases[] = {
      {{}, "[net] connection ended: more than 256 kB were waiting to be sent\n"},
      {{.write_ms = 300.0, .unsent_bytes = 64 << 20}, "[net] connection ended: sending has stalled for 0.3 s\n"},
  };
  for (const auto& [limits, reason] : cases) {
    SCOPED_TRACE(reason);
    std::promise<void> done;
    Listener server(
        [&](ServerSocket& socket) {
          socket.accept_upgrade();
          done.get_future().wait();
        },
        kSmallWindow);
    testing::internal::CaptureStderr();
    const auto ignore = [](std::string_view) { return std::optional<double>(); };
    auto connection = Connection::open(server.url(), {}, ignore, limits);
    ASSERT_TRUE(connection) << connection.error();
    for (int i = 0; i < kMessages; ++i)
      (*connection)->send(protocol::to_json(client_msg::JoinGame{std::string(20'000, 'x')}));
    const bool ended = eventually([&] { return !(*connection)->alive(); });
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    EXPECT_THAT(log, HasSubstr(reason));
    connection->reset();
    done.set_value();
  }
}

TEST(Connection, DroppingItFlushesTheQueueAndSendsClose) {
  std::promise<std::vector<std::string>> heard;
  Listener server([&](ServerSocket& socket) {
    std::vector<std::string> texts{socket.accept_upgrade().value_or("")};
    while (auto text = socket.receive()) {
      if (!text->starts_with(R"({"type":"ping","t":)")) texts.push_back(*text);
    }
    texts.emplace_back(socket.got_close_frame() ? "closed" : "cut off");
    heard.set_value(texts);
  });
  {
    auto net = GameClient::connect(game_url(server.url(), "ann"), {.round_trip_ms = 600'000.0});
    ASSERT_TRUE(net);
    ASSERT_TRUE(eventually([&] { return !net->opening(); }));
    net->send(client_msg::SetPaused{true});
  }
  EXPECT_THAT(heard.get_future().get(),
              ElementsAre("/game?playerId=ann", R"({"type":"set_paused","paused":true})", "closed"));
}

TEST(Connection, DroppingItDoesNotHangOnAPeerThatReadsNothing) {
  std::promise<void> dropped;
  std::future_status peer_saw = std::future_status::timeout;
  Listener server([&](ServerSocket& socket) {
    socket.accept_upgrade();
    peer_saw = dropped.get_future().wait_for(60s);
  });
  const auto ignore = [](std::string_view) { return std::optional<double>(); };
  if (auto connection = Connection::open(server.url(), {}, ignore, {.unsent_bytes = 64 << 20})) {
    // More than the sockets' buffers hold, so that a write is stuck.
    for (int i = 0; i < 16; ++i)
      (*connection)->send(protocol::to_json(client_msg::JoinGame{std::string(1 << 20, 'x')}));
  } else {
    ADD_FAILURE() << connection.error();
  }
  dropped.set_value();
  server.stop();
  EXPECT_EQ(peer_saw, std::future_status::ready);
}

}  // namespace
}  // namespace client::test
