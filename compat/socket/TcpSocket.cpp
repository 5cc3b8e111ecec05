// TCP over IPv4 on POSIX sockets: every socket non-blocking, sends without SIGPIPE, waits bounded by the caller.
#include "compat/socket/TcpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "compat/Log.h"

namespace compat::tcp {
namespace tcpsocket {

// Handles one wait looks at; the mesh watches far fewer.
constexpr size_t kMaxWaitHandles = 64;
// The longest wait a caller may ask for, so a frame never stalls for long.
constexpr int kMaxWaitMs = 1000;

// An Endpoint holds address and port in host byte order; the swap to network order happens here
// and in FromSockaddr.
sockaddr_in ToSockaddr(const Endpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address);
  return address;
}

Endpoint FromSockaddr(const sockaddr_in& address) {
  return Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// A negative wait would make poll block without end, so it becomes 0; 5000 becomes 1000.
int ClampWait(int waitMs) { return std::clamp(waitMs, 0, kMaxWaitMs); }

// A fresh non-blocking IPv4 stream socket bound to `local`; -1 with a log line.
int OpenBound(const Endpoint& local, bool reuseAddress, const char* what) {
  // Setting the flags at creation leaves no moment in which the socket could block or be inherited
  // by a new program.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    compat::LogLine("tcp: no socket for %s: %s", what, std::strerror(errno));
    return -1;
  }
  // Lets a restarted listener take its port again while old connections still linger in TIME_WAIT.
  if (reuseAddress) {
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  }
  // An endpoint of all zeros skips the bind, and the system picks address and port when
  // connecting.
  if (local.address != 0 || local.port != 0) {
    const sockaddr_in address = ToSockaddr(local);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      compat::LogLine("tcp: %s cannot bind %s:%u: %s", what, AddressText(local.address).c_str(),
                      static_cast<unsigned>(local.port), std::strerror(errno));
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

}  // namespace tcpsocket

bool ParseAddress(std::string_view text, uint32_t& out) {
  // The longest dotted quad is 15 characters; anything longer is not one.
  char copy[16];
  // Leaves room for the zero that inet_pton needs, which a string_view does not promise.
  if (text.empty() || text.size() >= sizeof copy) return false;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  in_addr parsed{};
  if (::inet_pton(AF_INET, copy, &parsed) != 1) return false;
  out = ntohl(parsed.s_addr);
  return true;
}

std::string AddressText(uint32_t address) {
  char text[INET_ADDRSTRLEN] = {};
  const in_addr raw{htonl(address)};
  ::inet_ntop(AF_INET, &raw, text, sizeof text);
  return text;
}

Handle Listen(const Endpoint& local, int backlog) {
  const int fd = tcpsocket::OpenBound(local, true, "a listener");
  if (fd < 0) return kNoSocket;
  if (::listen(fd, std::max(backlog, 1)) != 0) {
    compat::LogLine("tcp: cannot listen on %s:%u: %s", AddressText(local.address).c_str(),
                    static_cast<unsigned>(local.port), std::strerror(errno));
    ::close(fd);
    return kNoSocket;
  }
  return fd;
}

// Tells which port the system chose after a bind to port 0; 0 means failure.
uint16_t LocalPort(Handle handle) {
  if (handle < 0) return 0;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

// kDone and kPending come with a socket the caller must close; a pending one is followed up with
// CheckConnect.
Handle Connect(const Endpoint& local, const Endpoint& remote, Progress& progress) {
  progress = Progress::kFailed;
  int fd = tcpsocket::OpenBound(local, false, "a connect");
  if (fd < 0) return kNoSocket;
  const sockaddr_in address = tcpsocket::ToSockaddr(remote);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    progress = Progress::kDone;
    return fd;
  }
  // A connect interrupted by a signal still goes on in the background, so EINTR is pending too.
  if (errno == EINPROGRESS || errno == EINTR) {
    progress = Progress::kPending;
    return fd;
  }
  // Refused (nobody listens yet) is the usual answer while a mesh comes up:
  // the caller tries again, so no line for it. Another failure is said once
  // until it changes, as the caller keeps trying every few frames.
  static thread_local struct {
    uint32_t address = 0;
    uint16_t port = 0;
    int error = 0;
  } lastFailure;
  // Saved at once, because the calls below may overwrite errno.
  const int error = errno;
  if (error != ECONNREFUSED &&
      (lastFailure.address != remote.address || lastFailure.port != remote.port || lastFailure.error != error)) {
    lastFailure = {remote.address, remote.port, error};
    compat::LogLine("tcp: cannot connect to %s:%u: %s", AddressText(remote.address).c_str(),
                    static_cast<unsigned>(remote.port), std::strerror(error));
  }
  Close(fd);
  return kNoSocket;
}

// A connect that finished, well or badly, makes the socket writable, so poll only says that there
// is an answer and SO_ERROR says which.
Progress CheckConnect(Handle handle, int waitMs) {
  if (handle < 0) return Progress::kFailed;
  pollfd entry{handle, POLLOUT, 0};
  const int ready = ::poll(&entry, 1, tcpsocket::ClampWait(waitMs));
  if (ready == 0 || (ready < 0 && errno == EINTR)) return Progress::kPending;
  if (ready < 0) return Progress::kFailed;
  // Reading SO_ERROR also clears it, so the caller must act on the first kFailed: asking again
  // could find no error.
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    return Progress::kFailed;
  }
  return Progress::kDone;
}

Handle Accept(Handle listener, Endpoint& from) {
  if (listener < 0) return kNoSocket;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // An accepted socket does not inherit the listener's non-blocking mode on Linux, so the flags
  // are given again.
  const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&address), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
  // Nobody waiting and a real error look the same to the caller; from stays untouched in both.
  if (fd < 0) return kNoSocket;
  from = tcpsocket::FromSockaddr(address);
  return fd;
}

// The marks match the handles by position. The result is poll's count, 0 on a timeout or a signal,
// and -1 on failure.
int WaitReadable(std::span<const Handle> handles, std::span<bool> ready, int waitMs) {
  if (handles.size() != ready.size() || handles.size() > tcpsocket::kMaxWaitHandles) {
    compat::LogLine("tcp: a wait over %zu sockets with %zu marks; refused", handles.size(), ready.size());
    return -1;
  }
  std::array<pollfd, tcpsocket::kMaxWaitHandles> entries{};
  for (size_t i = 0; i < handles.size(); ++i) {
    // poll skips entries with a negative descriptor, so kNoSocket is never ready.
    entries[i] = pollfd{handles[i], POLLIN, 0};
  }
  // Cleared before the poll, so an interrupted or failed wait leaves no old marks.
  std::fill(ready.begin(), ready.end(), false);
  const int count = ::poll(entries.data(), handles.size(), tcpsocket::ClampWait(waitMs));
  if (count < 0) {
    if (errno == EINTR) return 0;
    compat::LogLine("tcp: the wait failed: %s", std::strerror(errno));
    return -1;
  }
  for (size_t i = 0; i < handles.size(); ++i) {
    // Errors and hang-ups count as readable so that the caller goes on to Receive and learns of
    // them there.
    ready[i] = (entries[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
  }
  return count;
}

IoResult Send(Handle handle, std::span<const unsigned char> bytes) {
  if (handle < 0) return {IoStatus::kFailed, 0};
  if (bytes.empty()) return {IoStatus::kDone, 0};
  const ssize_t sent = ::send(handle, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  // The system may take only part: of 1000 bytes it may accept 600, and the caller must send the
  // other 400 again.
  if (sent >= 0) return {IoStatus::kDone, static_cast<size_t>(sent)};
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {IoStatus::kWouldBlock, 0};
  return {IoStatus::kFailed, 0};
}

IoResult Receive(Handle handle, std::span<unsigned char> buffer) {
  if (handle < 0) return {IoStatus::kFailed, 0};
  // Without this, recv into an empty buffer would return 0 and look like a closed connection.
  if (buffer.empty()) return {IoStatus::kDone, 0};
  const ssize_t got = ::recv(handle, buffer.data(), buffer.size(), 0);
  if (got > 0) return {IoStatus::kDone, static_cast<size_t>(got)};
  // The peer has finished sending and everything it sent has been read.
  if (got == 0) return {IoStatus::kClosed, 0};
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {IoStatus::kWouldBlock, 0};
  return {IoStatus::kFailed, 0};
}

// Resetting the caller's handle makes a second Close harmless, even if the system has given the
// number to another socket.
void Close(Handle& handle) {
  if (handle >= 0) ::close(handle);
  handle = kNoSocket;
}

bool PeerGone(Handle handle) {
  if (handle < 0) return true;
  unsigned char byte = 0;
  // Peeking leaves the byte for the next Receive. Unread data counts as still there, so a peer
  // that sent and then closed is reported gone only after its data is read.
  const ssize_t got = ::recv(handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got > 0) return false;
  if (got == 0) return true;
  return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

}  // namespace compat::tcp
