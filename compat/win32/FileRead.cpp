// Overlapped reads over one worker thread with a queue.
#include "compat/win32/FileRead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "compat/Log.h"

namespace compat {

struct OverlappedRead::Job {
  File file;  // keeps the file open while the read is in flight
  uint64_t offset = 0;
  uint32_t length = 0;
  std::vector<uint8_t> staging;
  // Guarded by the worker's lock.
  bool dropped = false;
  bool finished = false;
  int64_t result = 0;
};

namespace {

using JobPtr = std::shared_ptr<OverlappedRead::Job>;

std::atomic<OverlappedMode> g_mode{OverlappedMode::Worker};

// Never destroyed: records living in static storage may still drop their
// reads while the process exits.
struct Worker {
  std::mutex lock;
  std::condition_variable work;
  std::condition_variable done;
  // Vectors, not deques: a deque frees and takes a block every few dozen
  // reads, and a streamed song reads every few frames.
  std::vector<JobPtr> queue;
  std::vector<JobPtr> held;
  bool started = false;

  static Worker& Get() {
    static Worker* worker = new Worker;
    return *worker;
  }

  // Reads one job into its staging copy, outside the lock.
  void Perform(const JobPtr& job) {
    job->staging.resize(job->length);
    int64_t got = job->file.ReadAt(job->offset, job->staging.data(), job->length);
    std::lock_guard guard(lock);
    job->result = got;
    job->finished = true;
    job->file.Close();
    done.notify_all();
  }

  void Run() {
    for (;;) {
      JobPtr job;
      {
        std::unique_lock guard(lock);
        work.wait(guard, [this] { return !queue.empty(); });
        job = std::move(queue.front());
        queue.erase(queue.begin());
        if (job->dropped) {
          continue;
        }
      }
      Perform(job);
    }
  }

  void Submit(JobPtr job) {
    std::lock_guard guard(lock);
    if (!started) {
      started = true;
      std::thread([this] { Run(); }).detach();
    }
    queue.push_back(std::move(job));
    work.notify_one();
  }

  // Takes a job out of the held list; true when it was there.
  bool TakeHeld(const JobPtr& job) {
    auto it = std::find(held.begin(), held.end(), job);
    if (it == held.end()) {
      return false;
    }
    held.erase(it);
    return true;
  }
};

}  // namespace

void SetOverlappedMode(OverlappedMode mode) { g_mode.store(mode); }
OverlappedMode GetOverlappedMode() { return g_mode.load(); }

int CompleteHeldReads() {
  Worker& worker = Worker::Get();
  std::vector<JobPtr> jobs;
  {
    std::lock_guard guard(worker.lock);
    jobs.swap(worker.held);
  }
  for (const JobPtr& job : jobs) {
    worker.Perform(job);
  }
  return static_cast<int>(jobs.size());
}

OverlappedRead::OverlappedRead() = default;

OverlappedRead::~OverlappedRead() { Reset(); }

void OverlappedRead::Reset() {
  if (job_) {
    Worker& worker = Worker::Get();
    std::lock_guard guard(worker.lock);
    job_->dropped = true;
    worker.TakeHeld(job_);
  }
  job_.reset();
  buffer_ = nullptr;
  status_ = ReadStatus::Idle;
  transferred_ = 0;
}

ReadStatus OverlappedRead::Start(const File& file, uint64_t offset, void* buffer, uint32_t length) {
  Reset();
  if (!file) {
    LogLine("file: overlapped read without an open file");
    status_ = ReadStatus::Failed;
    return status_;
  }
  OverlappedMode mode = g_mode.load();
  if (mode == OverlappedMode::Synchronous) {
    int64_t got = file.ReadAt(offset, buffer, length);
    status_ = got < 0 ? ReadStatus::Failed : ReadStatus::Complete;
    transferred_ = got < 0 ? 0 : static_cast<uint32_t>(got);
    return status_;
  }
  // A finished job is taken again with its staging copy: streaming reads
  // come every few frames and need no fresh allocation each time.
  if (spare_) {
    job_ = std::move(spare_);
    job_->dropped = false;
    job_->finished = false;
    job_->result = 0;
  } else {
    job_ = std::make_shared<Job>();
  }
  job_->file = file;
  job_->offset = offset;
  job_->length = length;
  buffer_ = buffer;
  status_ = ReadStatus::Pending;
  Worker& worker = Worker::Get();
  if (mode == OverlappedMode::Held) {
    std::lock_guard guard(worker.lock);
    worker.held.push_back(job_);
  } else {
    worker.Submit(job_);
  }
  return status_;
}

void OverlappedRead::Deliver() {
  // Called with the job finished; only this thread touches the staging copy now.
  if (job_->result < 0) {
    status_ = ReadStatus::Failed;
  } else {
    transferred_ = static_cast<uint32_t>(job_->result);
    if (transferred_ > 0) {
      std::memcpy(buffer_, job_->staging.data(), transferred_);
    }
    status_ = ReadStatus::Complete;
  }
  // The worker is done with it (finished is set), so it can serve the next read.
  spare_ = std::move(job_);
}

ReadStatus OverlappedRead::Poll() {
  if (status_ != ReadStatus::Pending) {
    return status_;
  }
  bool finished;
  {
    std::lock_guard guard(Worker::Get().lock);
    finished = job_->finished;
  }
  if (finished) {
    Deliver();
  }
  return status_;
}

ReadStatus OverlappedRead::Wait() {
  if (status_ != ReadStatus::Pending) {
    return status_;
  }
  Worker& worker = Worker::Get();
  bool held;
  {
    std::lock_guard guard(worker.lock);
    held = worker.TakeHeld(job_);
  }
  if (held) {
    worker.Perform(job_);
  } else {
    std::unique_lock guard(worker.lock);
    worker.done.wait(guard, [this] { return job_->finished; });
  }
  Deliver();
  return status_;
}

}  // namespace compat
