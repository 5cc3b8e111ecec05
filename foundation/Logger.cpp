// The log sinks. Wide text is converted to UTF-8 in small stack chunks, so no line touches the heap.
#include "foundation/Logger.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace ruk {
namespace {

using ChunkSink = void (*)(void* context, const char* bytes, size_t length);

// Converts UTF-16 to UTF-8, handing out chunks; an unpaired surrogate becomes U+FFFD.
void ForEachUtf8Chunk(const char16_t* text, ChunkSink sink, void* context) {
  // Holds whole characters only, because put sends the chunk on before a character that would not
  // fit; a sink never gets half a UTF-8 sequence.
  char chunk[256];
  size_t used = 0;
  auto put = [&](uint32_t code) {
    char bytes[4];
    size_t n;
    if (code < 0x80) {
      bytes[0] = static_cast<char>(code);
      n = 1;
    } else if (code < 0x800) {
      bytes[0] = static_cast<char>(0xC0 | (code >> 6));
      bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
      n = 2;
    } else if (code < 0x10000) {
      // For example U+20AC gives 0xE2, 0x82, 0xAC.
      bytes[0] = static_cast<char>(0xE0 | (code >> 12));
      bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
      n = 3;
    } else {
      bytes[0] = static_cast<char>(0xF0 | (code >> 18));
      bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
      n = 4;
    }
    // With 254 bytes used, a three-byte character would reach 257, so the 254 go out first and the
    // character starts the next chunk.
    if (used + n > sizeof chunk) {
      sink(context, chunk, used);
      used = 0;
    }
    std::memcpy(chunk + used, bytes, n);
    used += n;
  };
  for (const char16_t* p = text; *p != 0; ++p) {
    uint32_t unit = *p;
    // The unit at p is not zero, so p[1] is at worst the terminator, which fails the low-surrogate
    // test.
    if (unit >= 0xD800 && unit <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step past the low
      // half keeps it from being converted again as unpaired.
      put(0x10000 + ((unit - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00));
      ++p;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      put(0xFFFD);
    } else {
      put(unit);
    }
  }
  if (used > 0) sink(context, chunk, used);
}

void ToStream(void* stream, const char* bytes, size_t length) {
  std::fwrite(bytes, 1, length, static_cast<FILE*>(stream));
}

// Sink errors are ignored: logging never fails towards its caller.
void ToDescriptor(void* fd, const char* bytes, size_t length) {
  const int descriptor = *static_cast<int*>(fd);
  // write may accept only part of the bytes, so the loop moves on by what was taken; a signal
  // interruption retries, and any other error or a zero result drops the rest.
  while (length > 0) {
    ssize_t written = ::write(descriptor, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

}  // namespace

void Logger::Write(const char*) {}
void Logger::WriteW(const char16_t*) {}

void LoggerVS::Write(const char* text) {
  if (text) std::fputs(text, stderr);
}

void LoggerVS::WriteW(const char16_t* text) {
  if (text) ForEachUtf8Chunk(text, ToStream, stderr);
}

void LoggerStdOut::Write(const char* text) {
  if (!text) return;
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void LoggerStdOut::WriteW(const char16_t* text) {
  if (!text) return;
  ForEachUtf8Chunk(text, ToStream, stdout);
  std::fflush(stdout);
}

LoggerConsoleWin::~LoggerConsoleWin() {
  // A negative descriptor means no console: nothing is written or closed.
  if (release_ && fd_ >= 0) ::close(fd_);
}

void LoggerConsoleWin::Write(const char* text) {
  if (text && fd_ >= 0) ToDescriptor(&fd_, text, std::strlen(text));
}

void LoggerConsoleWin::WriteW(const char16_t* text) {
  // The address of fd_ travels as the context, and ToDescriptor reads the descriptor back from it
  // for each chunk.
  if (text && fd_ >= 0) ForEachUtf8Chunk(text, ToDescriptor, &fd_);
}

}  // namespace ruk
