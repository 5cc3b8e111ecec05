// The socket mesh: three loopback nodes pair up and trade bytes, strangers and second connections are closed, refusals, lost peers, client mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "compat/socket/TcpSocket.h"
#include "devtools/mesh/CWin32EasySock.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/LoopbackSockets.h"

namespace easysocktest {

using compat::tcp::Handle;
using compat::tcp::kLoopback;
using compat::tcp::kNoSocket;

// Frames of polling before a test gives up. A frame's poll waits only where a
// node listens, so each frame also sleeps a millisecond: the cap is then at
// least 3 s of real time, whatever the machine's load.
constexpr int kFrameCap = 3000;

void NextFrame() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// A base port below the system's ephemeral range with base..base+100 all free
// on loopback; 0 when none was found.
uint16_t FindFreeBase() {
  constexpr int kFirst = 20000, kStep = 200, kCandidates = 50;
  const int start = static_cast<int>(::getpid() % kCandidates);
  for (int k = 0; k < kCandidates; ++k) {
    const auto base = static_cast<uint16_t>(kFirst + ((start + k) % kCandidates) * kStep);
    bool free = true;
    for (int port = base; port <= base + CWin32EasySock::kClientPortOffset && free; ++port) {
      Handle probe = compat::tcp::Listen({kLoopback, static_cast<uint16_t>(port)}, 1);
      free = probe != kNoSocket;
      compat::tcp::Close(probe);
    }
    if (free) return base;
  }
  return 0;
}

// Whether something already listens on a loopback port.
bool Listening(uint16_t port) {
  Handle probe = compat::tcp::Listen({kLoopback, port}, 1);
  const bool taken = probe == kNoSocket;
  compat::tcp::Close(probe);
  return taken;
}

// A plain connection from `from` to a loopback port, finished within the cap.
Handle ConnectFrom(uint32_t from, uint16_t port) { return hgtest::ConnectWithin({from, 0}, {kLoopback, port}, kFrameCap); }

class EasySockTest : public testing::Test {
 protected:
  void SetUp() override {
    SaveAndSet("HOURGLASS_DEVTOOLS", "1", devtools_);
    SaveAndSet("HOURGLASS_MESH_BIND", nullptr, bind_);
    base_ = FindFreeBase();
    ASSERT_NE(base_, 0) << "no free port range";
  }
  void TearDown() override {
    Restore("HOURGLASS_DEVTOOLS", devtools_);
    Restore("HOURGLASS_MESH_BIND", bind_);
  }

  static void SaveAndSet(const char* name, const char* value, std::optional<std::string>& saved) {
    const char* old = std::getenv(name);
    if (old != nullptr) saved = old;
    value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  static void Restore(const char* name, const std::optional<std::string>& saved) {
    saved ? ::setenv(name, saved->c_str(), 1) : ::unsetenv(name);
  }

  // A node set up with every other node of `nodes` as a loopback peer.
  std::unique_ptr<CWin32EasySock> Node(int own, const std::vector<int>& nodes, bool start = true) {
    auto mesh = std::make_unique<CWin32EasySock>();
    EXPECT_TRUE(mesh->SetBasePort(base_));
    EXPECT_TRUE(mesh->Setup(own, static_cast<int>(nodes.size()) - 1));
    int index = 0;
    for (int node : nodes) {
      if (node != own) {
        EXPECT_TRUE(mesh->SetupPeer(index++, node, "127.0.0.1"));
      }
    }
    if (start) {
      EXPECT_TRUE(mesh->SetupMesh());
    }
    return mesh;
  }

  // Polls every node a frame at a time until `done` holds; false at the cap.
  static bool PollUntil(const std::vector<CWin32EasySock*>& nodes, const std::function<bool()>& done) {
    for (int frame = 0; frame < kFrameCap; ++frame) {
      NextFrame();
      if (done()) return true;
      for (CWin32EasySock* node : nodes) node->Poll();
    }
    return done();
  }

  static bool AllConnected(const std::vector<CWin32EasySock*>& nodes) {
    for (CWin32EasySock* node : nodes) {
      for (CWin32EasySock* other : nodes) {
        if (other != node && node->PeerState(other->OwnNode()) != CWin32EasySock::kPeerConnected) return false;
      }
    }
    return true;
  }

  // What `to` receives from `from` until `count` bytes came or the cap.
  static std::string ReceiveText(CWin32EasySock& to, int from, size_t count) {
    std::string got;
    std::array<char, 64> chunk{};
    for (int frame = 0; frame < kFrameCap && got.size() < count; ++frame) {
      NextFrame();
      const int read = to.Receive(from, chunk.data(), static_cast<int>(chunk.size()));
      if (read > 0) got.append(chunk.data(), static_cast<size_t>(read));
      if (read == 0) break;
      to.Poll();
    }
    return got;
  }

  hgtest::LogRecorder log_;
  uint16_t base_ = 0;
  std::optional<std::string> devtools_, bind_;
};

TEST_F(EasySockTest, ThreeNodesPairOnTheirPortsAndTradeBytes) {
  auto n0 = Node(0, {0, 1, 2});
  // The lower node of each pair listens: 0 on base + 10 and + 20.
  EXPECT_TRUE(Listening(base_ + 10));
  EXPECT_TRUE(Listening(base_ + 20));
  EXPECT_FALSE(Listening(base_ + 21));
  auto n1 = Node(1, {0, 1, 2});
  EXPECT_TRUE(Listening(base_ + 21));
  auto n2 = Node(2, {0, 1, 2});
  EXPECT_EQ(n0->PeerState(1), CWin32EasySock::kPeerListening);
  EXPECT_EQ(n2->PeerState(0), CWin32EasySock::kPeerConnecting);
  EXPECT_EQ(n1->PeerCount(), 2);
  EXPECT_EQ(n1->OwnNode(), 1);
  EXPECT_EQ(n1->AddressText(2), "127.0.0.1");
  EXPECT_EQ(n1->AddressText(1), "127.0.0.1");
  EXPECT_EQ(n1->AddressText(7), "");

  const std::vector<CWin32EasySock*> nodes = {n0.get(), n1.get(), n2.get()};
  ASSERT_TRUE(PollUntil(nodes, [&] { return AllConnected(nodes); }));
  // The pairs' ports, as the accepting and connecting sides logged them.
  EXPECT_EQ(log_.Count("node 0 accepted node 1 on port " + std::to_string(base_ + 10)), 1u);
  EXPECT_EQ(log_.Count("node 0 accepted node 2 on port " + std::to_string(base_ + 20)), 1u);
  EXPECT_EQ(log_.Count("node 1 accepted node 2 on port " + std::to_string(base_ + 21)), 1u);

  // Every node sends its own text to each other node; each receives exactly it.
  for (CWin32EasySock* from : nodes) {
    for (CWin32EasySock* to : nodes) {
      if (from == to) continue;
      const std::string text = "from " + std::to_string(from->OwnNode()) + " to " + std::to_string(to->OwnNode());
      ASSERT_EQ(from->Send(to->OwnNode(), text.data(), static_cast<int>(text.size())), static_cast<int>(text.size()));
    }
  }
  for (CWin32EasySock* to : nodes) {
    for (CWin32EasySock* from : nodes) {
      if (from == to) continue;
      const std::string text = "from " + std::to_string(from->OwnNode()) + " to " + std::to_string(to->OwnNode());
      EXPECT_EQ(ReceiveText(*to, from->OwnNode(), text.size()), text);
    }
  }

  // Send to all reaches both peers and answers the last send's byte count.
  EXPECT_EQ(n2->SendAll("all", 3), 3);
  EXPECT_EQ(ReceiveText(*n0, 2, 3), "all");
  EXPECT_EQ(ReceiveText(*n1, 2, 3), "all");
  // Nothing else waits.
  char byte = 0;
  EXPECT_EQ(n0->Receive(1, &byte, 1), -1);
}

TEST_F(EasySockTest, StrangersAndSecondConnectionsAreClosed) {
  auto n0 = Node(0, {0, 1});
  const uint16_t port = base_ + 10;

  struct Case {
    const char* name;
    uint32_t from;         // the connecting side's address
    bool pairUp;           // node 1 connected before the connection comes
    const char* logLine;
  };
  const Case cases[] = {
      {"a stranger's address", 0x7F000002u, false, "is not from that node; closed"},
      {"the right address while the pair is up", kLoopback, true, "connected already; a second connection is closed"},
  };
  std::unique_ptr<CWin32EasySock> n1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pairUp && !n1) {
      n1 = Node(1, {0, 1});
      ASSERT_TRUE(PollUntil({n0.get(), n1.get()}, [&] { return AllConnected({n0.get(), n1.get()}); }));
    }
    Handle intruder = ConnectFrom(c.from, port);
    ASSERT_NE(intruder, kNoSocket);
    // The mesh takes the connection and closes it: the intruder reads the close.
    compat::tcp::IoStatus status = compat::tcp::IoStatus::kWouldBlock;
    std::array<unsigned char, 8> buffer{};
    for (int frame = 0; frame < kFrameCap && status == compat::tcp::IoStatus::kWouldBlock; ++frame) {
      NextFrame();
      n0->Poll();
      status = compat::tcp::Receive(intruder, buffer).status;
    }
    EXPECT_NE(status, compat::tcp::IoStatus::kWouldBlock);
    EXPECT_NE(status, compat::tcp::IoStatus::kDone);
    compat::tcp::Close(intruder);
    EXPECT_EQ(log_.Count(c.logLine), 1u);
    EXPECT_EQ(n0->PeerState(1), c.pairUp ? CWin32EasySock::kPeerConnected : CWin32EasySock::kPeerListening);
  }

  // The real pair still carries bytes after both intruders.
  ASSERT_TRUE(n1);
  EXPECT_EQ(n1->Send(0, "still", 5), 5);
  EXPECT_EQ(ReceiveText(*n0, 1, 5), "still");
}

TEST_F(EasySockTest, BadSetUpsAreRefusedWithALine) {
  struct Case {
    const char* name;
    std::function<bool(CWin32EasySock&)> step;
    const char* logLine;
  };
  const Case cases[] = {
      {"own node 10", [](CWin32EasySock& m) { return m.Setup(10, 1); }, "node 10 is outside 0-9"},
      {"own node -1", [](CWin32EasySock& m) { return m.Setup(-1, 1); }, "node -1 is outside 0-9"},
      {"no peers", [](CWin32EasySock& m) { return m.Setup(0, 0); }, "0 peers is outside 1-9"},
      {"ten peers", [](CWin32EasySock& m) { return m.Setup(0, 10); }, "10 peers is outside 1-9"},
      {"peer before set-up", [](CWin32EasySock& m) { return m.SetupPeer(0, 1, "127.0.0.1"); },
       "a peer before the set-up"},
      {"peer node 10", [](CWin32EasySock& m) { return m.Setup(0, 2) && m.SetupPeer(0, 10, "127.0.0.1"); },
       "node 10 is outside 0-9"},
      {"peer is own node", [](CWin32EasySock& m) { return m.Setup(3, 2) && m.SetupPeer(0, 3, "127.0.0.1"); },
       "node 3 is this node"},
      {"record past the count",
       [](CWin32EasySock& m) { return m.Setup(0, 2) && m.SetupPeer(2, 1, "127.0.0.1"); }, "record 2 is outside 0-1"},
      {"same node twice",
       [](CWin32EasySock& m) {
         return m.Setup(0, 2) && m.SetupPeer(0, 1, "127.0.0.1") && m.SetupPeer(1, 1, "127.0.0.1");
       },
       "node 1 has a record already"},
      {"named address", [](CWin32EasySock& m) { return m.Setup(0, 1) && m.SetupPeer(0, 1, "localhost"); },
       "is not an IPv4 address"},
      {"no address", [](CWin32EasySock& m) { return m.Setup(0, 1) && m.SetupPeer(0, 1, nullptr); },
       "is not an IPv4 address"},
      {"mesh with a free record",
       [](CWin32EasySock& m) { return m.Setup(0, 2) && m.SetupPeer(0, 1, "127.0.0.1") && m.SetupMesh(); },
       "record 1 is not set up"},
      {"mesh before set-up", [](CWin32EasySock& m) { return m.SetupMesh(); }, "the mesh before the set-up"},
      {"base port without room for the client port", [](CWin32EasySock& m) { return m.SetBasePort(65436); },
       "leaves no room for the client port"},
      {"base port 0", [](CWin32EasySock& m) { return m.SetBasePort(0); }, "leaves no room for the client port"},
      {"named server", [](CWin32EasySock& m) { return m.StartClient("server.local"); }, "is not an IPv4 address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWin32EasySock mesh;
    ASSERT_TRUE(mesh.SetBasePort(base_));
    log_.Clear();
    EXPECT_FALSE(c.step(mesh));
    EXPECT_EQ(log_.Count(c.logLine), 1u);
    EXPECT_EQ(mesh.ConnectionState(), CWin32EasySock::kIdle);
  }

  // The highest base port that leaves room is taken; and a running mesh keeps its base.
  CWin32EasySock mesh;
  EXPECT_TRUE(mesh.SetBasePort(65435));
  EXPECT_EQ(mesh.PairPort(9, 8), 65435 + 98);
  EXPECT_EQ(mesh.PairPort(0, 10), 0);
  ASSERT_TRUE(mesh.SetBasePort(base_));
  ASSERT_TRUE(mesh.Setup(0, 1) && mesh.SetupPeer(0, 1, "127.0.0.1") && mesh.SetupMesh());
  EXPECT_FALSE(mesh.SetBasePort(base_ + 1));
  EXPECT_FALSE(mesh.StartClient("127.0.0.1"));
  EXPECT_EQ(mesh.BasePort(), base_);
}

TEST_F(EasySockTest, WithoutTheDeveloperToolsNothingStarts) {
  ::setenv("HOURGLASS_DEVTOOLS", "0", 1);
  CWin32EasySock mesh;
  ASSERT_TRUE(mesh.SetBasePort(base_));
  EXPECT_FALSE(mesh.Setup(0, 1));
  EXPECT_FALSE(mesh.StartClient("127.0.0.1"));
  EXPECT_EQ(log_.Count("the developer tools are off"), 2u);
  EXPECT_EQ(mesh.OwnNode(), -1);
  EXPECT_EQ(mesh.ConnectionState(), CWin32EasySock::kIdle);
  EXPECT_FALSE(Listening(base_ + 10));
}

TEST_F(EasySockTest, TheBindSettingNamesTheOwnAddress) {
  struct Case {
    const char* value;
    bool ok;
    const char* own;
  };
  const Case cases[] = {
      {"", true, "127.0.0.1"},
      {"127.0.0.3", true, "127.0.0.3"},
      {"0.0.0.0", true, "0.0.0.0"},
      {"lan", false, ""},
      {"127.0.0.1 ", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ::setenv("HOURGLASS_MESH_BIND", c.value, 1);
    CWin32EasySock mesh;
    ASSERT_TRUE(mesh.SetBasePort(base_));
    log_.Clear();
    EXPECT_EQ(mesh.Setup(2, 1), c.ok);
    if (c.ok) {
      EXPECT_EQ(mesh.OwnAddressText(), c.own);
    } else {
      EXPECT_EQ(log_.Count("HOURGLASS_MESH_BIND"), 1u);
    }
  }

  // A listener on the named address only: loopback's other addresses do not reach it.
  ::setenv("HOURGLASS_MESH_BIND", "127.0.0.3", 1);
  CWin32EasySock mesh;
  ASSERT_TRUE(mesh.SetBasePort(base_));
  ASSERT_TRUE(mesh.Setup(0, 1) && mesh.SetupPeer(0, 1, "127.0.0.3") && mesh.SetupMesh());
  EXPECT_EQ(ConnectFrom(kLoopback, base_ + 10), kNoSocket);
}

TEST_F(EasySockTest, ALostPeerAnswersMinusOneAndPairsAgain) {
  auto n0 = Node(0, {0, 1});
  auto n1 = Node(1, {0, 1});
  ASSERT_TRUE(PollUntil({n0.get(), n1.get()}, [&] { return AllConnected({n0.get(), n1.get()}); }));

  // Node 1 goes away. Node 0's sends fail once the close is known (no SIGPIPE
  // ends the process), the pair goes back to listening and sends answer -1.
  n1.reset();
  const std::vector<char> bytes(256, 'x');
  int result = 0;
  for (int frame = 0; frame < kFrameCap && result != -1; ++frame) {
    NextFrame();
    result = n0->Send(1, bytes.data(), static_cast<int>(bytes.size()));
    n0->Poll();
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(n0->PeerState(1), CWin32EasySock::kPeerListening);
  EXPECT_EQ(n0->Send(1, "x", 1), -1);
  EXPECT_EQ(n0->SendAll("x", 1), -1);
  char byte = 0;
  EXPECT_EQ(n0->Receive(1, &byte, 1), -1);

  // Node 1 comes back and the pair connects again; a close it makes is read as 0.
  n1 = Node(1, {0, 1});
  ASSERT_TRUE(PollUntil({n0.get(), n1.get()}, [&] { return AllConnected({n0.get(), n1.get()}); }));
  EXPECT_EQ(n0->Send(1, "again", 5), 5);
  EXPECT_EQ(ReceiveText(*n1, 0, 5), "again");
  n0.reset();
  int read = -1;
  for (int frame = 0; frame < kFrameCap && read == -1; ++frame) {
    NextFrame();
    read = n1->Receive(0, &byte, 1);
    n1->Poll();
  }
  EXPECT_EQ(read, 0);
  EXPECT_EQ(n1->PeerState(0), CWin32EasySock::kPeerConnecting);
}

TEST_F(EasySockTest, ReceivesStayInsideTheCallersBufferAndBadBuffersAreRefused) {
  auto n0 = Node(0, {0, 1});
  auto n1 = Node(1, {0, 1});
  ASSERT_TRUE(PollUntil({n0.get(), n1.get()}, [&] { return AllConnected({n0.get(), n1.get()}); }));
  const std::string sent(64, 'm');
  ASSERT_EQ(n1->Send(0, sent.data(), static_cast<int>(sent.size())), 64);

  std::array<char, 16> buffer{};
  buffer.fill('#');
  int read = -1;
  for (int frame = 0; frame < kFrameCap && read == -1; ++frame) {
    NextFrame();
    read = n0->Receive(1, buffer.data(), 10);
    n0->Poll();
  }
  EXPECT_EQ(read, 10);
  EXPECT_EQ(std::string(buffer.data(), 10), std::string(10, 'm'));
  EXPECT_EQ(std::string(buffer.data() + 10, 6), "######");
  EXPECT_EQ(ReceiveText(*n0, 1, 54), std::string(54, 'm'));

  // Unknown peers, negative lengths and missing buffers answer -1 and keep the pair.
  EXPECT_EQ(n0->Receive(5, buffer.data(), 4), -1);
  EXPECT_EQ(n0->Receive(1, buffer.data(), -1), -1);
  EXPECT_EQ(n0->Receive(1, nullptr, 4), -1);
  EXPECT_EQ(n0->Send(1, nullptr, 4), -1);
  EXPECT_EQ(n0->Send(1, "x", -5), -1);
  EXPECT_EQ(n0->Send(10, "x", 1), -1);
  EXPECT_EQ(n0->PeerState(1), CWin32EasySock::kPeerConnected);
  EXPECT_EQ(n0->Send(1, "ok", 2), 2);
  EXPECT_EQ(ReceiveText(*n1, 0, 2), "ok");
}

TEST_F(EasySockTest, ClientModeConnectsToTheServerPortAndTradesBytes) {
  Handle server = compat::tcp::Listen({kLoopback, static_cast<uint16_t>(base_ + 100)}, 1);
  ASSERT_NE(server, kNoSocket);
  CWin32EasySock client;
  ASSERT_TRUE(client.SetBasePort(base_));
  EXPECT_EQ(client.SendToServer("x", 1), -1);
  ASSERT_TRUE(client.StartClient("127.0.0.1"));
  EXPECT_EQ(client.ConnectionState(), CWin32EasySock::kClientConnecting);
  ASSERT_TRUE(PollUntil({&client}, [&] { return client.ConnectionState() == CWin32EasySock::kClientConnected; }));

  compat::tcp::Endpoint from;
  Handle accepted = hgtest::AcceptWithin(server, from, kFrameCap);
  ASSERT_NE(accepted, kNoSocket);
  EXPECT_EQ(client.SendToServer("hi", 2), 2);
  std::array<unsigned char, 4> buffer{};
  const compat::tcp::IoResult got = hgtest::ReceiveWithin(accepted, buffer, kFrameCap);
  ASSERT_EQ(got.status, compat::tcp::IoStatus::kDone);
  ASSERT_EQ(got.bytes, 2u);
  EXPECT_EQ(buffer[0], 'h');
  const unsigned char reply[] = {'y', 'o'};
  ASSERT_EQ(compat::tcp::Send(accepted, reply).bytes, 2u);
  char answer[2] = {};
  int read = -1;
  for (int frame = 0; frame < kFrameCap && read == -1; ++frame) {
    NextFrame();
    read = client.ReceiveFromServer(answer, 2);
    client.Poll();
  }
  EXPECT_EQ(read, 2);
  EXPECT_EQ(std::string(answer, 2), "yo");

  // The server goes away: the client reads the close and tries again.
  compat::tcp::Close(accepted);
  compat::tcp::Close(server);
  read = -1;
  for (int frame = 0; frame < kFrameCap && read == -1; ++frame) {
    NextFrame();
    read = client.ReceiveFromServer(answer, 2);
  }
  EXPECT_EQ(read, 0);
  EXPECT_EQ(client.ConnectionState(), CWin32EasySock::kClientConnecting);
  client.CloseClient();
  EXPECT_EQ(client.ConnectionState(), CWin32EasySock::kIdle);
}

}  // namespace easysocktest
