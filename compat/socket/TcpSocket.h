// TCP over IPv4 for the developer tools' socket mesh: non-blocking stream sockets behind plain handles, so callers never see the system's socket types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace compat::tcp {

// A socket; kNoSocket when there is none.
using Handle = int;
inline constexpr Handle kNoSocket = -1;

// 127.0.0.1 in host byte order.
inline constexpr uint32_t kLoopback = 0x7F000001u;

// An IPv4 address and port, both in host byte order.
struct Endpoint {
  uint32_t address = 0;
  uint16_t port = 0;

  bool operator==(const Endpoint&) const = default;
};

// Reads a dotted-quad address ("192.168.0.5"); false with `out` untouched for
// anything else (names, short forms, trailing text).
bool ParseAddress(std::string_view text, uint32_t& out);
// The dotted-quad text of an address.
std::string AddressText(uint32_t address);

// A listening socket bound to `local` (port 0: the system picks one), made
// non-blocking; kNoSocket with a log line when it cannot be opened.
Handle Listen(const Endpoint& local, int backlog);
// The port a socket is bound to; 0 for none.
uint16_t LocalPort(Handle handle);

enum class Progress { kDone, kPending, kFailed };

// Starts connecting a non-blocking socket bound to `local` (port 0: any) to
// `remote`. `progress` says how far it got; the handle is kNoSocket when it
// failed, else the caller's to finish with CheckConnect and to close.
Handle Connect(const Endpoint& local, const Endpoint& remote, Progress& progress);
// Whether a pending connect has finished, waiting at most `waitMs`.
Progress CheckConnect(Handle handle, int waitMs);

// Takes one waiting connection off a listener as a non-blocking socket, with
// the connecting side's address in `from`; kNoSocket when none waits.
Handle Accept(Handle listener, Endpoint& from);

// Marks in `ready` which handles have something to read (or a waiting
// connection, or a closed peer), waiting at most `waitMs` for the first.
// `ready` must be as long as `handles`. Answers how many are ready, or -1
// (with a log line) when the wait fails or the spans do not match.
int WaitReadable(std::span<const Handle> handles, std::span<bool> ready, int waitMs);

enum class IoStatus {
  kDone,        // `bytes` moved (never more than asked)
  kWouldBlock,  // nothing can move now; the connection stays
  kClosed,      // the peer closed its side (receive only)
  kFailed,      // the connection is broken
};

struct IoResult {
  IoStatus status = IoStatus::kFailed;
  size_t bytes = 0;
};

// Sends what the socket takes now of `bytes`; a peer that went away answers
// kFailed and never raises a signal.
IoResult Send(Handle handle, std::span<const unsigned char> bytes);
// Receives at most `buffer.size()` bytes.
IoResult Receive(Handle handle, std::span<unsigned char> buffer);

// Closes the socket and sets the handle to kNoSocket; no-op for kNoSocket.
void Close(Handle& handle);
// Whether the other end has closed or broken a connection, without taking
// any byte that waits on it.
bool PeerGone(Handle handle);

}  // namespace compat::tcp
