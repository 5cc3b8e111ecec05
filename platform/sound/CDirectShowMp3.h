// CDirectShowMp3: the music streamer; reads an "rvw" file's sound in blocks of about 64 KB, keeps up to three on its voice, and loops for ever at its loop points.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/audio/AudioEngine.h"
#include "compat/win32/File.h"
#include "compat/win32/FileRead.h"
#include "compat/win32/Mutex.h"
#include "foundation/Core.h"
#include "platform/sound/CSoundBuffer.h"
#include "platform/sound/CStreamCallBack.h"
#include "platform/sound/MusicList.h"
#include "platform/sound/RvwParser.h"

class CDirectShowMp3 final : public CSoundBuffer, public ruk::Core {
 public:
  static constexpr uint32_t kBlockBytes = 65536;
  static constexpr uint32_t kReadBytes = 0x12000;  // a block read from a 512-byte boundary
  static constexpr uint32_t kReadAlign = 512;
  static constexpr int kRingSize = 3;

  // Stream states.
  enum State : int { kIdle = 0, kWaitForRoom = 1, kStartRead = 2, kReading = 3, kReadDone = 4 };

  CDirectShowMp3();
  ~CDirectShowMp3() override;
  CDirectShowMp3(const CDirectShowMp3&) = delete;
  CDirectShowMp3& operator=(const CDirectShowMp3&) = delete;

  // Opens the music file; false (and silence) when it cannot be played.
  bool Open(std::string_view path) override;
  bool Close() override;
  // Starts streaming with the next update.
  bool Play() override;
  bool Stop() override;
  void SetVolume(int level) override;
  int GetVolume() override;

  // The main thread's once-a-frame refill.
  void StreamUpdate();
  // The voice callback's two steps, on the engine's thread.
  void CallBackCall();
  void CallBackCallEnd();

  void ObjectRelease();

  // The largest multiple of the block align not above 65,536 (0 for align 0).
  static uint32_t BlockSize(uint32_t blockAlign) { return blockAlign == 0 ? 0 : blockAlign * (kBlockBytes / blockAlign); }

  // --- what tests look at ---
  struct LoopRecord {
    int32_t startBlock = 0;   // 1-based
    int32_t startOffset = 0;  // sample frames
    int32_t startLength = 0;
    bool startKnown = false;
    int32_t endBlock = 0;     // 1-based
    int32_t endLength = 0;
    bool endKnown = false;
    bool wrapped = false;     // the loop-start region applies only after this
  };
  LoopRecord Loop();
  int StreamState();
  int QueuedCount();
  bool HasVoice() const { return voice_ != nullptr; }
  uint32_t TotalFrames() const { return totalFrames_; }
  uint32_t BlockBytes() const { return blockSize_; }
  const SoundEntry* Row() const { return row_; }
  compat::audio::SourceVoice* Voice() const { return voice_; }

 private:
  bool OpenStream(std::string_view path);
  void Refill();
  void SubmitBlock();
  void LearnLoop();
  void RestartAfterLoopEnd();
  void ChooseRegion();
  void SubmitPlaySlot();
  bool RowComplete() const { return row_ != nullptr && row_->complete != 0; }
  void FreeBuffers();
  uint32_t FramesIn(uint32_t bytes) const;

  // file
  compat::File file_;
  uint64_t dataOffset_ = 0;
  uint32_t dataLength_ = 0;
  // format
  RvwInfo info_;
  uint32_t totalFrames_ = 0;
  uint32_t blockSize_ = 0;
  // voice
  compat::audio::SourceVoice* voice_ = nullptr;
  compat::audio::AudioBuffer playBuffer_;
  CStreamCallBack callback_;
  std::atomic<bool> terminating_{false};
  bool startPending_ = true;
  // reading
  std::vector<uint8_t> readBuffer_;
  std::array<std::vector<uint8_t>, kRingSize> ring_;
  std::array<uint32_t, kRingSize> ringBytes_{};
  std::array<int32_t, kRingSize> ringBlock_{};
  int writeIndex_ = 0;
  int playIndex_ = 0;
  compat::OverlappedRead read_;
  uint32_t readPosition_ = 0;     // from the start of the data
  uint32_t lastReadLength_ = kBlockBytes;
  uint32_t readSkip_ = 0;         // bytes before the block in the read buffer
  uint32_t readBlockBytes_ = 0;   // bytes of the block being read
  int32_t readBlockNumber_ = 0;
  int queued_ = 0;                // blocks in the ring not yet finished playing
  int pending_ = 0;               // blocks in the ring not yet handed to the voice
  int state_ = kIdle;
  bool readFailureLogged_ = false;
  LoopRecord loop_;
  std::vector<uint32_t> bufferEnds_;
  SoundEntry* row_ = nullptr;
  std::shared_ptr<compat::win32::Mutex> mutex_;  // "SoundMutex": the voice callback and the refill
};

// The one current streamer of the game.
// Replaces it with a new one on the path (none when allocation fails).
void CreateBGMStreamer(std::string_view path);
void StopBGMStreamer();
void UpdateBGMStream();
void SetBGMVolume(int level);
CDirectShowMp3* CurrentBGMStreamer();
