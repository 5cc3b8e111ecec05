// The sound engine: buffer queues, play regions, sample counts, flushes, callbacks, formats, faults and the clock-driven thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "compat/Clock.h"
#include "compat/audio/AdpcmCodec.h"
#include "compat/audio/AudioEngine.h"
#include "tools/writers/AdpcmEncoder.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace mixing_engine_test {
namespace {

using namespace compat::audio;

// Drives the sound engine through its voices in manual, clock and device mode. Most cases use the
// ManualEngine fixture, where Advance mixes a given number of frames on the calling thread, so
// output, sample counts and buffer ends can be checked to the frame. Many inputs are ramps whose
// values name their frames, so a wrong offset shows up as a wrong number. The injected faults and
// the current clock are shared by the whole process, so tests that change them must put them back.
WaveFormat Pcm16(uint16_t channels, uint32_t rate) {
  WaveFormat f;
  f.formatTag = kFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.blockAlign = static_cast<uint16_t>(2 * channels);
  f.avgBytesPerSec = rate * f.blockAlign;
  f.bitsPerSample = 16;
  return f;
}

// Mono 16-bit samples whose values are their own frame numbers plus a base.
std::vector<uint8_t> Ramp(uint32_t frames, int base) {
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < frames; ++i) {
    // The cast to unsigned keeps the two's complement bits of a negative value, and the low byte
    // goes out first.
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(base + static_cast<int>(i)));
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}

std::vector<int> LeftValues(const std::vector<float>& stereo) {
  std::vector<int> out;
  for (size_t i = 0; i < stereo.size(); i += 2) {
    // Scaling by 32768 undoes the mixer's float range, and rounding gives back the exact 16-bit
    // value: 1000 / 32768 returns as 1000.
    out.push_back(static_cast<int>(std::lround(stereo[i] * 32768.0f)));
  }
  return out;
}

// Notes each buffer end with its thread and can queue one follow-up buffer from inside the
// callback. The lock is held during that submission and is not recursive, so submitting must not
// report a buffer end on the spot.
class RecordingCallback : public VoiceCallback {
 public:
  void OnBufferEnd(void* context) override {
    std::lock_guard lock(lock_);
    ends.push_back(context);
    threads.push_back(std::this_thread::get_id());
    if (next != nullptr && voice != nullptr) {
      voice->SubmitSourceBuffer(*next);
      // Cleared after one use; otherwise each later end would queue the same buffer again.
      next = nullptr;
    }
  }
  size_t Count() {
    std::lock_guard lock(lock_);
    return ends.size();
  }

  std::mutex lock_;
  std::vector<void*> ends;
  std::vector<std::thread::id> threads;
  SourceVoice* voice = nullptr;
  // Borrowed from the test, so it must stay alive until the first buffer end.
  const AudioBuffer* next = nullptr;
};

// Owns a capturing engine at 8000 Hz, the rate of the default voice, so one source frame becomes
// one output frame and 8 frames make a millisecond.
class ManualEngine : public testing::Test {
 protected:
  void SetUp() override {
    // Clears faults before the engine is made, since one left set could make creation fail.
    SetEngineFaults({});
    EngineConfig config;
    config.mode = OutputMode::Manual;
    config.sampleRate = 8000;
    config.captureOutput = true;
    ASSERT_EQ(CreateEngine(&engine, config), kOk);
    ASSERT_EQ(engine->CreateMasteringVoice(&master), kOk);
  }
  void TearDown() override {
    // Voices go before the engine that made them, the source voice before the master it plays
    // into. Tests that never call MakeVoice leave the pointer null.
    if (voice != nullptr) {
      voice->DestroyVoice();
    }
    master->DestroyVoice();
    engine.reset();
    // InjectedFaults ends with a fault still set; this keeps it from the next test.
    SetEngineFaults({});
  }
  void MakeVoice(const WaveFormat& format = Pcm16(1, 8000)) {
    ASSERT_EQ(engine->CreateSourceVoice(&voice, format, 2.0f, &callback), kOk);
    // The voice exists only after creation, so the callback learns of it here, before anything is
    // submitted.
    callback.voice = voice;
  }
  // Describes the bytes without owning them, so the vector must outlive the use of the buffer.
  // Begin and length count frames, and a length of 0 plays to the end of the data.
  AudioBuffer Buffer(const std::vector<uint8_t>& bytes, void* context, uint32_t begin = 0, uint32_t length = 0) {
    AudioBuffer b;
    b.audioBytes = static_cast<uint32_t>(bytes.size());
    b.audioData = bytes.data();
    b.playBegin = begin;
    b.playLength = length;
    b.context = context;
    return b;
  }

  std::unique_ptr<Engine> engine;
  MasteringVoice* master = nullptr;
  SourceVoice* voice = nullptr;
  RecordingCallback callback;
};

TEST_F(ManualEngine, PlaysQueuedBuffersInOrderAndCountsSamples) {
  MakeVoice();
  const auto a = Ramp(100, 1000);
  const auto b = Ramp(50, 5000);
  // Only the addresses matter: they tag the buffers so that the callback can tell them apart.
  int ta = 1, tb = 2;
  ASSERT_EQ(voice->SubmitSourceBuffer(Buffer(a, &ta)), kOk);
  ASSERT_EQ(voice->SubmitSourceBuffer(Buffer(b, &tb)), kOk);
  EXPECT_EQ(voice->GetState().buffersQueued, 2u);

  engine->Advance(10);  // not started: nothing consumed
  EXPECT_EQ(voice->GetState().samplesPlayed, 0u);
  voice->Start();
  engine->Advance(120);
  VoiceState state = voice->GetState();
  // The 120 frames are all 100 of the first buffer and 20 of the second, which is therefore still
  // queued.
  EXPECT_EQ(state.samplesPlayed, 120u);
  EXPECT_EQ(state.buffersQueued, 1u);
  EXPECT_EQ(state.currentBufferContext, &tb);
  ASSERT_EQ(callback.ends.size(), 1u);
  EXPECT_EQ(callback.ends[0], &ta);

  engine->Advance(100);
  // Only 30 frames were left, so the count stops at 150 while the other 70 output frames are
  // silent.
  EXPECT_EQ(voice->GetState().samplesPlayed, 150u);
  ASSERT_EQ(callback.ends.size(), 2u);
  EXPECT_EQ(callback.threads[1], std::this_thread::get_id());  // manual engines run callbacks in Advance

  const std::vector<int> left = LeftValues(engine->TakeCapturedOutput());
  // The capture also holds the time before Start: 10 + 120 + 100 = 230 frames, with the buffers
  // beginning at 10 and 110 and silence from 160.
  ASSERT_EQ(left.size(), 230u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(left[static_cast<size_t>(i)], 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(left[static_cast<size_t>(10 + i)], 1000 + i);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(left[static_cast<size_t>(110 + i)], 5000 + i);
  for (size_t i = 160; i < 230; ++i) EXPECT_EQ(left[i], 0);
}

TEST_F(ManualEngine, PlayRegionChoosesTheFrames) {
  MakeVoice();
  const auto a = Ramp(100, 0);
  voice->SubmitSourceBuffer(Buffer(a, nullptr, 30, 20));
  // Length 0 from frame 90 plays the last 10 of the 100 frames.
  voice->SubmitSourceBuffer(Buffer(a, nullptr, 90, 0));
  voice->Start();
  engine->Advance(40);
  const std::vector<int> left = LeftValues(engine->TakeCapturedOutput());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(left[static_cast<size_t>(i)], 30 + i);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(left[static_cast<size_t>(20 + i)], 90 + i);
  // The count covers the frames played, 20 + 10, and neither the skipped parts nor the 10 silent
  // frames at the end.
  EXPECT_EQ(voice->GetState().samplesPlayed, 30u);
}

TEST_F(ManualEngine, CallbackSubmissionContinuesWithoutAGap) {
  MakeVoice();
  const auto a = Ramp(37, 100);
  const auto b = Ramp(41, 200);
  const AudioBuffer second = Buffer(b, nullptr);
  callback.next = &second;
  voice->SubmitSourceBuffer(Buffer(a, nullptr));
  voice->Start();
  // 37 + 41 = 78 frames in a single pass: the queue runs dry at frame 37, so the mixer must pick
  // up the buffer submitted by the callback before it goes on.
  engine->Advance(78);
  const std::vector<int> left = LeftValues(engine->TakeCapturedOutput());
  EXPECT_EQ(left[36], 136);
  // A gap would put 0 here in place of the second ramp's first value.
  EXPECT_EQ(left[37], 200);
  EXPECT_EQ(left[77], 240);
}

TEST_F(ManualEngine, EndOfStreamRestartsTheSampleCount) {
  MakeVoice();
  const auto a = Ramp(20, 0);
  AudioBuffer last = Buffer(a, nullptr);
  last.flags = kEndOfStream;
  voice->SubmitSourceBuffer(Buffer(a, nullptr));
  voice->SubmitSourceBuffer(last);
  voice->Start();
  engine->Advance(30);
  // The count runs on across the first buffer's end, 20 + 10, because only the second one carries
  // the flag.
  EXPECT_EQ(voice->GetState().samplesPlayed, 30u);
  engine->Advance(10);
  EXPECT_EQ(voice->GetState().samplesPlayed, 0u);
}

TEST_F(ManualEngine, FlushKeepsTheSoundingBufferOnlyWhileStarted) {
  MakeVoice();
  const auto a = Ramp(50, 0);
  int t1 = 1, t2 = 2, t3 = 3;
  voice->SubmitSourceBuffer(Buffer(a, &t1));
  voice->SubmitSourceBuffer(Buffer(a, &t2));
  voice->Start();
  engine->Advance(10);
  voice->FlushSourceBuffers();
  // The first buffer is sounding, 10 of its 50 frames in, so the flush drops only the second.
  EXPECT_EQ(voice->GetState().buffersQueued, 1u);
  engine->Advance(1);  // the flushed buffer's end is told on the next pass
  ASSERT_EQ(callback.ends.size(), 1u);
  EXPECT_EQ(callback.ends[0], &t2);

  voice->Stop();
  voice->SubmitSourceBuffer(Buffer(a, &t3));
  voice->FlushSourceBuffers();
  // With the voice stopped, the flush takes the half-played first buffer as well as the third,
  // which brings the ends to three.
  EXPECT_EQ(voice->GetState().buffersQueued, 0u);
  engine->Advance(1);
  EXPECT_EQ(callback.ends.size(), 3u);

  // After a stopped flush the next buffer plays from its start and counts from 0.
  engine->TakeCapturedOutput();
  const auto fresh = Ramp(5, 700);
  voice->SubmitSourceBuffer(Buffer(fresh, nullptr));
  voice->Start();
  engine->Advance(5);
  // The capture was emptied just before, so the front value is the new buffer's first frame.
  EXPECT_EQ(LeftValues(engine->TakeCapturedOutput()).front(), 700);
  // The 11 frames played before the stop are no longer counted, so this reads 5 and not 16.
  EXPECT_EQ(voice->GetState().samplesPlayed, 5u);
}

TEST_F(ManualEngine, VolumesScaleTheMix) {
  MakeVoice();
  const auto a = Ramp(4, 1000);
  voice->SetVolume(0.5f);
  master->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(voice->GetVolume(), 0.5f);
  voice->SubmitSourceBuffer(Buffer(a, nullptr));
  voice->Start();
  engine->Advance(4);
  // Voice and master volume multiply: 1000 * 0.5 * 0.5 = 250.
  EXPECT_EQ(LeftValues(engine->TakeCapturedOutput())[0], 250);
}

TEST_F(ManualEngine, StereoAndResampledVoices) {
  MakeVoice(Pcm16(2, 4000));  // half the mixing rate: each source frame lasts two output frames
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 8; ++i) {
    // The right channel is the left one negated, so swapped channels would show as a wrong sign.
    for (int16_t v : {static_cast<int16_t>(i * 100), static_cast<int16_t>(-i * 100)}) {
      bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
      bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
  }
  voice->SubmitSourceBuffer(Buffer(bytes, nullptr));
  voice->Start();
  engine->Advance(8);
  EXPECT_EQ(voice->GetState().samplesPlayed, 4u);
  const std::vector<float> out = engine->TakeCapturedOutput();
  // Output is interleaved, so index 2 is the left sample of output frame 1, at source position 0.5
  // between 0 and 100.
  EXPECT_NEAR(out[2] * 32768.0f, 50.0f, 0.5f);   // halfway between frames 0 and 1
  EXPECT_NEAR(out[3] * 32768.0f, -50.0f, 0.5f);
  engine->Advance(8);
  // The second 8 output frames use up the remaining 4 of the 8 source frames.
  EXPECT_EQ(callback.ends.size(), 1u);
}

TEST_F(ManualEngine, AdpcmVoicePlaysTheDecodedSamples) {
  std::vector<int16_t> tone(1200);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  const hgtools::AdpcmEncoded encoded = hgtools::EncodeAdpcm(tone, 1, 128);
  WaveFormat f;
  f.formatTag = kFormatAdpcm;
  f.channels = 1;
  f.samplesPerSec = 8000;
  f.blockAlign = encoded.blockAlign;
  f.bitsPerSample = 4;
  f.samplesPerBlock = encoded.samplesPerBlock;
  f.coefficientCount = 7;
  MakeVoice(f);
  // The region counts decoded frames, not bytes. A 128-byte mono block holds 2 + 121 * 2 = 244
  // samples, so frames 5 to 504 start inside the first block and end in the third.
  voice->SubmitSourceBuffer(Buffer(encoded.bytes, nullptr, 5, 500));
  voice->Start();
  engine->Advance(500);
  const std::vector<int> left = LeftValues(engine->TakeCapturedOutput());

  // The codec is lossy, so the voice is compared with a direct decode of the same blocks and not
  // with the tone.
  std::vector<int16_t> expected;
  std::vector<int16_t> block(encoded.samplesPerBlock);
  for (size_t offset = 0; offset < encoded.bytes.size(); offset += encoded.blockAlign) {
    compat::audio::adpcm::DecodeBlock(encoded.bytes.data() + offset, encoded.blockAlign, 1, block.data(), block.size());
    expected.insert(expected.end(), block.begin(), block.end());
  }
  for (size_t i = 0; i < 500; ++i) ASSERT_EQ(left[i], expected[5 + i]) << i;
  // The buffer ends with its play region, although more samples are encoded after it.
  EXPECT_EQ(callback.ends.size(), 1u);
}

TEST_F(ManualEngine, RefusesBadFormatsAndBuffers) {
  struct Case {
    const char* what;
    WaveFormat format;
  };
  WaveFormat adpcm;
  adpcm.formatTag = kFormatAdpcm;
  adpcm.channels = 1;
  adpcm.samplesPerSec = 22050;
  adpcm.blockAlign = 256;
  adpcm.bitsPerSample = 4;
  adpcm.samplesPerBlock = 500;
  adpcm.coefficientCount = 7;
  std::vector<Case> cases{
      {"no channels", Pcm16(0, 8000)},   {"six channels", Pcm16(6, 8000)}, {"rate 0", Pcm16(1, 0)},
      {"tag 0x166", Pcm16(1, 8000)},     {"24 bits", Pcm16(1, 8000)},      {"block align 0", Pcm16(1, 8000)},
      {"adpcm block mismatch", adpcm},   {"adpcm short table", adpcm},
  };
  // Spoils one field each by position, so these indexes must follow the order of the list above.
  cases[3].format.formatTag = 0x166;
  cases[4].format.bitsPerSample = 24;
  cases[5].format.blockAlign = 0;
  // A 256-byte mono block holds 2 + 249 * 2 = 500 samples, so 499 contradicts the block size.
  cases[6].format.samplesPerBlock = 499;
  cases[7].format.coefficientCount = 2;
  for (const Case& c : cases) {
    SourceVoice* refused = nullptr;
    EXPECT_NE(engine->CreateSourceVoice(&refused, c.format, 2.0f, nullptr), kOk) << c.what;
    EXPECT_EQ(refused, nullptr);
  }
  SourceVoice* accepted = nullptr;
  // The unspoiled format is accepted, which shows that the two ADPCM refusals come from the
  // changed field alone.
  ASSERT_EQ(engine->CreateSourceVoice(&accepted, adpcm, 2.0f, nullptr), kOk);
  accepted->DestroyVoice();

  MakeVoice();
  const auto a = Ramp(10, 0);
  // Beginning at frame 10 of 10 leaves nothing to play, and 5 + 6 runs one frame past the end.
  EXPECT_NE(voice->SubmitSourceBuffer(Buffer(a, nullptr, 10, 0)), kOk);
  EXPECT_NE(voice->SubmitSourceBuffer(Buffer(a, nullptr, 5, 6)), kOk);
  // One byte is less than a whole 2-byte frame.
  const std::vector<uint8_t> oneByte(1);
  EXPECT_NE(voice->SubmitSourceBuffer(Buffer(oneByte, nullptr)), kOk);
  // The voice is not started, so nothing drains the queue. All 64 fit only because the refused
  // buffers took no place.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(voice->SubmitSourceBuffer(Buffer(a, nullptr)), kOk);
  EXPECT_NE(voice->SubmitSourceBuffer(Buffer(a, nullptr)), kOk);  // the queue holds at most 64
}

TEST_F(ManualEngine, InjectedFaults) {
  EngineFaults faults;
  faults.failSourceVoice = true;
  SetEngineFaults(faults);
  SourceVoice* refused = nullptr;
  EXPECT_NE(engine->CreateSourceVoice(&refused, Pcm16(1, 8000), 2.0f, nullptr), kOk);

  // Starting again from an empty set keeps the faults apart, so each refusal has a single cause.
  faults = {};
  faults.failSubmit = true;
  SetEngineFaults(faults);
  MakeVoice();
  const auto a = Ramp(10, 0);
  EXPECT_NE(voice->SubmitSourceBuffer(Buffer(a, nullptr)), kOk);

  faults = {};
  faults.failEngine = true;
  SetEngineFaults(faults);
  std::unique_ptr<Engine> other;
  EXPECT_NE(CreateEngine(&other), kOk);
  // The failed creation leaves the pointer empty, and the next step reuses it.
  EXPECT_EQ(other, nullptr);

  faults = {};
  faults.failMasteringVoice = true;
  SetEngineFaults(faults);
  EngineConfig config;
  config.mode = OutputMode::Manual;
  ASSERT_EQ(CreateEngine(&other, config), kOk);
  MasteringVoice* noMaster = nullptr;
  EXPECT_NE(other->CreateMasteringVoice(&noMaster), kOk);
  SourceVoice* orphan = nullptr;
  EXPECT_NE(other->CreateSourceVoice(&orphan, Pcm16(1, 8000), 2.0f, nullptr), kOk);  // a voice needs the master
}

TEST_F(ManualEngine, AdvanceToClockFollowsTheVirtualClock) {
  compat::VirtualClock clock(500);
  compat::UseClock(&clock);
  EngineConfig config;
  config.mode = OutputMode::Manual;
  config.sampleRate = 8000;
  std::unique_ptr<Engine> clocked;
  ASSERT_EQ(CreateEngine(&clocked, config), kOk);
  clock.Advance(16);
  clocked->AdvanceToClock();
  // Time counts from the engine's creation, not from the clock's 500: 16 ms * 8 frames = 128.
  EXPECT_EQ(clocked->FramesMixed(), 128u);
  clock.Advance(1000);
  clocked->AdvanceToClock();
  // The total follows the whole 1016 ms: 1016 * 8 = 8128.
  EXPECT_EQ(clocked->FramesMixed(), 8128u);
  // The clock is a local, so it must be replaced before it goes out of scope.
  compat::UseClock(nullptr);
}

// A voice destroyed from the main thread while the engine thread delivers its
// callbacks: the destroy waits, and no callback runs afterwards.
TEST(ClockEngine, CallbacksRunOnTheEngineThreadAndStopAtDestroy) {
  compat::VirtualClock clock;
  compat::UseClock(&clock);
  SetEngineFaults({});
  EngineConfig config;
  config.mode = OutputMode::Clock;
  config.sampleRate = 8000;
  std::unique_ptr<Engine> engine;
  ASSERT_EQ(CreateEngine(&engine, config), kOk);
  MasteringVoice* master = nullptr;
  ASSERT_EQ(engine->CreateMasteringVoice(&master), kOk);

  struct Counter : VoiceCallback {
    void OnBufferEnd(void*) override {
      // Stored before the count goes up, so a test thread that has seen the count also sees a
      // valid thread id.
      thread = std::this_thread::get_id();
      ++count;
    }
    std::atomic<int> count{0};
    std::atomic<std::thread::id> thread{};
  } counter;
  SourceVoice* voice = nullptr;
  ASSERT_EQ(engine->CreateSourceVoice(&voice, Pcm16(1, 8000), 2.0f, &counter), kOk);
  const auto bytes = Ramp(80, 0);  // 10 ms each
  AudioBuffer buffer;
  buffer.audioBytes = static_cast<uint32_t>(bytes.size());
  buffer.audioData = bytes.data();
  for (int i = 0; i < 5; ++i) voice->SubmitSourceBuffer(buffer);
  voice->Start();

  clock.Advance(25);  // two buffers end
  // The deadline uses real time because the virtual clock stands still while this thread polls; it
  // stops a missing callback from hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (counter.count < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // 25 ms covers two 10 ms buffers and half of the third.
  EXPECT_EQ(counter.count.load(), 2);
  EXPECT_NE(counter.thread.load(), std::this_thread::get_id());

  voice->DestroyVoice();
  const int after = counter.count;
  // Three buffers were still queued, 25 ms of sound, so 100 ms would end them all if the voice
  // still played. The real sleep gives the engine thread time to run.
  clock.Advance(100);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(counter.count.load(), after);
  master->DestroyVoice();
  // The engine thread follows the virtual clock, so the engine goes before the clock is swapped
  // out.
  engine.reset();
  compat::UseClock(nullptr);
}

}  // namespace

namespace {

// The SDL device (its silent driver here): its callback thread mixes and tells buffer ends.
TEST(DeviceEngine, TheDeviceThreadMixes) {
  // The final 0 keeps a driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  compat::audio::SetEngineFaults({});
  compat::audio::EngineConfig config;
  config.mode = compat::audio::OutputMode::Device;
  std::unique_ptr<compat::audio::Engine> engine;
  if (compat::audio::CreateEngine(&engine, config) != compat::audio::kOk) {
    GTEST_SKIP() << "no SDL audio driver here";
  }
  compat::audio::MasteringVoice* master = nullptr;
  ASSERT_EQ(engine->CreateMasteringVoice(&master), compat::audio::kOk);
  struct Counter : compat::audio::VoiceCallback {
    void OnBufferEnd(void*) override { ++count; }
    std::atomic<int> count{0};
  } counter;
  compat::audio::WaveFormat format;
  format.formatTag = compat::audio::kFormatPcm;
  format.channels = 1;
  format.samplesPerSec = 22050;
  format.blockAlign = 2;
  format.bitsPerSample = 16;
  compat::audio::SourceVoice* voice = nullptr;
  ASSERT_EQ(engine->CreateSourceVoice(&voice, format, 2.0f, &counter), compat::audio::kOk);
  // 441 frames at 22050 Hz last 20 ms.
  const std::vector<uint8_t> bytes(441 * 2, 0);  // 20 ms
  compat::audio::AudioBuffer buffer;
  buffer.audioBytes = static_cast<uint32_t>(bytes.size());
  buffer.audioData = bytes.data();
  voice->SubmitSourceBuffer(buffer);
  voice->Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (counter.count == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(counter.count.load(), 1);
  EXPECT_GT(engine->FramesMixed(), 0u);
  // The counter is declared after the engine and so is destroyed first; removing the voice here
  // ends its callbacks before that.
  voice->DestroyVoice();
  master->DestroyVoice();
}

}  // namespace
}  // namespace mixing_engine_test
