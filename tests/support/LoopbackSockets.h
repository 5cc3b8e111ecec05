// Bounded waits on the TCP stand-in's sockets for tests: connect, accept and receive within a number of short rounds.
#pragma once

#include <array>
#include <span>

#include "compat/socket/TcpSocket.h"

namespace hgtest {

// Each round waits at most this long.
inline constexpr int kSocketRoundMs = 5;

// Waits up to one round for something to read on `socket`.
inline void WaitToRead(compat::tcp::Handle socket) {
  std::array<compat::tcp::Handle, 1> handles{socket};
  std::array<bool, 1> ready{};
  compat::tcp::WaitReadable(handles, ready, kSocketRoundMs);
}

// A connection from `local` to `remote`, finished within `rounds`; kNoSocket
// when it failed or did not finish.
inline compat::tcp::Handle ConnectWithin(const compat::tcp::Endpoint& local, const compat::tcp::Endpoint& remote,
                                         int rounds) {
  auto progress = compat::tcp::Progress::kFailed;
  compat::tcp::Handle socket = compat::tcp::Connect(local, remote, progress);
  for (int round = 0; round < rounds && progress == compat::tcp::Progress::kPending; ++round) {
    progress = compat::tcp::CheckConnect(socket, kSocketRoundMs);
  }
  if (progress != compat::tcp::Progress::kDone) compat::tcp::Close(socket);
  return socket;
}

// The next connection waiting on `listener` within `rounds`; kNoSocket when none came.
inline compat::tcp::Handle AcceptWithin(compat::tcp::Handle listener, compat::tcp::Endpoint& from, int rounds) {
  compat::tcp::Handle socket = compat::tcp::kNoSocket;
  for (int round = 0; round < rounds && socket == compat::tcp::kNoSocket; ++round) {
    WaitToRead(listener);
    socket = compat::tcp::Accept(listener, from);
  }
  return socket;
}

// The first receive on `socket` within `rounds` that is not "nothing waits".
inline compat::tcp::IoResult ReceiveWithin(compat::tcp::Handle socket, std::span<unsigned char> buffer, int rounds) {
  compat::tcp::IoResult result{compat::tcp::IoStatus::kWouldBlock, 0};
  for (int round = 0; round < rounds && result.status == compat::tcp::IoStatus::kWouldBlock; ++round) {
    WaitToRead(socket);
    result = compat::tcp::Receive(socket, buffer);
  }
  return result;
}

}  // namespace hgtest
