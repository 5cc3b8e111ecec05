// CWin32EasySock: a full TCP mesh of up to ten numbered nodes (one connection per pair) with a client mode, for local play without Steam.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "compat/socket/TcpSocket.h"

// One peer of the mesh as this node sees it.
struct EasySockPeer {
  int32_t node = -1;   // -1: the record is free
  int32_t state = 0;   // CWin32EasySock::PeerState
  compat::tcp::Handle socket = compat::tcp::kNoSocket;  // the pair's connection, or a connect under way
  // The lower node of a pair keeps its listening socket while the mesh runs,
  // so a stranger or a second connection to the pair is taken and closed.
  compat::tcp::Handle listener = compat::tcp::kNoSocket;
  compat::tcp::Endpoint address;  // the peer's address and the pair's port
};

class CWin32EasySock {
 public:
  // Node numbers run 0-9: the pair ports base + 10 x high + low would
  // collide beyond and reach the client port at base + 100.
  static constexpr int kNodeLimit = 10;
  static constexpr int kMaxPeers = kNodeLimit - 1;
  static constexpr uint16_t kDefaultBasePort = 8000;
  static constexpr uint16_t kClientPortOffset = 100;
  // Connections one listener hands over per accepting phase.
  static constexpr int kAcceptsPerListener = 4;

  enum PeerState : int32_t { kPeerNone = 0, kPeerListening = 1, kPeerConnecting = 2, kPeerConnected = 3 };
  enum ConnectionState : int32_t {
    kIdle = 0,
    kMeshUp = 1,            // the peers' listeners and connects are under way
    kClientConnecting = 2,  // client mode: connecting to the server
    kClientConnected = 3,
  };

  CWin32EasySock() = default;
  virtual ~CWin32EasySock();
  CWin32EasySock(const CWin32EasySock&) = delete;
  CWin32EasySock& operator=(const CWin32EasySock&) = delete;

  // pair[0] gets the lower of the two nodes (the one that listens), pair[1] the higher.
  virtual void FillPairIndex(int nodeA, int nodeB, int pair[2]) const;
  virtual void CloseClient();
  // Opens the listeners of every peer this node is the lower of and readies
  // the connects of the others; every record must have been set up. False
  // (everything closed again, with a log line) when one cannot be opened.
  virtual bool SetupMesh();
  // Record `index` becomes node `node` at the dotted-quad `address`.
  virtual bool SetupPeer(int index, int node, const char* address);
  virtual void PollConnecting();
  // Starts over as node `ownNode` with `peerCount` free records. Refused
  // without the developer tools setting, for a node outside 0-9, a count
  // outside 1-9, or a bad HOURGLASS_MESH_BIND.
  virtual bool Setup(int ownNode, int peerCount);
  // Connects to `serverAddress` at base + 100; refused while the mesh runs.
  virtual bool StartClient(const char* serverAddress);
  // Once a frame: accepting and connecting in turn; client mode only connects.
  virtual void Poll();
  virtual void PollAccepting();
  virtual int IsAvailable() const { return 1; }
  // Sends go out when asked; nothing waits here.
  virtual void Flush() {}
  // Bytes sent to a connected peer (possibly fewer than asked), -1 otherwise.
  virtual int Send(int node, const void* data, int length);
  // Sends to every connected peer; answers the last send's result (-1 with none).
  virtual int SendAll(const void* data, int length);
  // Bytes read into `buffer` (never more than `length`), 0 when the peer
  // closed, -1 when nothing waits or the peer is not connected.
  virtual int Receive(int node, void* buffer, int length);
  // Failures are not kept.
  virtual int LastError() const { return -1; }
  virtual int PeerCount() const { return peerCount_; }
  // The state of the peer numbered `node`; kPeerNone for a node not in the mesh.
  virtual int PeerState(int node) const;
  // The dotted-quad address of a peer or of this node; empty for others.
  virtual std::string AddressText(int node) const;
  virtual int OwnNode() const { return ownNode_; }
  virtual std::string OwnAddressText() const { return compat::tcp::AddressText(bindAddress_); }

  // The port pairs count from; refused beyond 65435, where the client port
  // would not fit. Takes effect at the next set-up.
  bool SetBasePort(uint16_t base);
  uint16_t BasePort() const { return basePort_; }
  // base + 10 x high + low; 0 for a node outside 0-9.
  uint16_t PairPort(int nodeA, int nodeB) const;
  int ConnectionState() const { return connectionState_; }
  // Client mode's connection to the server, as Send and Receive.
  int SendToServer(const void* data, int length);
  int ReceiveFromServer(void* buffer, int length);

 private:
  EasySockPeer* FindPeer(int node);
  const EasySockPeer* FindPeer(int node) const;
  bool Refused(const char* what) const;
  bool ReadBindAddress();
  void CloseAll();
  void TryConnect(EasySockPeer& peer);
  void TakeConnections(EasySockPeer& peer);
  // The connection to the peer broke or closed: close it and wait for the pair again.
  void Drop(EasySockPeer& peer, const char* why);
  void DropServer(const char* why);

  int32_t ownNode_ = -1;
  int32_t peerCount_ = 0;
  std::array<EasySockPeer, kMaxPeers> peers_{};
  compat::tcp::Handle clientSocket_ = compat::tcp::kNoSocket;
  compat::tcp::Endpoint serverAddress_;
  int32_t connectionState_ = kIdle;
  uint32_t pollCounter_ = 0;
  uint16_t basePort_ = kDefaultBasePort;
  uint32_t bindAddress_ = compat::tcp::kLoopback;
};
