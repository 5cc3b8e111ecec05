// Making engines: the backend's choice of output, the tests' override and the injected faults.
#include "compat/audio/AudioEngine.h"

#include <mutex>

#include "compat/Backend.h"
#include "compat/audio/MixingEngine.h"

namespace compat::audio {
namespace {

std::mutex g_settingsLock;
std::optional<EngineConfig> g_override;
EngineFaults g_faults;

}  // namespace

void OverrideEngineConfig(std::optional<EngineConfig> config) {
  std::lock_guard lock(g_settingsLock);
  g_override = config;
}

void SetEngineFaults(const EngineFaults& faults) {
  std::lock_guard lock(g_settingsLock);
  g_faults = faults;
}

EngineFaults GetEngineFaults() {
  std::lock_guard lock(g_settingsLock);
  return g_faults;
}

Result CreateEngine(std::unique_ptr<Engine>* engine) {
  EngineConfig config;
  {
    std::lock_guard lock(g_settingsLock);
    if (g_override) {
      config = *g_override;
    } else {
      config.mode = compat::IsHeadless() ? OutputMode::Clock : OutputMode::Device;
    }
  }
  return CreateEngine(engine, config);
}

Result CreateEngine(std::unique_ptr<Engine>* engine, const EngineConfig& config) {
  engine->reset();
  if (GetEngineFaults().failEngine) {
    return kErrFail;
  }
  auto made = std::make_unique<MixingEngine>(config);
  const Result result = made->Start();
  if (result != kOk) {
    return result;
  }
  *engine = std::move(made);
  return kOk;
}

}  // namespace compat::audio
