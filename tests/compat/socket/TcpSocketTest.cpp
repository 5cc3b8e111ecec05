// The TCP stand-in: address texts, a loopback round trip, closed and broken connections without signals, bad waits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "compat/Log.h"
#include "compat/socket/TcpSocket.h"
#include "tests/support/LoopbackSockets.h"

namespace tcpsockettest {

using compat::tcp::Endpoint;
using compat::tcp::Handle;
using compat::tcp::IoStatus;
using compat::tcp::kLoopback;
using compat::tcp::kNoSocket;
using compat::tcp::Progress;

// Rounds of waiting (each a few milliseconds at most) before a test gives up.
constexpr int kRounds = 300;

class TcpSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    compat::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    for (Handle& handle : open_) compat::tcp::Close(handle);
    compat::SetLogSink({});
  }

  Handle& Keep(Handle handle) {
    open_.push_back(handle);
    return open_.back();
  }

  // A connected pair over loopback: the connecting end and the accepted end.
  void ConnectPair(Handle& client, Handle& server) {
    Handle& listener = Keep(compat::tcp::Listen({kLoopback, 0}, 1));
    ASSERT_NE(listener, kNoSocket);
    const uint16_t port = compat::tcp::LocalPort(listener);
    ASSERT_NE(port, 0);
    client = hgtest::ConnectWithin({kLoopback, 0}, {kLoopback, port}, kRounds);
    ASSERT_NE(client, kNoSocket);
    Endpoint from;
    server = hgtest::AcceptWithin(listener, from, kRounds);
    ASSERT_NE(server, kNoSocket);
    EXPECT_EQ(from.address, kLoopback);
    EXPECT_NE(from.port, 0);
  }

  // Receives until `count` bytes came, the rounds ran out or the connection ended.
  static std::vector<unsigned char> ReceiveBytes(Handle handle, size_t count) {
    std::vector<unsigned char> got;
    std::array<unsigned char, 256> chunk{};
    for (int round = 0; round < kRounds && got.size() < count; ++round) {
      const auto result = hgtest::ReceiveWithin(handle, chunk, kRounds);
      if (result.status != IoStatus::kDone) break;
      got.insert(got.end(), chunk.begin(), chunk.begin() + result.bytes);
    }
    return got;
  }

  std::vector<std::string> log_;
  std::deque<Handle> open_;  // a deque keeps references to its handles valid
};

TEST_F(TcpSocketTest, AddressTextsParseOnlyAsDottedQuads) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t address;
  };
  const Case cases[] = {
      {"127.0.0.1", true, 0x7F000001u},
      {"192.168.0.5", true, 0xC0A80005u},
      {"0.0.0.0", true, 0},
      {"255.255.255.255", true, 0xFFFFFFFFu},
      {"", false, 0},
      {"localhost", false, 0},
      {"1.2.3", false, 0},
      {"1.2.3.4.5", false, 0},
      {"256.1.1.1", false, 0},
      {"1.2.3.4 ", false, 0},
      {"1.2.3.4:80", false, 0},
      {"0001.002.003.004", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t out = 0x12345678u;
    EXPECT_EQ(compat::tcp::ParseAddress(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.address : 0x12345678u) << c.text;
    if (c.ok) {
      EXPECT_EQ(compat::tcp::AddressText(out), c.text);
    }
  }
  // A view that is not terminated where it ends.
  uint32_t out = 0;
  EXPECT_TRUE(compat::tcp::ParseAddress(std::string_view("10.0.0.1999", 8), out));
  EXPECT_EQ(out, 0x0A000001u);
}

TEST_F(TcpSocketTest, BytesCrossBothWaysAndReceivesStayInsideTheBuffer) {
  Handle& client = Keep(kNoSocket);
  Handle& server = Keep(kNoSocket);
  ASSERT_NO_FATAL_FAILURE(ConnectPair(client, server));

  const std::vector<unsigned char> hello = {'h', 'e', 'l', 'l', 'o', 0, 255, 7};
  const auto sent = compat::tcp::Send(client, hello);
  ASSERT_EQ(sent.status, IoStatus::kDone);
  EXPECT_EQ(sent.bytes, hello.size());

  // Three bytes asked: three come, the bytes after the buffer stay as they were.
  std::array<unsigned char, 8> buffer{};
  buffer.fill(0xAA);
  const auto first = hgtest::ReceiveWithin(server, std::span(buffer.data(), 3), kRounds);
  ASSERT_EQ(first.status, IoStatus::kDone);
  ASSERT_EQ(first.bytes, 3u);
  EXPECT_EQ(buffer[0], 'h');
  EXPECT_EQ(buffer[2], 'l');
  for (size_t i = 3; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAA) << i;
  const std::vector<unsigned char> rest = ReceiveBytes(server, hello.size() - 3);
  EXPECT_EQ(rest, std::vector<unsigned char>(hello.begin() + 3, hello.end()));

  const std::vector<unsigned char> back = {'o', 'k'};
  ASSERT_EQ(compat::tcp::Send(server, back).status, IoStatus::kDone);
  EXPECT_EQ(ReceiveBytes(client, back.size()), back);

  // Nothing more waits.
  EXPECT_EQ(compat::tcp::Receive(client, buffer).status, IoStatus::kWouldBlock);
}

TEST_F(TcpSocketTest, AClosedPeerReadsAsClosedAndSendsFailWithoutASignal) {
  Handle& client = Keep(kNoSocket);
  Handle& server = Keep(kNoSocket);
  ASSERT_NO_FATAL_FAILURE(ConnectPair(client, server));
  compat::tcp::Close(server);
  EXPECT_EQ(server, kNoSocket);

  std::array<unsigned char, 16> buffer{};
  EXPECT_EQ(hgtest::ReceiveWithin(client, buffer, kRounds).status, IoStatus::kClosed);

  // The first sends may still be taken; once the peer's reset came back a
  // send fails, and the process is still here (no SIGPIPE).
  const std::vector<unsigned char> bytes(512, 1);
  IoStatus status = IoStatus::kDone;
  for (int round = 0; round < kRounds && status != IoStatus::kFailed; ++round) {
    status = compat::tcp::Send(client, bytes).status;
    hgtest::WaitToRead(client);
  }
  EXPECT_EQ(status, IoStatus::kFailed);
}

TEST_F(TcpSocketTest, AConnectToAnEmptyPortFails) {
  // A port that was free a moment ago: listen, note it, close.
  Handle listener = compat::tcp::Listen({kLoopback, 0}, 1);
  ASSERT_NE(listener, kNoSocket);
  const uint16_t port = compat::tcp::LocalPort(listener);
  compat::tcp::Close(listener);

  Progress progress = Progress::kFailed;
  Handle& socket = Keep(compat::tcp::Connect({kLoopback, 0}, {kLoopback, port}, progress));
  for (int round = 0; round < kRounds && progress == Progress::kPending; ++round) {
    progress = compat::tcp::CheckConnect(socket, 10);
  }
  EXPECT_EQ(progress, Progress::kFailed);
}

TEST_F(TcpSocketTest, NoSocketAndBadWaitsAreRefused) {
  Handle none = kNoSocket;
  std::array<unsigned char, 4> buffer{};
  EXPECT_EQ(compat::tcp::Send(none, buffer).status, IoStatus::kFailed);
  EXPECT_EQ(compat::tcp::Receive(none, buffer).status, IoStatus::kFailed);
  EXPECT_EQ(compat::tcp::CheckConnect(none, 0), Progress::kFailed);
  EXPECT_EQ(compat::tcp::LocalPort(none), 0);
  Endpoint from;
  EXPECT_EQ(compat::tcp::Accept(none, from), kNoSocket);
  compat::tcp::Close(none);
  EXPECT_EQ(none, kNoSocket);

  // Marks that do not match the handles, or more handles than one wait takes.
  std::array<Handle, 2> two{kNoSocket, kNoSocket};
  std::array<bool, 1> one{};
  EXPECT_EQ(compat::tcp::WaitReadable(two, one, 0), -1);
  std::vector<Handle> many(65, kNoSocket);
  std::array<bool, 65> marks{};
  EXPECT_EQ(compat::tcp::WaitReadable(many, marks, 0), -1);
  EXPECT_EQ(log_.size(), 2u);

  // Handles that are no socket are never ready.
  std::array<bool, 2> ready{true, true};
  EXPECT_EQ(compat::tcp::WaitReadable(two, ready, 0), 0);
  EXPECT_FALSE(ready[0]);
  EXPECT_FALSE(ready[1]);

  // A bind to a port another listener holds fails with a line.
  Handle& listener = Keep(compat::tcp::Listen({kLoopback, 0}, 1));
  ASSERT_NE(listener, kNoSocket);
  EXPECT_EQ(compat::tcp::Listen({kLoopback, compat::tcp::LocalPort(listener)}, 1), kNoSocket);
  EXPECT_EQ(log_.size(), 3u);
}

}  // namespace tcpsockettest
