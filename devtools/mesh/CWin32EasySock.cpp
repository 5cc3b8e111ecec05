// CWin32EasySock: pairs listen on the lower node and connect from the higher, polled a frame at a time.
#include "devtools/mesh/CWin32EasySock.h"

#include <cstdlib>
#include <span>

#include "compat/Log.h"
#include "platform/shell/DevToolsSetting.h"

namespace easysock {

using compat::tcp::Handle;
using compat::tcp::IoStatus;
using compat::tcp::Progress;

// What a send or receive answers, and whether the connection is gone.
struct Outcome {
  int result = -1;
  bool lost = false;
};

// A negative length must stop here: the casts to size_t in SendOn and ReceiveOn would turn -1 into
// a huge size. No buffer with length 0 passes.
bool ValidBuffer(const void* bytes, int length, const char* what) {
  if (length < 0 || (bytes == nullptr && length > 0)) {
    compat::LogLine("mesh: a %s of %d bytes from %s; refused", what, length, bytes ? "a buffer" : "no buffer");
    return false;
  }
  return true;
}

// A full send queue and a broken connection both answer -1; only lost tells them apart, and the
// caller drops the connection on lost alone.
Outcome SendOn(Handle socket, const void* data, int length) {
  const auto result = compat::tcp::Send(
      socket, std::span(static_cast<const unsigned char*>(data), static_cast<size_t>(length)));
  switch (result.status) {
    case IoStatus::kDone: return {static_cast<int>(result.bytes), false};
    case IoStatus::kWouldBlock: return {-1, false};
    default: return {-1, true};
  }
}

Outcome ReceiveOn(Handle socket, void* buffer, int length) {
  const auto result =
      compat::tcp::Receive(socket, std::span(static_cast<unsigned char*>(buffer), static_cast<size_t>(length)));
  switch (result.status) {
    case IoStatus::kDone: return {static_cast<int>(result.bytes), false};
    case IoStatus::kWouldBlock: return {-1, false};
    // The 0 beside lost marks an orderly close; Receive and ReceiveFromServer read it to log
    // "closed" rather than "broke".
    case IoStatus::kClosed: return {0, true};
    default: return {-1, true};
  }
}

// Moves a connect on by one step: starts it when there is no socket, else
// asks whether it finished. A failed one is closed, to start again next time.
bool AdvanceConnect(Handle& socket, const compat::tcp::Endpoint& local, const compat::tcp::Endpoint& remote) {
  Progress progress = Progress::kFailed;
  if (socket == compat::tcp::kNoSocket) {
    socket = compat::tcp::Connect(local, remote, progress);
  } else {
    progress = compat::tcp::CheckConnect(socket, 0);
  }
  // The next attempt depends on Close leaving kNoSocket in the handle, since that is what the test
  // above takes as "not started".
  if (progress == Progress::kFailed) compat::tcp::Close(socket);
  return progress == Progress::kDone;
}

// PairPort gives the lower node the units digit, so nodes must stay below 10. With larger ones two
// pairs could share a port: 0 with 12 and 10 with 11 both come to base + 120.
bool NodeInRange(int node) { return node >= 0 && node < CWin32EasySock::kNodeLimit; }

}  // namespace easysock

CWin32EasySock::~CWin32EasySock() {
  CloseAll();
  CloseClient();
}

// Puts the lower node first, so both ends of a pair get the same order whichever of them asks.
void CWin32EasySock::FillPairIndex(int nodeA, int nodeB, int pair[2]) const {
  pair[0] = nodeA < nodeB ? nodeA : nodeB;
  pair[1] = nodeA < nodeB ? nodeB : nodeA;
}

// Both ends work out the same port without talking to each other: nodes 3 and 7, in either order,
// give base + 10 * 7 + 3 = base + 73. A node out of range gives 0.
uint16_t CWin32EasySock::PairPort(int nodeA, int nodeB) const {
  if (!easysock::NodeInRange(nodeA) || !easysock::NodeInRange(nodeB)) return 0;
  int pair[2];
  FillPairIndex(nodeA, nodeB, pair);
  return static_cast<uint16_t>(basePort_ + 10 * pair[1] + pair[0]);
}

bool CWin32EasySock::SetBasePort(uint16_t base) {
  // StartClient adds kClientPortOffset to the base in 16 bits; this bound keeps that sum from
  // wrapping round to a low port.
  if (base == 0 || base > 65535 - kClientPortOffset) {
    compat::LogLine("mesh: base port %u leaves no room for the client port; refused", static_cast<unsigned>(base));
    return false;
  }
  if (connectionState_ != kIdle) return Refused("the base port changes only while nothing runs");
  basePort_ = base;
  return true;
}

bool CWin32EasySock::Refused(const char* what) const {
  compat::LogLine("mesh: %s; refused", what);
  return false;
}

// Unset or empty means loopback, so by default the mesh talks only within one machine. The address
// serves both for listening and as the local end of outgoing connects.
bool CWin32EasySock::ReadBindAddress() {
  const char* text = std::getenv("HOURGLASS_MESH_BIND");
  if (text == nullptr || *text == '\0') {
    bindAddress_ = compat::tcp::kLoopback;
    return true;
  }
  if (!compat::tcp::ParseAddress(text, bindAddress_)) {
    compat::LogLine("mesh: HOURGLASS_MESH_BIND \"%.40s\" is not an IPv4 address; refused", text);
    return false;
  }
  return true;
}

// Closes sockets but keeps each record's node and address, so SetupMesh can run again without new
// SetupPeer calls. The state goes back to idle only from kMeshUp, which leaves a client's state
// alone.
void CWin32EasySock::CloseAll() {
  for (EasySockPeer& peer : peers_) {
    compat::tcp::Close(peer.socket);
    compat::tcp::Close(peer.listener);
    peer.state = kPeerNone;
  }
  if (connectionState_ == kMeshUp) connectionState_ = kIdle;
}

void CWin32EasySock::CloseClient() {
  compat::tcp::Close(clientSocket_);
  if (connectionState_ == kClientConnecting || connectionState_ == kClientConnected) connectionState_ = kIdle;
}

// First of the calls for a mesh: Setup, then SetupPeer for each record, then SetupMesh, then Poll
// every frame. It may be called while something runs, and then ends it.
bool CWin32EasySock::Setup(int ownNode, int peerCount) {
  if (!DevToolsEnabled()) {
    compat::LogLine("mesh: the developer tools are off (HOURGLASS_DEVTOOLS=1 turns them on); the mesh does not start");
    return false;
  }
  if (!easysock::NodeInRange(ownNode)) {
    compat::LogLine("mesh: node %d is outside 0-9; refused", ownNode);
    return false;
  }
  if (peerCount < 1 || peerCount > kMaxPeers) {
    compat::LogLine("mesh: %d peers is outside 1-%d; refused", peerCount, kMaxPeers);
    return false;
  }
  // The last check that can refuse stands before the first close, so a refused set-up leaves
  // running connections up.
  if (!ReadBindAddress()) return false;
  CloseAll();
  CloseClient();
  peers_.fill(EasySockPeer{});
  ownNode_ = ownNode;
  peerCount_ = peerCount;
  pollCounter_ = 0;
  return true;
}

bool CWin32EasySock::SetupPeer(int index, int node, const char* address) {
  if (ownNode_ < 0) return Refused("a peer before the set-up");
  if (connectionState_ != kIdle) return Refused("a peer while the mesh runs");
  if (index < 0 || index >= peerCount_) {
    compat::LogLine("mesh: peer record %d is outside 0-%d; refused", index, peerCount_ - 1);
    return false;
  }
  if (!easysock::NodeInRange(node)) {
    compat::LogLine("mesh: node %d is outside 0-9; refused", node);
    return false;
  }
  if (node == ownNode_) {
    compat::LogLine("mesh: node %d is this node; refused as a peer", node);
    return false;
  }
  // The same record may be set again for its node, say with a new address. A second record for
  // that node is refused: both would need the same pair port, and FindPeer would only ever reach
  // the first.
  const EasySockPeer* same = FindPeer(node);
  if (same != nullptr && same != &peers_[index]) {
    compat::LogLine("mesh: node %d has a record already; refused", node);
    return false;
  }
  // Parsed into a local first, so a bad address leaves the record as it was.
  uint32_t parsed = 0;
  if (address == nullptr || !compat::tcp::ParseAddress(address, parsed)) {
    compat::LogLine("mesh: node %d's address \"%.40s\" is not an IPv4 address; refused", node,
                    address ? address : "");
    return false;
  }
  EasySockPeer& peer = peers_[index];
  peer = EasySockPeer{};
  peer.node = node;
  // The port is left for SetupMesh to fill in, because the base port may still change until the
  // mesh runs.
  peer.address.address = parsed;
  return true;
}

bool CWin32EasySock::SetupMesh() {
  if (ownNode_ < 0) return Refused("the mesh before the set-up");
  if (connectionState_ != kIdle) return Refused("the mesh runs already");
  // Every record is checked before the first listener opens, so an unfinished set-up has nothing
  // to undo.
  for (int i = 0; i < peerCount_; ++i) {
    if (peers_[i].node < 0) {
      compat::LogLine("mesh: peer record %d is not set up; refused", i);
      return false;
    }
  }
  for (int i = 0; i < peerCount_; ++i) {
    EasySockPeer& peer = peers_[i];
    peer.address.port = PairPort(ownNode_, peer.node);
    // Each end applies the same comparison, so one listens and the other connects. Node 2 with
    // peers 1 and 5 connects to node 1 on base + 21 and listens for node 5 on base + 52.
    if (ownNode_ < peer.node) {
      peer.listener = compat::tcp::Listen({bindAddress_, peer.address.port}, 1);
      if (peer.listener == compat::tcp::kNoSocket) {
        compat::LogLine("mesh: no listener for node %d on port %u; the mesh does not start", peer.node,
                        static_cast<unsigned>(peer.address.port));
        // Listeners opened for earlier records are closed again; the state is still idle here, so
        // SetupMesh can simply be retried.
        CloseAll();
        return false;
      }
      peer.state = kPeerListening;
    } else {
      peer.state = kPeerConnecting;
    }
  }
  connectionState_ = kMeshUp;
  pollCounter_ = 0;
  return true;
}

// Only records the goal; the first connect is made by the next Poll. A client already running is
// closed and started afresh, while a running mesh is refused.
bool CWin32EasySock::StartClient(const char* serverAddress) {
  if (!DevToolsEnabled()) {
    compat::LogLine("mesh: the developer tools are off (HOURGLASS_DEVTOOLS=1 turns them on); the client does not start");
    return false;
  }
  if (connectionState_ == kMeshUp) return Refused("client mode while the mesh runs");
  uint32_t parsed = 0;
  if (serverAddress == nullptr || !compat::tcp::ParseAddress(serverAddress, parsed)) {
    compat::LogLine("mesh: the server address \"%.40s\" is not an IPv4 address; refused",
                    serverAddress ? serverAddress : "");
    return false;
  }
  if (!ReadBindAddress()) return false;
  CloseClient();
  serverAddress_ = {parsed, static_cast<uint16_t>(basePort_ + kClientPortOffset)};
  connectionState_ = kClientConnecting;
  return true;
}

void CWin32EasySock::Poll() {
  // Once the client is connected, PollConnecting returns without touching the socket; a lost
  // server is noticed by SendToServer or ReceiveFromServer.
  if (connectionState_ == kClientConnecting || connectionState_ == kClientConnected) {
    PollConnecting();
    return;
  }
  if (connectionState_ != kMeshUp) return;
  // Accepting and connecting take turns: SetupMesh resets the counter, so the first poll accepts,
  // the second connects, the third accepts. A pending connect therefore moves on every other poll.
  if ((pollCounter_++ & 1u) == 0) {
    PollAccepting();
  } else {
    PollConnecting();
  }
}

void CWin32EasySock::PollConnecting() {
  if (connectionState_ == kClientConnecting) {
    if (easysock::AdvanceConnect(clientSocket_, {bindAddress_, 0}, serverAddress_)) {
      connectionState_ = kClientConnected;
      compat::LogLine("mesh: connected to the server %s:%u", compat::tcp::AddressText(serverAddress_.address).c_str(),
                      static_cast<unsigned>(serverAddress_.port));
    }
    return;
  }
  if (connectionState_ != kMeshUp) return;
  for (int i = 0; i < peerCount_; ++i) {
    if (peers_[i].state == kPeerConnecting) TryConnect(peers_[i]);
  }
}

void CWin32EasySock::TryConnect(EasySockPeer& peer) {
  // Port 0 lets the system choose the local port. The local address matters more: the listening
  // side compares it with the address recorded for this node and closes the connection if they
  // differ.
  if (easysock::AdvanceConnect(peer.socket, {bindAddress_, 0}, peer.address)) {
    peer.state = kPeerConnected;
    compat::LogLine("mesh: node %d connected to node %d on port %u", ownNode_, peer.node,
                    static_cast<unsigned>(peer.address.port));
  }
}

void CWin32EasySock::PollAccepting() {
  if (connectionState_ != kMeshUp) return;
  std::array<compat::tcp::Handle, kMaxPeers> listeners{};
  std::array<bool, kMaxPeers> ready{};
  std::array<int, kMaxPeers> owners{};
  size_t count = 0;
  // Listeners of connected peers are watched too, so that a peer that lost its connection can come
  // back. The list is packed without gaps: with listeners in records 0 and 2, owners holds 0 and
  // 2, and ready[1] belongs to record 2.
  for (int i = 0; i < peerCount_; ++i) {
    if (peers_[i].listener == compat::tcp::kNoSocket) continue;
    listeners[count] = peers_[i].listener;
    owners[count] = i;
    ++count;
  }
  if (count == 0) return;
  if (compat::tcp::WaitReadable(std::span(listeners.data(), count), std::span(ready.data(), count), 1) <= 0) return;
  for (size_t k = 0; k < count; ++k) {
    if (ready[k]) TakeConnections(peers_[owners[k]]);
  }
}

void CWin32EasySock::TakeConnections(EasySockPeer& peer) {
  // Connections that are turned away count towards the limit too, so a run of them can't hold up
  // the frame; the rest wait for a later poll.
  for (int taken = 0; taken < kAcceptsPerListener; ++taken) {
    compat::tcp::Endpoint from;
    compat::tcp::Handle socket = compat::tcp::Accept(peer.listener, from);
    if (socket == compat::tcp::kNoSocket) return;
    // One port per pair and no greeting: the only mark of the peer is the
    // address its caller gave for it.
    if (from.address != peer.address.address) {
      compat::LogLine("mesh: a connection from %s on the port of node %d is not from that node; closed",
                      compat::tcp::AddressText(from.address).c_str(), peer.node);
      compat::tcp::Close(socket);
      continue;
    }
    // A peer that lost the pair connects again before this side has read
    // the loss: the old connection then goes and the new one is taken.
    if (peer.state == kPeerConnected && compat::tcp::PeerGone(peer.socket)) Drop(peer, "closed");
    // After the Drop above the state is kPeerListening, so this test lets the new connection
    // through; it stops one only while the old connection still lives.
    if (peer.state == kPeerConnected) {
      compat::LogLine("mesh: node %d is connected already; a second connection is closed", peer.node);
      compat::tcp::Close(socket);
      continue;
    }
    peer.socket = socket;
    peer.state = kPeerConnected;
    compat::LogLine("mesh: node %d accepted node %d on port %u", ownNode_, peer.node,
                    static_cast<unsigned>(peer.address.port));
  }
}

void CWin32EasySock::Drop(EasySockPeer& peer, const char* why) {
  compat::tcp::Close(peer.socket);
  // A record with a listener waits to be called again, and one without starts a new connect at the
  // next connecting poll. The listener itself stays open.
  peer.state = peer.listener != compat::tcp::kNoSocket ? kPeerListening : kPeerConnecting;
  compat::LogLine("mesh: the connection to node %d %s; waiting for it again", peer.node, why);
}

// The server's address is kept, so the next Poll starts a new connect by itself.
void CWin32EasySock::DropServer(const char* why) {
  compat::tcp::Close(clientSocket_);
  connectionState_ = kClientConnecting;
  compat::LogLine("mesh: the connection to the server %s; connecting again", why);
}

EasySockPeer* CWin32EasySock::FindPeer(int node) {
  // Casting const away is sound here, because this overload runs only on an object that is not
  // const.
  return const_cast<EasySockPeer*>(static_cast<const CWin32EasySock*>(this)->FindPeer(node));
}

const EasySockPeer* CWin32EasySock::FindPeer(int node) const {
  // The range test also keeps a search for -1 from matching a record that has no node yet.
  if (!easysock::NodeInRange(node)) return nullptr;
  for (int i = 0; i < peerCount_; ++i) {
    if (peers_[i].node == node) return &peers_[i];
  }
  return nullptr;
}

// -1 covers a refused buffer, a peer that is not connected, a full queue and a break. PeerState
// tells the last apart from a full queue, since after a break the peer is no longer
// kPeerConnected.
int CWin32EasySock::Send(int node, const void* data, int length) {
  if (!easysock::ValidBuffer(data, length, "send")) return -1;
  EasySockPeer* peer = FindPeer(node);
  if (peer == nullptr || peer->state != kPeerConnected) return -1;
  const easysock::Outcome outcome = easysock::SendOn(peer->socket, data, length);
  if (outcome.lost) Drop(*peer, "broke");
  return outcome.result;
}

// The answer is that of the last connected record, or -1 when no peer is connected; an earlier
// peer's failure shows only in its state.
int CWin32EasySock::SendAll(const void* data, int length) {
  if (!easysock::ValidBuffer(data, length, "send")) return -1;
  int result = -1;
  for (int i = 0; i < peerCount_; ++i) {
    if (peers_[i].state == kPeerConnected) result = Send(peers_[i].node, data, length);
  }
  return result;
}

// 0 for a lost connection comes once: the peer is dropped at the same time, so further calls
// answer -1 until the pair is connected again.
int CWin32EasySock::Receive(int node, void* buffer, int length) {
  if (!easysock::ValidBuffer(buffer, length, "receive")) return -1;
  EasySockPeer* peer = FindPeer(node);
  if (peer == nullptr || peer->state != kPeerConnected) return -1;
  const easysock::Outcome outcome = easysock::ReceiveOn(peer->socket, buffer, length);
  if (outcome.lost) Drop(*peer, outcome.result == 0 ? "closed" : "broke");
  return outcome.result;
}

// kPeerNone also answers for this node itself and for nodes without a record.
int CWin32EasySock::PeerState(int node) const {
  const EasySockPeer* peer = FindPeer(node);
  return peer != nullptr ? peer->state : kPeerNone;
}

std::string CWin32EasySock::AddressText(int node) const {
  if (ownNode_ >= 0 && node == ownNode_) return OwnAddressText();
  const EasySockPeer* peer = FindPeer(node);
  return peer != nullptr ? compat::tcp::AddressText(peer->address.address) : std::string();
}

int CWin32EasySock::SendToServer(const void* data, int length) {
  if (!easysock::ValidBuffer(data, length, "send")) return -1;
  // The state is tested rather than the socket, because during kClientConnecting the handle may
  // already hold a socket whose connect has not finished.
  if (connectionState_ != kClientConnected) return -1;
  const easysock::Outcome outcome = easysock::SendOn(clientSocket_, data, length);
  if (outcome.lost) DropServer("broke");
  return outcome.result;
}

int CWin32EasySock::ReceiveFromServer(void* buffer, int length) {
  if (!easysock::ValidBuffer(buffer, length, "receive")) return -1;
  if (connectionState_ != kClientConnected) return -1;
  const easysock::Outcome outcome = easysock::ReceiveOn(clientSocket_, buffer, length);
  if (outcome.lost) DropServer(outcome.result == 0 ? "closed" : "broke");
  return outcome.result;
}
