// Both directions of the signaling connection, which keeps rooms and relays between their members.
#pragma once

#include "game/src/json/value.hpp"
#include "game/src/types/net_input.hpp"
#include "protocol/src/wire.hpp"

namespace protocol {

struct RoomListEntry {
  std::string code;
  std::uint32_t players = 0;

  bool operator==(const RoomListEntry&) const = default;
  static void describe(auto& table) {
    table.record("RoomListEntry");
    table.required("code", &RoomListEntry::code, kLongestId);
    table.required("players", &RoomListEntry::players);
  }
};

// A snapshot when the value reads as one, else the value itself.
struct RelayInput : json::Union<game::types::InputSnapshot, json::Value> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"RelayInput", json::Tagging::Untagged};
};

namespace signal_request {

struct Create {
  static constexpr std::string_view kTag = "create";
  std::optional<bool> is_public;

  static void describe(auto& table) {
    table.record("Create");
    table.optional("isPublic", &Create::is_public, Omit::WhenNone);
  }
};

struct List {
  static constexpr std::string_view kTag = "list";
};

struct Join {
  static constexpr std::string_view kTag = "join";
  std::string code;

  static void describe(auto& table) {
    table.record("Join");
    table.required("code", &Join::code);
  }
};

struct Signal {
  static constexpr std::string_view kTag = "signal";
  std::string target;
  json::Value data{};

  static void describe(auto& table) {
    table.record("Signal");
    table.required("target", &Signal::target);
    table.required("data", &Signal::data);
  }
};

struct Relay {
  static constexpr std::string_view kTag = "relay";
  std::int64_t frame = 0;
  RelayInput input{};
  std::optional<std::uint64_t> round;

  static void describe(auto& table) {
    table.record("Relay");
    table.required("frame", &Relay::frame);
    table.required("input", &Relay::input);
    table.optional("round", &Relay::round, Omit::WhenNone);
  }
};

struct Checksum {
  static constexpr std::string_view kTag = "checksum";
  std::uint64_t frame = 0;
  std::uint32_t checksum = 0;
  std::uint64_t round = 0;

  static void describe(auto& table) {
    table.record("Checksum");
    table.required("frame", &Checksum::frame);
    table.required("checksum", &Checksum::checksum);
    table.required("round", &Checksum::round);
  }
};

struct SyncRequest {
  static constexpr std::string_view kTag = "sync_request";
  std::uint64_t local_frame = 0;
  std::uint64_t round = 0;

  static void describe(auto& table) {
    table.record("SyncRequest");
    table.required("localFrame", &SyncRequest::local_frame);
    table.required("round", &SyncRequest::round);
  }
};

struct SyncState {
  static constexpr std::string_view kTag = "sync_state";
  std::uint64_t frame = 0;
  SharedState state;
  std::uint64_t round = 0;

  static void describe(auto& table) {
    table.record("SyncState");
    table.required("frame", &SyncState::frame);
    table.required("state", &SyncState::state);
    table.required("round", &SyncState::round);
  }
};

struct RelayReady {
  static constexpr std::string_view kTag = "relay_ready";
  std::optional<std::string> version;

  static void describe(auto& table) {
    table.record("RelayReady");
    table.optional("version", &RelayReady::version, Omit::WhenNone);
  }
};

struct Ping {
  static constexpr std::string_view kTag = "ping";
  std::optional<double> t;

  static void describe(auto& table) {
    table.record("Ping");
    table.optional("t", &Ping::t, Omit::WhenNone);
  }
};

}  // namespace signal_request

struct SignalingClientMessage
    : json::Union<signal_request::Create, signal_request::List, signal_request::Join, signal_request::Signal,
                  signal_request::Relay, signal_request::Checksum, signal_request::SyncRequest,
                  signal_request::SyncState, signal_request::RelayReady, signal_request::Ping> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"SignalingClientMessage"};
};

namespace signal_reply {

struct RoomCreated {
  static constexpr std::string_view kTag = "room_created";
  std::string code;

  static void describe(auto& table) {
    table.record("RoomCreated");
    table.required("code", &RoomCreated::code, kLongestId);
  }
};

struct RoomList {
  static constexpr std::string_view kTag = "room_list";
  std::vector<RoomListEntry> rooms;

  static void describe(auto& table) {
    table.record("RoomList");
    table.required("rooms", &RoomList::rooms);
  }
};

struct Joined {
  static constexpr std::string_view kTag = "joined";
  std::string code;
  std::vector<std::string> peers;  // the other members

  static void describe(auto& table) {
    table.record("Joined");
    table.required("code", &Joined::code, kLongestId);
    table.required("peers", &Joined::peers, kLongestId);
  }
};

struct PeerJoined {
  static constexpr std::string_view kTag = "peer_joined";
  std::string player_id;

  static void describe(auto& table) {
    table.record("PeerJoined");
    table.required("playerId", &PeerJoined::player_id, kLongestId);
  }
};

struct PeerLeft {
  static constexpr std::string_view kTag = "peer_left";
  std::string player_id;

  static void describe(auto& table) {
    table.record("PeerLeft");
    table.required("playerId", &PeerLeft::player_id, kLongestId);
  }
};

struct Signal {
  static constexpr std::string_view kTag = "signal";
  std::string from;
  json::Value data{};

  static void describe(auto& table) {
    table.record("Signal");
    table.required("from", &Signal::from, kLongestId);
    table.required("data", &Signal::data);
  }
};

struct Relay {
  static constexpr std::string_view kTag = "relay";
  std::string from;
  std::int64_t frame = 0;
  RelayInput input{};
  std::optional<std::uint64_t> round;

  static void describe(auto& table) {
    table.record("Relay");
    table.required("from", &Relay::from, kLongestId);
    table.required("frame", &Relay::frame);
    table.required("input", &Relay::input);
    table.optional("round", &Relay::round, Omit::WhenNone);
  }
};

struct Checksum {
  static constexpr std::string_view kTag = "checksum";
  std::string from;
  std::uint64_t frame = 0;
  std::uint32_t checksum = 0;

  static void describe(auto& table) {
    table.record("Checksum");
    table.required("from", &Checksum::from, kLongestId);
    table.required("frame", &Checksum::frame);
    table.required("checksum", &Checksum::checksum);
  }
};

struct SyncRequest {
  static constexpr std::string_view kTag = "sync_request";
  std::string from;
  std::uint64_t local_frame = 0;
  std::uint64_t round = 0;

  static void describe(auto& table) {
    table.record("SyncRequest");
    table.required("from", &SyncRequest::from, kLongestId);
    table.required("localFrame", &SyncRequest::local_frame);
    table.required("round", &SyncRequest::round);
  }
};

struct SyncState {
  static constexpr std::string_view kTag = "sync_state";
  std::string from;
  std::uint64_t frame = 0;
  SharedState state;
  std::uint64_t round = 0;

  static void describe(auto& table) {
    table.record("SyncState");
    table.required("from", &SyncState::from, kLongestId);
    table.required("frame", &SyncState::frame);
    table.required("state", &SyncState::state);
    table.required("round", &SyncState::round);
  }
};

struct AllReady {
  static constexpr std::string_view kTag = "all_ready";
  std::vector<std::string> players;

  static void describe(auto& table) {
    table.record("AllReady");
    table.required("players", &AllReady::players, kLongestId);
  }
};

struct Error {
  static constexpr std::string_view kTag = "error";
  std::string message;

  static void describe(auto& table) {
    table.record("Error");
    table.required("message", &Error::message);
  }
};

struct Pong {
  static constexpr std::string_view kTag = "pong";
  std::optional<double> t;

  static void describe(auto& table) {
    table.record("Pong");
    table.optional("t", &Pong::t, Omit::WhenNone);
  }
};

}  // namespace signal_reply

struct SignalingServerMessage
    : json::Union<signal_reply::RoomCreated, signal_reply::RoomList, signal_reply::Joined, signal_reply::PeerJoined,
                  signal_reply::PeerLeft, signal_reply::Signal, signal_reply::Relay, signal_reply::Checksum,
                  signal_reply::SyncRequest, signal_reply::SyncState, signal_reply::AllReady, signal_reply::Error,
                  signal_reply::Pong> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"SignalingServerMessage"};
};

std::string to_json(const SignalingClientMessage& message);
template <>
Decoded<SignalingClientMessage> from_json(std::string_view text);

std::string to_json(const SignalingServerMessage& message);
template <>
Decoded<SignalingServerMessage> from_json(std::string_view text);

}  // namespace protocol
