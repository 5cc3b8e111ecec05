// Sound effects: loading the container, the voice, and play, stop and volume.
#include "platform/sound/CDirectSound.h"

#include "compat/Log.h"
#include "platform/file/FileLoader.h"
#include "platform/sound/CWin32Sound.h"

namespace {

// Loads a whole sound effect into memory and plays it from there on its own voice. LoadRvw parses
// the file, creates the voice and prepares one buffer pointing into file_, which Play submits
// afresh each time. A failed load, or a buffer the voice refuses, leaves the effect without a
// voice, and Play then returns false.
constexpr size_t kMaxNameChars = 259;

}  // namespace

CDirectSound::~CDirectSound() { Close(); }

bool CDirectSound::Open(std::string_view path) {
  fileName_.assign(path.substr(0, kMaxNameChars));
  return LoadRvw(path);
}

bool CDirectSound::LoadRvw(std::string_view path) {
  CWin32Sound* sound = CWin32Sound::Current();
  if (sound == nullptr) {
    return false;
  }
  // An effect that is already loaded keeps its data; Close has to come first to load another file.
  if (!file_.empty()) {
    return true;
  }
  if (sound->Engine() == nullptr) {
    return false;
  }
  const std::string rvwPath = ReplaceExtension(path, "rvw");
  uint32_t size = 0;
  if (LoadFile(rvwPath, file_, size) == kLoadFailed) {
    file_.clear();
    return false;
  }
  const RvwMemorySource source(file_.data(), file_.size());
  if (!ParseRvw(source, kEffectWalk, rvwPath, &info_)) {
    Close();
    return false;
  }
  if (sound->Engine()->CreateSourceVoice(&voice_, info_.format, cDirectInit::kMaxFrequencyRatio, nullptr) !=
      compat::audio::kOk) {
    compat::LogLine("sound: \"%s\" has a format no voice plays (tag %u, %u channels, %u bits); it stays silent",
                    rvwPath.c_str(), info_.format.formatTag, info_.format.channels, info_.format.bitsPerSample);
    Close();
    return false;
  }
  playBuffer_ = {};
  playBuffer_.flags = compat::audio::kEndOfStream;
  playBuffer_.audioBytes = info_.dataLength;
  // Points into file_, which therefore must not change while the voice exists.
  playBuffer_.audioData = file_.data() + info_.dataOffset;
  return true;
}

bool CDirectSound::Play() {
  if (voice_ == nullptr) {
    return false;
  }
  if (overlap_ == 0) {
    voice_->Stop();
    voice_->ExitLoop();
  }
  // Flushing before the submit removes blocks still waiting, so repeated overlapping calls do not
  // pile up behind the one that sounds.
  voice_->FlushSourceBuffers();
  if (voice_->SubmitSourceBuffer(playBuffer_) != compat::audio::kOk) {
    compat::LogLine("sound: \"%s\" was refused by its voice and is closed", fileName_.c_str());
    Close();
    return false;
  }
  voice_->Start();
  return true;
}

bool CDirectSound::Stop() {
  if (voice_ == nullptr) {
    return false;
  }
  voice_->Stop();
  return true;
}

bool CDirectSound::SetLoop(bool loop) {
  loop_ = loop ? 1 : 0;
  return true;
}

bool CDirectSound::SetOverlap(bool overlap) {
  overlap_ = overlap ? 1 : 0;
  return true;
}

bool CDirectSound::SetLoopAndOverlap(bool loop, bool overlap) {
  SetLoop(loop);
  return SetOverlap(overlap);
}

void CDirectSound::SetVolume(int level) {
  if (voice_ != nullptr) {
    voice_->SetVolume(VolumeFromLevel(level));
  }
}

int CDirectSound::GetVolume() { return voice_ != nullptr ? LevelFromVolume(voice_->GetVolume()) : 0; }

bool CDirectSound::Close() {
  // The voice goes before the data its buffer points to. Emptying file_ also lets LoadRvw load
  // again.
  if (voice_ != nullptr) {
    voice_->DestroyVoice();
    voice_ = nullptr;
  }
  file_.clear();
  file_.shrink_to_fit();
  info_ = RvwInfo{};
  playBuffer_ = {};
  return true;
}

// The result of Open is dropped, so the caller gets an object either way and must delete it.
CSoundBuffer* CreateSoundEffect(std::string_view path) {
  auto* effect = new CDirectSound();
  effect->Open(path);
  return effect;
}
