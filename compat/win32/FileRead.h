// Overlapped file reads: started now, completed by a worker thread, polled once a frame.
#pragma once

#include <cstdint>
#include <memory>

#include "compat/win32/File.h"

namespace compat {

// Unbuffered reads move whole sectors: buffers and read lengths are rounded up to this.
inline constexpr uint32_t kReadUnit = 2048;
// size rounded up to a whole number of read units (5,000 -> 6,144; 4,096 stays).
constexpr uint64_t RoundUpToReadUnit(uint64_t size) { return (size + kReadUnit - 1) / kReadUnit * kReadUnit; }

enum class ReadStatus {
  Idle,      // nothing started since the record was reset
  Pending,   // started, not finished
  Complete,  // finished: the bytes are in the buffer, Transferred() counts them
  Failed,    // could not start or the read failed (logged)
};

// How overlapped reads run, for the whole process.
enum class OverlappedMode {
  Worker,       // a worker thread reads; polls report Pending until it is done (the default)
  Synchronous,  // reads finish inside Start, which reports Complete at once
  Held,         // reads stay Pending until CompleteHeldReads (or a Wait on that read)
};
void SetOverlappedMode(OverlappedMode mode);
OverlappedMode GetOverlappedMode();
// Held mode: performs every held read now, on the calling thread; returns how many.
int CompleteHeldReads();

// One overlapped read record: what the game keeps between starting a read and
// its completion. The worker never writes the caller's buffer: it reads into
// a staging copy that Poll or Wait hand over on the caller's thread, so a
// record or buffer dropped while its read runs is never written afterwards.
class OverlappedRead {
 public:
  OverlappedRead();
  ~OverlappedRead();
  OverlappedRead(const OverlappedRead&) = delete;
  OverlappedRead& operator=(const OverlappedRead&) = delete;

  // Zeroes the record: an outstanding read is dropped, status Idle, nothing transferred.
  void Reset();

  // Starts one read of length bytes at offset into buffer (which must stay
  // valid until the read is polled complete or the record is reset).
  // Returns Complete when it finished at once, Pending, or Failed (logged).
  ReadStatus Start(const File& file, uint64_t offset, void* buffer, uint32_t length);

  // The result without waiting. On completion the bytes are delivered into
  // the buffer and Transferred() holds their count, short at the end of the
  // file. Like a manual-reset event the answer stays Complete until the
  // record is reset or a new read starts.
  ReadStatus Poll();
  // Blocks until the read is finished (a held read is performed at once).
  ReadStatus Wait();

  ReadStatus Status() const { return status_; }
  uint32_t Transferred() const { return transferred_; }

  struct Job;

 private:
  void Deliver();

  std::shared_ptr<Job> job_;
  std::shared_ptr<Job> spare_;  // the last finished job, kept for the next read
  void* buffer_ = nullptr;
  ReadStatus status_ = ReadStatus::Idle;
  uint32_t transferred_ = 0;
};

}  // namespace compat
