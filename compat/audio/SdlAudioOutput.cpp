// The engine's output on the SDL audio device: the device's callback thread is the engine's thread.
#include "compat/Log.h"
#include "compat/audio/MixingEngine.h"

#if HG_HAVE_MEDIA
#include <SDL.h>
#endif

namespace compat::audio {

#if HG_HAVE_MEDIA
namespace {

// Plays the engine's mix through an SDL audio device. Open starts SDL's audio subsystem, opens a
// stereo float device, passes its actual rate to the engine and then unpauses it; from there SDL's
// callback pulls frames through Render. The engine must outlive the open device, because the
// callback holds a plain pointer to it.
class SdlAudioOutput final : public AudioOutput {
 public:
  explicit SdlAudioOutput(uint32_t preferredRate) : preferredRate_(preferredRate) {}

  ~SdlAudioOutput() override {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);  // waits for a running callback
    }
    if (initialised_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  Result Open(MixingEngine& engine) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      compat::LogLine("audio: no audio driver (%s)", SDL_GetError());
      return kErrNoDevice;
    }
    initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(preferredRate_);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = &engine;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts format and channels, so Fill can
    // rely on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      compat::LogLine("audio: cannot open the audio device (%s)", SDL_GetError());
      return kErrNoDevice;
    }
    // Must precede unpausing and voice creation, as voices fix their step from this rate.
    engine.SetSampleRate(static_cast<uint32_t>(have.freq));
    SDL_PauseAudioDevice(device_, 0);
    return kOk;
  }

  uint32_t DeviceCount() const override {
    const int count = SDL_GetNumAudioDevices(0);
    return count > 0 ? static_cast<uint32_t>(count) : 1;  // a default device may exist without a list
  }

 private:
  static void SDLCALL Fill(void* userdata, Uint8* stream, int length) {
    auto* engine = static_cast<MixingEngine*>(userdata);
    // The length is in bytes, 8 per stereo frame: 8192 bytes are 1024 frames.
    engine->Render(reinterpret_cast<float*>(stream), static_cast<uint32_t>(length) / (2 * sizeof(float)));
  }

  uint32_t preferredRate_;
  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeDeviceOutput(uint32_t preferredRate) {
  return std::make_unique<SdlAudioOutput>(preferredRate);
}

#else

std::unique_ptr<AudioOutput> MakeDeviceOutput(uint32_t) { return nullptr; }

#endif

}  // namespace compat::audio
