// Value types of the sound engine: result codes, wave formats, queued buffers, voice state and the buffer-end callback.
#pragma once

#include <cstdint>

namespace compat::audio {

// Results of engine calls; 0 is success, every failure is negative like the
// system codes the game prints with "ErrorCode:0x%x".
using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kErrFail = static_cast<Result>(0x80004005u);
inline constexpr Result kErrInvalidCall = static_cast<Result>(0x88960001u);
inline constexpr Result kErrNoDevice = static_cast<Result>(0x88960004u);
inline constexpr Result kErrUnsupportedFormat = static_cast<Result>(0x88890008u);
inline constexpr Result kErrOutOfMemory = static_cast<Result>(0x8007000Eu);

inline constexpr uint16_t kFormatPcm = 1;
inline constexpr uint16_t kFormatAdpcm = 2;

// The wave format fields the engine needs. ADPCM voices decode with the
// seven standard coefficient pairs, whatever table a file carries.
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t samplesPerBlock = 0;   // ADPCM only
  uint16_t coefficientCount = 0;  // ADPCM only
};

// Marks the last buffer of a sound: when it finishes the voice's played-sample
// count starts again from 0.
inline constexpr uint32_t kEndOfStream = 0x40;

// One buffer handed to a voice. The bytes are not copied: they must outlive the
// buffer's end callback (or the voice). The play region counts sample frames
// from the buffer's start; a length of 0 plays to the buffer's end.
struct AudioBuffer {
  uint32_t flags = 0;
  uint32_t audioBytes = 0;
  const uint8_t* audioData = nullptr;
  uint32_t playBegin = 0;
  uint32_t playLength = 0;
  void* context = nullptr;
};

struct VoiceState {
  void* currentBufferContext = nullptr;
  uint32_t buffersQueued = 0;  // the sounding buffer included
  uint64_t samplesPlayed = 0;  // sample frames consumed since the voice was made or its stream last ended
};

// Told on the engine's thread each time a buffer finishes or is flushed. It may
// submit further buffers to the voice; it must not destroy the voice.
class VoiceCallback {
 public:
  virtual ~VoiceCallback() = default;
  virtual void OnBufferEnd(void* bufferContext) = 0;
};

}  // namespace compat::audio
