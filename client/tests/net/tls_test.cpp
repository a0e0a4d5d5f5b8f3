#include <fmt/format.h>
#include <gmock/gmock.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <filesystem>

#include "client/src/net/net_client.hpp"
#include "client/tests/support/test_server.hpp"

namespace client::test {
namespace {

using testing::HasSubstr;

// A key and its certificate, made afresh for each test.
struct Identity {
  std::shared_ptr<EVP_PKEY> key{EVP_EC_gen("P-256"), EVP_PKEY_free};
  std::shared_ptr<X509> certificate{X509_new(), X509_free};

  // Signs itself when there is no issuer.
  Identity(const std::string& name, int extension_id, const std::string& extension, const Identity* issuer) {
    const Identity& signer = issuer ? *issuer : *this;
    X509* x509 = certificate.get();
    X509_set_version(x509, X509_VERSION_3);
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x509), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
    X509_set_issuer_name(x509, X509_get_subject_name(signer.certificate.get()));
    X509_set_pubkey(x509, key.get());
    X509_EXTENSION* made = X509V3_EXT_conf_nid(nullptr, nullptr, extension_id, extension.c_str());
    X509_add_ext(x509, made, -1);
    X509_EXTENSION_free(made);
    X509_sign(x509, signer.key.get(), EVP_sha256());
  }

  static Identity authority(const std::string& name) { return {name, NID_basic_constraints, "CA:TRUE", nullptr}; }
  Identity issue(const std::string& alternative_name) const {
    return {"server", NID_subject_alt_name, alternative_name, this};
  }
};

class SecureConnection : public testing::Test {
 protected:
  // OpenSSL takes the system's trust store from this variable.
  SecureConnection() {
    BIO* file = BIO_new_file(trust_store_.c_str(), "w");
    PEM_write_bio_X509(file, authority_.certificate.get());
    BIO_free(file);
    setenv("SSL_CERT_FILE", trust_store_.c_str(), 1);
  }
  ~SecureConnection() override {
    unsetenv("SSL_CERT_FILE");
    std::filesystem::remove(trust_store_);
  }

  static std::shared_ptr<SSL_CTX> server_context(const Identity& identity, int newest_version = TLS1_3_VERSION) {
    const std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_set_max_proto_version(context.get(), newest_version);
    SSL_CTX_use_certificate(context.get(), identity.certificate.get());
    SSL_CTX_use_PrivateKey(context.get(), identity.key.get());
    return context;
  }

  // The server greets with the name that it was asked for. Gives that greeting, or the reason for the refusal.
  static std::string visit(const std::string& host, const Identity& identity, int newest_version = TLS1_3_VERSION) {
    const auto context = server_context(identity, newest_version);
    const Listener server([&](ServerSocket& socket) {
      const auto name = socket.accept_tls(context.get());
      if (!name || !socket.accept_upgrade() || !socket.receive()) return;
      socket.send(protocol::to_json(protocol::server_msg::Error{"hello " + *name}));
      socket.stay_silent();
    });

    auto net = GameClient::connect("wss://" + host + ":" + std::to_string(server.port()));
    if (!net) return net.error();
    if (!eventually([&] { return !net->opening(); })) return "still opening";
    if (net->failure()) return *net->failure();
    std::vector<protocol::ServerMessage> messages;
    if (!eventually([&] { return !(messages = net->poll()).empty(); })) return "no greeting";
    return std::get<protocol::server_msg::Error>(messages[0].variant()).message;
  }

  const Identity authority_ = Identity::authority("trusted authority");
  const std::string trust_store_ = testing::TempDir() + "veskar-authority-" + std::to_string(getpid()) + ".pem";
};

TEST_F(SecureConnection, WorksWithATrustedCertificateForTheHost) {
  EXPECT_EQ(visit("localhost", authority_.issue("DNS:localhost")), "hello localhost");
  EXPECT_EQ(visit("127.0.0.1", authority_.issue("IP:127.0.0.1")), "hello ");
}

TEST_F(SecureConnection, RefusesAnotherHostsCertificate) {
  EXPECT_EQ(visit("localhost", authority_.issue("DNS:other.test")), "certificate refused: hostname mismatch");
  EXPECT_EQ(visit("127.0.0.1", authority_.issue("DNS:localhost")), "certificate refused: IP address mismatch");
}

TEST_F(SecureConnection, RefusesAnUnknownAuthority) {
  EXPECT_EQ(visit("localhost", Identity::authority("stranger").issue("DNS:localhost")),
            "certificate refused: unable to get local issuer certificate");
}

TEST_F(SecureConnection, RefusesTls12) {
  EXPECT_THAT(visit("localhost", authority_.issue("DNS:localhost"), TLS1_2_VERSION),
              testing::AllOf(HasSubstr("TLS 1.3 handshake failed"), HasSubstr("protocol version")));
}

// The client hangs up while the server is still sending the message, which the TLS layer's goodbye must not hide.
TEST_F(SecureConnection, AMessageOverTheLimitIsNamedAsSuchWithOrWithoutTls) {
  constexpr std::size_t kJustTooLarge = (16 << 20) + 1;  // a message may take 16 MiB
  const auto context = server_context(authority_.issue("DNS:localhost"));
  for (const char* scheme : {"ws", "wss"}) {
    SCOPED_TRACE(scheme);
    const bool secure = scheme == std::string_view("wss");
    const Listener server([&](ServerSocket& socket) {
      if ((!secure || socket.accept_tls(context.get())) && socket.accept_upgrade()) {
        socket.send(std::string(kJustTooLarge, ' '));
      }
    });
    testing::internal::CaptureStderr();
    auto net = GameClient::connect(fmt::format("{}://localhost:{}", scheme, server.port()));
    const bool ended = net && eventually([&] { return !net->alive(); });
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    EXPECT_THAT(log, HasSubstr("[net] connection ended: a message went over 16 MiB\n"));
  }
}

// The status line takes 34 bytes ("HTTP/1.1 101 Switching Protocols\r\n"), the upgrade's fields 93
// ("Upgrade: websocket\r\n" 20, "Connection: Upgrade\r\n" 21, "Sec-WebSocket-Accept: " 22 with its 28 characters
// and "\r\n"), the blank line that ends the header 2, and a field "X-Padding: " of n characters 13 + n: a header of h
// bytes has n = h - 142. The limit is 8 kB, 8,192 bytes, and a message that comes in the same write as the header is
// read as the first.
TEST_F(SecureConnection, AnAnswerWhoseHeaderIsWithinTheLimitOpensWhateverFollowsItWithOrWithoutTls) {
  constexpr std::size_t kHeaderBeyondPadding = 142;
  constexpr const char* kTooLong = "WebSocket handshake failed: the answer's header is longer than 8 kB";
  std::string message = protocol::to_json(protocol::server_msg::Error{"sent with the answer"});
  message.resize(3054, ' ');
  const std::string framed = frame_header(Opcode::Text, message.size()) + message;
  struct Case {
    std::size_t header;
    bool message_follows;
    const char* failure;
  };
  const Case cases[] = {
      {200, true, ""},   {2000, true, ""},       {4000, true, ""},        {8192, true, ""},
      {8192, false, ""}, {8193, true, kTooLong}, {8193, false, kTooLong}, {8320, false, kTooLong},
  };
  const auto context = server_context(authority_.issue("DNS:localhost"));
  for (const char* scheme : {"ws", "wss"}) {
    const bool secure = scheme == std::string_view("wss");
    for (const auto& [header, message_follows, failure] : cases) {
      SCOPED_TRACE(testing::Message() << scheme << ", a header of " << header << " bytes"
                                      << (message_follows ? " and a message" : ""));
      const std::string padding = "X-Padding: " + std::string(header - kHeaderBeyondPadding, 'x') + "\r\n";
      const Listener server([&](ServerSocket& socket) {
        if ((!secure || socket.accept_tls(context.get())) &&
            socket.accept_upgrade(padding, message_follows ? framed : "")) {
          socket.stay_silent();
        }
      });
      auto net = GameClient::connect(fmt::format("{}://localhost:{}", scheme, server.port())).value();
      EXPECT_TRUE(eventually([&] { return !net.opening(); }));
      EXPECT_EQ(net.failure().value_or(""), failure);
      if (net.failure() || !message_follows) continue;
      std::vector<protocol::ServerMessage> messages;
      EXPECT_TRUE(eventually([&] { return !(messages = net.poll()).empty(); }));
      ASSERT_EQ(messages.size(), 1U);
      EXPECT_EQ(std::get<protocol::server_msg::Error>(messages[0].variant()).message, "sent with the answer");
    }
  }
}

}  // namespace
}  // namespace client::test
