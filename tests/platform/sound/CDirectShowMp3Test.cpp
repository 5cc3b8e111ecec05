// The music streamer under the virtual clock: block sizes, loops from rows and learned from the file's loop with sample accuracy, refusals and safe teardown.
#include "platform/sound/CDirectShowMp3.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "SoundTestSupport.h"
#include "compat/Clock.h"
#include "tools/writers/AdpcmEncoder.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/RvwWriter.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

using hgtools::RvwFormat;
using hgtools::RvwWriter;

// Writes music files whose sample frames carry their own index, streams them, and checks that the
// captured output is the exact run of indexes expected, so a lost, repeated or misplaced frame
// shows at once. A typical test goes from Write through CreateBGMStreamer, Play and RunFrames to
// ExpectHeard. Clock, read mode, music rows and the current streamer are shared by the process, so
// the fixture sets them up and undoes them. The last test repeats a loop with the engine mixing on
// its own thread.
constexpr uint32_t kRate = 8000;
// At kRate a block lasts 2.048 seconds, or 128 game frames of 16 ms.
constexpr uint32_t kBlockFrames = 16384;  // 65,536 bytes of 16-bit stereo
const char* const kPath = "res/BGM/piece.rvw";

// Stereo frames that carry their own index: left the low 15 bits, right the rest plus 1 (never 0).
std::vector<int16_t> Indexed(uint32_t frames) {
  std::vector<int16_t> out;
  for (uint32_t i = 0; i < frames; ++i) {
    // Frame 40000 is stored as left 7232 and right 2, and read back as (2 - 1) * 32768 + 7232.
    // Fifteen bits keep the left sample from going negative.
    out.push_back(static_cast<int16_t>(i & 0x7FFF));
    out.push_back(static_cast<int16_t>((i >> 15) + 1));
  }
  return out;
}

// An empty Piece writes neither junk nor a loop, so the music repeats as a whole.
struct Piece {
  uint32_t leadingJunk;               // bytes of an unknown chunk before the data
  std::optional<std::pair<uint32_t, uint32_t>> loop;  // "smpl" start and end
};

// One (block, begin, length) region after another: what the voice should play.
struct Region {
  // Counted from 0, while the blocks in a SoundEntry count from 1: block 2 of a row is block 1
  // here.
  uint32_t block;
  uint32_t begin;
  uint32_t length;
};

// Repeats the regions in order until count indexes are out, cutting the last one short if need be.
// At least one region must have a length, or the loop would not end.
std::vector<uint32_t> Expand(const std::vector<Region>& regions, size_t count) {
  std::vector<uint32_t> out;
  while (out.size() < count) {
    for (const Region& r : regions) {
      for (uint32_t i = 0; i < r.length && out.size() < count; ++i) {
        // Block 1 from frame 100 starts at index 16384 + 100 = 16484.
        out.push_back(r.block * kBlockFrames + r.begin + i);
      }
    }
  }
  return out;
}

// A continuous play [first, end) then [loopStart, end) for ever.
std::vector<uint32_t> Looping(uint32_t end, uint32_t loopStart, size_t count) {
  // The end is not played itself: Looping(5, 2, 9) gives 0 1 2 3 4 2 3 4 2. loopStart must lie
  // below end, or the second loop would never finish.
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < end && out.size() < count; ++i) out.push_back(i);
  while (out.size() < count) {
    for (uint32_t i = loopStart; i < end && out.size() < count; ++i) out.push_back(i);
  }
  return out;
}

// Holds the clock, game folder and hand-driven engine for one test. The clock is in place before
// the sound system is built and is taken away only after the system is gone.
class Music : public testing::Test {
 protected:
  Music() {
    compat::UseClock(&clock);
    // Reads need no worker thread in this mode, so what is heard depends only on the number of
    // frames run.
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
    system = std::make_unique<soundtest::ManualSoundSystem>(kRate);
    CreateMusicList();
  }
  ~Music() override {
    // The streamer plays through a voice of the engine, so it must go before the sound system
    // does.
    StopBGMStreamer();
    FreeMusicList();
    // FreeMusicList leaves the built-in rows in place, so they are cleared separately or the next
    // test would find them.
    SetBuiltInMusicRows({});
    system.reset();
    compat::SetOverlappedMode(compat::OverlappedMode::Worker);
    compat::UseClock(nullptr);
  }

  void Write(uint32_t frames, const Piece& piece = {}) {
    RvwWriter writer;
    // Junk ahead of the other chunks pushes the sample data further into the file.
    if (piece.leadingJunk > 0) writer.AddChunk("junk", std::vector<uint8_t>(piece.leadingJunk, 0x5A));
    writer.AddFormat(RvwFormat::Pcm(2, kRate, 16));
    if (piece.loop) writer.AddLoop(piece.loop->first, piece.loop->second);
    writer.AddData(hgtools::PcmBytes(Indexed(frames)));
    folder.Write(kPath, writer.Bytes());
  }

  // Game frames of 16 ms: the engine mixes as far as the clock, then the refill runs.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The order matters: the engine mixes only as far as the clock, and the refill can replace
      // only blocks the engine has finished. One step is 128 sample frames.
      clock.Advance(16);
      system->Engine().AdvanceToClock();
      UpdateBGMStream();
    }
  }

  // The indexes heard so far. A voice may run dry for a moment while a short
  // block plays and the next is read; such gaps are not sound and are left out.
  std::vector<uint32_t> Heard() {
    // Taking the output also empties it, so the indexes are added to heard and repeated calls
    // build up one sequence.
    const std::vector<float> mixed = system->Engine().TakeCapturedOutput();
    for (size_t i = 0; i + 1 < mixed.size(); i += 2) {
      // Mixing divides 16-bit samples by 32768; multiplying and rounding brings back the exact
      // value.
      const auto left = static_cast<uint32_t>(std::lround(mixed[i] * 32768.0f));
      const auto right = static_cast<int32_t>(std::lround(mixed[i + 1] * 32768.0f));
      // Silence is told by the right channel, which is never 0 in a written frame; the left one is
      // 0 at every multiple of 32768.
      if (right == 0) {
        continue;
      }
      heard.push_back((static_cast<uint32_t>(right - 1) << 15) | left);
    }
    return heard;
  }

  // More may have been heard than expected, since tests run longer than needed. The first wrong
  // index ends the check, as all later ones would probably differ too.
  void ExpectHeard(const std::vector<uint32_t>& expected) {
    const std::vector<uint32_t> got = Heard();
    ASSERT_GE(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(got[i], expected[i]) << "at frame " << i << " of the music";
    }
  }

  compat::VirtualClock clock{1000};
  hgtools::ScratchGameFolder folder;
  std::unique_ptr<soundtest::ManualSoundSystem> system;
  std::vector<uint32_t> heard;
};

// With an align of 6, 10922 units fit into 65536 bytes, giving 65532. An align of 40000 fits once,
// and 0 gives 0 instead of a division by zero.
TEST(MusicBlocks, BlockSizeIsTheLargestMultipleOfTheAlign) {
  EXPECT_EQ(CDirectShowMp3::BlockSize(4), 65536u);
  EXPECT_EQ(CDirectShowMp3::BlockSize(6), 65532u);
  EXPECT_EQ(CDirectShowMp3::BlockSize(1), 65536u);
  EXPECT_EQ(CDirectShowMp3::BlockSize(40000), 40000u);
  EXPECT_EQ(CDirectShowMp3::BlockSize(0), 0u);
}

TEST_F(Music, RowLoopPointsPlayTheirRegions) {
  Write(5 * kBlockFrames + 1000);
  // The lookup adds a row for this path, which is then filled in before the streamer opens. The
  // loop starts in block 2 at frame 100 with 200 frames and ends after 300 frames of block 5; the
  // final 1 marks the row complete.
  SoundEntry* row = FindSoundEntry(kPath);
  *row = SoundEntry{kPath, 2, 100, 200, 5, 300, 1};
  CreateBGMStreamer(kPath);
  ASSERT_TRUE(CurrentBGMStreamer()->HasVoice());
  CurrentBGMStreamer()->Play();
  // Gives 256,000 sample frames, well over the 165,640 compared, which leaves room for gaps
  // between short blocks.
  RunFrames(2000);
  // Blocks 1-4 whole, the fifth's first 300 frames, then block 2 from frame 100 for 200 frames, and on.
  const std::vector<Region> firstPass{{0, 0, kBlockFrames}, {1, 0, kBlockFrames}, {2, 0, kBlockFrames},
                                      {3, 0, kBlockFrames}, {4, 0, 300}};
  const std::vector<Region> loop{{1, 100, 200}, {2, 0, kBlockFrames}, {3, 0, kBlockFrames}, {4, 0, 300}};
  // The count is exactly one pass, so Expand does not begin the regions again.
  std::vector<uint32_t> expected = Expand(firstPass, 4 * kBlockFrames + 300);
  // One loop is 200 + 2 * 16384 + 300 = 33,268 frames, and three are checked.
  const std::vector<uint32_t> looping = Expand(loop, 3 * (2 * kBlockFrames + 500));
  expected.insert(expected.end(), looping.begin(), looping.end());
  ExpectHeard(expected);
}

TEST_F(Music, WithoutLoopOrRowItLoopsFromItsEndToItsBeginning) {
  FreeMusicList();  // no rows at all
  const uint32_t frames = 2 * kBlockFrames + 5000;
  Write(frames);
  CreateBGMStreamer(kPath);
  CurrentBGMStreamer()->Play();
  // 900 steps mix 115,200 sample frames, just enough for three passes of 37,768.
  RunFrames(900);
  ExpectHeard(Looping(frames, 0, 3 * frames));
}

TEST_F(Music, DataOfWholeBlocksRestartsAtBlockZero) {
  // The data ends exactly on a block border, so no short block marks the end and the next read
  // must go back to block 0.
  const uint32_t frames = 3 * kBlockFrames;
  Write(frames);
  CreateBGMStreamer(kPath);
  CurrentBGMStreamer()->Play();
  RunFrames(1300);
  ExpectHeard(Looping(frames, 0, 3 * frames));
}

// The file's own loop is learned while the piece first plays and then looped
// with sample accuracy; the row is complete afterwards.
struct LearnCase {
  const char* what;
  uint32_t frames;
  uint32_t loopStart;
  // The first frame no longer played, as in Looping; it must lie above loopStart and within
  // frames.
  uint32_t loopEnd;
};

class MusicLearning : public Music, public testing::WithParamInterface<LearnCase> {};

// Plays the file twice: first with a row that learns the loop, then with the completed row. Both
// must sound the same.
TEST_P(MusicLearning, LoopsFromItsLoopEndToItsLoopStart) {
  const LearnCase c = GetParam();
  Write(c.frames, Piece{0, std::make_pair(c.loopStart, c.loopEnd)});
  CreateBGMStreamer(kPath);
  CurrentBGMStreamer()->Play();
  RunFrames(2500);
  // One pass to the loop end, two whole loops and 100 frames of the next, so the jump back is
  // heard three times.
  ExpectHeard(Looping(c.loopEnd, c.loopStart, c.loopEnd + 2 * (c.loopEnd - c.loopStart) + 100));
  const SoundEntry* row = FindSoundEntry(kPath);
  EXPECT_EQ(row->complete, 1);

  // A second play of the same file starts from the learned row.
  heard.clear();
  CreateBGMStreamer(kPath);
  CurrentBGMStreamer()->Play();
  // The end is known before anything is read for playing, so this time the loop comes from the
  // row.
  EXPECT_TRUE(CurrentBGMStreamer()->Loop().endKnown);
  // Throws away what the first play left in the capture, which would otherwise be compared as the
  // second one's start.
  system->Engine().TakeCapturedOutput();
  RunFrames(2500);
  ExpectHeard(Looping(c.loopEnd, c.loopStart, c.loopEnd + 2 * (c.loopEnd - c.loopStart) + 100));
}

// The loop end falls inside a block, on a border, and in the short last block; the last case loops
// over exactly two blocks' length from frame 64. Tests are named by index because GoogleTest names
// may not hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Loops, MusicLearning,
    testing::Values(LearnCase{"inside blocks", 5 * kBlockFrames, kBlockFrames + 1234, 3 * kBlockFrames + 777},
                    LearnCase{"end on a block boundary", 5 * kBlockFrames, 5000, 3 * kBlockFrames},
                    LearnCase{"end in the last short block", 3 * kBlockFrames + 4000, 2 * kBlockFrames + 10,
                              3 * kBlockFrames + 3000},
                    LearnCase{"loop from the first block", 4 * kBlockFrames, 64, 2 * kBlockFrames + 64}),
    [](const testing::TestParamInfo<LearnCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Music, DataFarIntoTheFileIsReadWhole) {
  const uint32_t frames = 2 * kBlockFrames + 100;
  // With more than 20,000 bytes before the samples, each block must be read from the start of the
  // data, not of the file.
  Write(frames, Piece{20000, std::nullopt});
  CreateBGMStreamer(kPath);
  CurrentBGMStreamer()->Play();
  RunFrames(700);
  ExpectHeard(Looping(frames, 0, 2 * frames));
}

TEST_F(Music, MonoAdpcmStreamsAndLoops) {
  std::vector<int16_t> tone(60000);
  // The values run from 100 to 16060 and never reach 0, so the first sample that is not silent
  // marks the start of the music.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i % 400) * 40 + 100);
  const hgtools::AdpcmEncoded encoded = hgtools::EncodeAdpcm(tone, 1, 256);
  folder.Write(kPath, RvwWriter().AddFormat(RvwFormat::Adpcm(1, kRate, 256)).AddData(encoded.bytes).Bytes());
  CreateBGMStreamer(kPath);
  CDirectShowMp3* music = CurrentBGMStreamer();
  ASSERT_TRUE(music->HasVoice());
  EXPECT_EQ(music->TotalFrames(), encoded.bytes.size() * 2);  // two 4-bit frames a byte
  music->Play();
  RunFrames(1200);
  const std::vector<float> mixed = system->Engine().TakeCapturedOutput();
  // A mono block of 256 bytes decodes to 500 frames: 2 from its 7-byte header and 498 from the
  // other 249 bytes. TotalFrames counts 512 a block, so it cannot serve as the period.
  const uint32_t period = static_cast<uint32_t>(encoded.bytes.size() / 256 * 500);  // the whole blocks' frames
  size_t first = 0;
  while (first < mixed.size() && mixed[first] == 0.0f) first += 2;
  ASSERT_GT(mixed.size(), first + 2 * (period + 2000));
  for (size_t i = 0; i < 2000; ++i) {
    ASSERT_EQ(mixed[first + 2 * i], mixed[first + 2 * (period + i)]) << i;  // after the end it starts again
  }
}

// Each file fails for a different reason, and each refusal must log one line and leave an object
// that can still be played, updated and deleted.
TEST_F(Music, FilesThatCannotStreamAreRefusedAndSilent) {
  RvwFormat noAlign = RvwFormat::Pcm(2, kRate, 16);
  noAlign.blockAlign = 0;
  folder.Write("res/BGM/noalign.rvw", RvwWriter().AddFormat(noAlign).AddData(std::vector<uint8_t>(64)).Bytes());
  RvwFormat noBits = RvwFormat::Pcm(1, kRate, 16);
  noBits.bitsPerSample = 0;
  folder.Write("res/BGM/nobits.rvw", RvwWriter().AddFormat(noBits).AddData(std::vector<uint8_t>(64)).Bytes());
  folder.Write("res/BGM/empty.rvw", RvwWriter().AddFormat(RvwFormat::Pcm(1, kRate, 16)).AddData({}).Bytes());
  folder.Write("res/BGM/notrailer.rvw", std::string(100, 'x'));
  for (const char* path : {"res/BGM/noalign.rvw", "res/BGM/nobits.rvw", "res/BGM/empty.rvw", "res/BGM/notrailer.rvw",
                           "res/BGM/missing.rvw"}) {
    hgtools::LogCapture log;
    CDirectShowMp3* music = new CDirectShowMp3();
    EXPECT_FALSE(music->Open(path)) << path;
    EXPECT_FALSE(music->HasVoice()) << path;
    EXPECT_EQ(log.Count(), 1u) << path;
    // Play reports success even without a voice, unlike CDirectSound, whose Play returns false
    // then.
    EXPECT_TRUE(music->Play());
    music->StreamUpdate();
    music->StreamUpdate();
    EXPECT_EQ(music->QueuedCount(), 0);
    delete music;
  }
}

TEST_F(Music, DeletedWhileAReadIsPending) {
  Write(3 * kBlockFrames);
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  CreateBGMStreamer(kPath);
  CurrentBGMStreamer()->Play();
  RunFrames(2);
  EXPECT_EQ(CurrentBGMStreamer()->StreamState(), CDirectShowMp3::kReading);
  RunFrames(3);
  EXPECT_EQ(CurrentBGMStreamer()->StreamState(), CDirectShowMp3::kReading);  // held reads stay pending
  compat::CompleteHeldReads();
  // Finished data is queued on one frame and the next read starts on the following one, hence one
  // frame for each check.
  RunFrames(1);
  EXPECT_EQ(CurrentBGMStreamer()->QueuedCount(), 1);
  RunFrames(1);
  EXPECT_EQ(CurrentBGMStreamer()->StreamState(), CDirectShowMp3::kReading);
  StopBGMStreamer();  // waits for the read before the buffers go
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
  // No read is left over that could still write into freed buffers.
  EXPECT_EQ(compat::CompleteHeldReads(), 0);
}

TEST_F(Music, VolumeAndTheOneCurrentStreamer) {
  Write(kBlockFrames);
  CreateBGMStreamer(kPath);
  CDirectShowMp3* first = CurrentBGMStreamer();
  SetBGMVolume(9);
  // Levels above 5 are cut to 5.
  EXPECT_EQ(first->GetVolume(), 5);
  SetBGMVolume(2);
  EXPECT_EQ(first->GetVolume(), 2);
  EXPECT_TRUE(first->SetLoopAndOverlap(true, true));
  // Replaces the current streamer, so first must not be used from here on. Only null is ruled out
  // below, since a new object could get the old address.
  CreateBGMStreamer(kPath);
  EXPECT_NE(CurrentBGMStreamer(), nullptr);
  StopBGMStreamer();
  // With no streamer left, this and the volume call must simply do nothing.
  UpdateBGMStream();
  SetBGMVolume(3);
}

TEST_F(Music, BuiltInRowsAnswerOnlyTheirOwnPath) {
  SetBuiltInMusicRows({SoundEntry{"res/BGM/piece.wav", 1, 0, 0, 3, 50, 1}});
  EXPECT_EQ(FindSoundEntry("res/BGM/piece.wav")->loopEndLength, 50);
  // A path without a row gets a new, incomplete one, and later lookups return that same row. Once
  // the list is freed nothing is added and only built-in rows answer.
  SoundEntry* added = FindSoundEntry(kPath);
  EXPECT_EQ(added->complete, 0);
  EXPECT_EQ(FindSoundEntry(kPath), added);
  FreeMusicList();
  EXPECT_EQ(FindSoundEntry(kPath), nullptr);
  EXPECT_NE(FindSoundEntry("res/BGM/piece.wav"), nullptr);
}

}  // namespace

namespace {

// The same loop with the engine mixing on its own thread: the voice callback
// and the refill meet under the stream mutex.
TEST(MusicThreads, LoopsWithTheCallbackOnTheEngineThread) {
  compat::VirtualClock clock(5000);
  compat::UseClock(&clock);
  compat::SetOverlappedMode(compat::OverlappedMode::Worker);
  hgtools::ScratchGameFolder folder;
  const uint32_t frames = 3 * kBlockFrames + 2000;
  folder.Write(kPath, RvwWriter()
                          .AddFormat(RvwFormat::Pcm(2, kRate, 16))
                          .AddLoop(kBlockFrames + 500, 3 * kBlockFrames + 1000)
                          .AddData(hgtools::PcmBytes(Indexed(frames)))
                          .Bytes());
  compat::audio::EngineConfig config;
  config.mode = compat::audio::OutputMode::Clock;
  config.sampleRate = kRate;
  config.captureOutput = true;
  // Must be set before Init_SoundSystem creates the engine.
  compat::audio::OverrideEngineConfig(config);
  auto sound = std::make_unique<CWin32Sound>();
  ASSERT_EQ(sound->Init_SoundSystem(), 1);
  CreateMusicList();

  CreateBGMStreamer(kPath);
  CurrentBGMStreamer()->Play();
  for (int frame = 0; frame < 500; ++frame) {
    clock.Advance(48);  // long frames keep the test short; blocks last two seconds
    // Each step adds 48 * 8000 / 1000 = 384 sample frames. Counting from the start keeps rounding
    // from adding up.
    const uint64_t target = (uint64_t{48} * (frame + 1)) * kRate / 1000;
    // Waits until the engine thread has caught up, so the clock cannot run ahead of the refill and
    // starve the voice.
    while (sound->Engine()->FramesMixed() < target) {
      std::this_thread::yield();
    }
    UpdateBGMStream();
  }
  StopBGMStreamer();

  std::vector<uint32_t> heard;
  const std::vector<float> mixed = sound->Engine()->TakeCapturedOutput();
  for (size_t i = 0; i + 1 < mixed.size(); i += 2) {
    const auto left = static_cast<uint32_t>(std::lround(mixed[i] * 32768.0f));
    const auto right = static_cast<int32_t>(std::lround(mixed[i + 1] * 32768.0f));
    if (right != 0) heard.push_back((static_cast<uint32_t>(right - 1) << 15) | left);
  }
  // The loop runs from 16,884 to 50,152. The 500 steps mix 192,000 sample frames, which covers the
  // 150,000 compared.
  const std::vector<uint32_t> expected = Looping(3 * kBlockFrames + 1000, kBlockFrames + 500, 150000);
  ASSERT_GE(heard.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(heard[i], expected[i]) << "at frame " << i;
  }
  FreeMusicList();
  // The engine's thread goes before the clock it follows is taken away.
  sound.reset();
  compat::audio::OverrideEngineConfig(std::nullopt);
  compat::UseClock(nullptr);
}

}  // namespace
