// The sound system's start-up and shut-down.
#include "platform/sound/CWin32Sound.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "compat/win32/MessageBox.h"

namespace {

constexpr const char* kCaption = "cDirectInit::Init_SoundSystem()";
std::atomic<CWin32Sound*> g_current{nullptr};

void Warn(const char* text) {
  compat::win32::MessageBox(text, kCaption, compat::win32::MessageBoxKind::Warning);
}

}  // namespace

cDirectInit::~cDirectInit() {
  // The mastering voice is destroyed while its engine still exists, so the engine is reset second.
  // master_ is still null here if start-up never got as far as making the voice.
  if (master_ != nullptr) {
    master_->DestroyVoice();
  }
  engine_.reset();
}

int cDirectInit::Init_SoundSystem() {
  const compat::audio::Result result = compat::audio::CreateEngine(&engine_);
  if (result != compat::audio::kOk) {
    // The code alone tells a player nothing; the box says what it means for
    // the game, which goes on without sound.
    const char* meaning = result == compat::audio::kErrNoDevice ? "No sound device was found. " : "";
    char text[160];
    std::snprintf(text, sizeof text, "ErrorCode:0x%x\n%sThe game runs without sound.", static_cast<unsigned>(result),
                  meaning);
    Warn(text);
    return 0;
  }
  deviceCount_ = engine_->GetDeviceCount();
  // If this fails, engine_ stays set while ready_ stays 0, so Ready() rather than a non-null
  // Engine() tells that start-up succeeded.
  if (engine_->CreateMasteringVoice(&master_) != compat::audio::kOk) {
    Warn("マスターボイスの作成に失敗");
    return 0;
  }
  // The error_code overload reports failure without throwing.
  std::error_code error;
  folder_ = std::filesystem::current_path(error).string();
  ready_ = 1;
  return 1;
}

CWin32Sound::CWin32Sound() { g_current.store(this); }

CWin32Sound::~CWin32Sound() {
  CWin32Sound* self = this;
  // Cleared only while this object is still the registered one; a newer CWin32Sound that has
  // replaced it stays current.
  g_current.compare_exchange_strong(self, nullptr);
}

CWin32Sound* CWin32Sound::Current() { return g_current.load(); }
