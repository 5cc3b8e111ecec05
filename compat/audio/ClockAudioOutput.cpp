// The engine's output without a device: a thread that mixes as far as the process clock (real or virtual) has run.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "compat/audio/MixingEngine.h"

namespace compat::audio {
namespace {

class ClockAudioOutput final : public AudioOutput {
 public:
  ~ClockAudioOutput() override {
    {
      std::lock_guard lock(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  Result Open(MixingEngine& engine) override {
    thread_ = std::thread([this, &engine] { Run(engine); });
    return kOk;
  }

  uint32_t DeviceCount() const override { return 1; }

 private:
  void Run(MixingEngine& engine) {
    std::unique_lock lock(lock_);
    while (!stopping_) {
      lock.unlock();
      engine.RenderToClock();
      lock.lock();
      // Real time between looks at the clock: a virtual clock moves in whole
      // frames, so a short wait keeps the callbacks close behind it.
      wake_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stopping_; });
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeClockOutput() { return std::make_unique<ClockAudioOutput>(); }

}  // namespace compat::audio
