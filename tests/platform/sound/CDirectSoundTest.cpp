// Sound effects: loading by the "rvw" name, silent refusals, restart or queue by the overlap flag, volumes, and a silent game.
#include "platform/sound/CDirectSound.h"

#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "tools/writers/AdpcmEncoder.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/RvwWriter.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

using hgtools::RvwFormat;
using hgtools::RvwWriter;
using soundtest::Ramp;

// Writes small effect files, plays them through CDirectSound on an engine advanced by hand, and
// compares the left channel sample by sample. Most sounds are ramps rising by one, so a value
// tells which sample is playing. The engine's faults and settings are shared by the process, so a
// test that changes them puts them back before it ends.
class Effects : public testing::Test {
 protected:
  void WriteEffect(const char* path, const std::vector<int16_t>& samples) {
    folder.Write(path, RvwWriter().AddFormat(RvwFormat::Pcm(1, 8000, 16)).AddData(hgtools::PcmBytes(samples)).Bytes());
  }

  hgtools::ScratchGameFolder folder;
  soundtest::ManualSoundSystem system;
};

TEST_F(Effects, WavPathLoadsTheRvwFile) {
  WriteEffect("res/se/hit.rvw", Ramp(100, 1000));
  CDirectSound effect;
  // Separators, letter case and extension all differ from the file written, and it must still be
  // found; FileName keeps the path as it was given.
  EXPECT_TRUE(effect.Open("res\\SE\\hit.wav"));
  EXPECT_TRUE(effect.HasVoice());
  EXPECT_EQ(effect.FileName(), "res\\SE\\hit.wav");
  EXPECT_TRUE(effect.Play());
  // Twenty samples beyond the effect's 100, to show that it ends in silence.
  system.Advance(120);
  const std::vector<int> left = system.TakeLeft();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(left[static_cast<size_t>(i)], 1000 + i);
  EXPECT_EQ(left[100], 0);
}

TEST_F(Effects, PlayingTwiceRestartsWithoutOverlap) {
  WriteEffect("a.rvw", Ramp(100, 0));
  CDirectSound effect;
  ASSERT_TRUE(effect.Open("a.wav"));
  effect.Play();
  system.Advance(30);
  // Drops the 70 samples still to come: the second play fills samples 30 to 129.
  effect.Play();
  system.Advance(100);
  const std::vector<int> left = system.TakeLeft();
  EXPECT_EQ(left[29], 29);
  EXPECT_EQ(left[30], 0);  // started again from its first sample
  EXPECT_EQ(left[129], 99);
}

TEST_F(Effects, PlayingTwiceWithOverlapQueuesAfterTheSoundingOne) {
  WriteEffect("a.rvw", Ramp(100, 0));
  CDirectSound effect;
  ASSERT_TRUE(effect.Open("a.wav"));
  // Overlap does not mix the two plays. The second waits its turn and fills samples 100 to 199.
  effect.SetOverlap(true);
  effect.Play();
  system.Advance(30);
  effect.Play();
  system.Advance(200);
  const std::vector<int> left = system.TakeLeft();
  EXPECT_EQ(left[30], 30);  // the first goes on
  EXPECT_EQ(left[99], 99);
  EXPECT_EQ(left[100], 0);  // then the second from its start
  EXPECT_EQ(left[199], 99);
  EXPECT_EQ(left[200], 0);
}

TEST_F(Effects, AdpcmEffectPlays) {
  std::vector<int16_t> tone(2000);
  // A smooth tone with a peak of 9000 suits the lossy coding; the check below allows an error of
  // less than 1500 for any sample.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(9000 * std::sin(static_cast<double>(i) * 0.03));
  const hgtools::AdpcmEncoded encoded = hgtools::EncodeAdpcm(tone, 1, 256);
  folder.Write("tone.rvw", RvwWriter().AddFormat(RvwFormat::Adpcm(1, 8000, 256)).AddData(encoded.bytes).Bytes());
  CDirectSound effect;
  ASSERT_TRUE(effect.Open("tone.wav"));
  effect.Play();
  system.Advance(2000);
  const std::vector<int> left = system.TakeLeft();
  double error = 0;
  for (size_t i = 0; i < tone.size(); ++i) error = std::max(error, std::abs(static_cast<double>(left[i]) - tone[i]));
  EXPECT_LT(error, 1500.0);
}

TEST_F(Effects, VolumeLevelsAreClamped) {
  WriteEffect("a.rvw", Ramp(10, 0));
  CDirectSound effect;
  ASSERT_TRUE(effect.Open("a.wav"));
  // Levels are held between 0 and 5; the last two cases show that both ends themselves are kept.
  const std::pair<int, int> cases[] = {{9, 5}, {-1, 0}, {3, 3}, {5, 5}, {0, 0}};
  for (const auto& [set, got] : cases) {
    effect.SetVolume(set);
    EXPECT_EQ(effect.GetVolume(), got) << set;
  }
  CDirectSound silent;
  // Without a voice the level is not stored, so it reads back as 0.
  silent.SetVolume(3);
  EXPECT_EQ(silent.GetVolume(), 0);
}

TEST_F(Effects, BadFilesLeaveTheEffectSilentAndOpenSaysSo) {
  folder.Write("notrailer.rvw", RvwWriter().AddFormat(RvwFormat::Pcm(1, 8000, 16)).AddData({1, 2}).SetTrailerTags("RIFF", "WAVX").Bytes());
  RvwFormat wide = RvwFormat::Pcm(6, 8000, 16);
  // 24 bytes are two whole frames of six 16-bit channels, so the length of the data gives no
  // reason to refuse it.
  folder.Write("sixchannels.rvw", RvwWriter().AddFormat(wide).AddData(std::vector<uint8_t>(24)).Bytes());
  for (const char* path : {"missing.wav", "notrailer.wav", "sixchannels.wav"}) {
    hgtools::LogCapture log;
    CDirectSound effect;
    EXPECT_FALSE(effect.Open(path)) << path;
    EXPECT_FALSE(effect.HasVoice()) << path;
    // Play and Stop report failure without a voice but add no log line; the one counted below
    // comes from Open.
    EXPECT_FALSE(effect.Play()) << path;
    EXPECT_FALSE(effect.Stop()) << path;
    EXPECT_EQ(log.Count(), 1u) << path;
  }
}

TEST_F(Effects, RefusedSubmissionClosesTheEffect) {
  WriteEffect("a.rvw", Ramp(10, 0));
  CDirectSound effect;
  ASSERT_TRUE(effect.Open("a.wav"));
  compat::audio::EngineFaults faults;
  // Set after Open, so the voice exists and only handing it the samples fails.
  faults.failSubmit = true;
  compat::audio::SetEngineFaults(faults);
  hgtools::LogCapture log;
  EXPECT_FALSE(effect.Play());
  EXPECT_FALSE(effect.HasVoice());
  EXPECT_EQ(log.Count(), 1u);
  compat::audio::SetEngineFaults({});
  // Clearing the fault does not bring the effect back: the failed Play closed its voice for good,
  // and only a new Open could give it one.
  EXPECT_FALSE(effect.Play());
}

// The flags can be set and read without opening a file.
TEST_F(Effects, FlagsAreStored) {
  CDirectSound effect;
  EXPECT_TRUE(effect.SetLoopAndOverlap(true, true));
  EXPECT_TRUE(effect.Loop());
  EXPECT_TRUE(effect.Overlap());
  effect.SetLoop(false);
  EXPECT_FALSE(effect.Loop());
}

TEST(SoundSystem, EngineFailuresLeaveTheGameSilent) {
  hgtools::ScratchGameFolder folder;
  folder.Write("a.rvw", RvwWriter().AddFormat(RvwFormat::Pcm(1, 8000, 16)).AddData({1, 2}).Bytes());
  compat::audio::EngineConfig config;
  config.mode = compat::audio::OutputMode::Manual;
  compat::audio::OverrideEngineConfig(config);
  // The first round fails the engine itself, the second only its mastering voice; both must end
  // the same way.
  for (int fault = 0; fault < 2; ++fault) {
    compat::audio::EngineFaults faults;
    (fault == 0 ? faults.failEngine : faults.failMasteringVoice) = true;
    compat::audio::SetEngineFaults(faults);
    hgtools::LogCapture log;
    {
      // Destroyed at the end of this block, so that Current() can be checked after it is gone.
      CWin32Sound sound;
      EXPECT_EQ(sound.Init_SoundSystem(), 0);
      EXPECT_FALSE(sound.Ready());
      EXPECT_EQ(log.Count(), 1u);  // the message box's text
    }
    EXPECT_EQ(CWin32Sound::Current(), nullptr);  // the shell deletes it
    CDirectSound effect;
    // The file itself can be played, so the refusal comes from the lack of a sound system.
    EXPECT_FALSE(effect.Open("a.wav"));
  }
  // Both settings outlive this test and would silence or redirect the next one.
  compat::audio::SetEngineFaults({});
  compat::audio::OverrideEngineConfig(std::nullopt);
}

TEST(SoundSystem, CreateSoundEffectOpensThePath) {
  hgtools::ScratchGameFolder folder;
  soundtest::ManualSoundSystem system;
  folder.Write("b.rvw", RvwWriter().AddFormat(RvwFormat::Pcm(1, 8000, 16)).AddData({1, 2}).Bytes());
  std::unique_ptr<CSoundBuffer> effect(CreateSoundEffect("b.wav"));
  EXPECT_TRUE(effect->Play());
  // An object comes back even for a missing file, so the caller can use it without a null check;
  // it just does not play. The caller owns it and must delete it.
  std::unique_ptr<CSoundBuffer> missing(CreateSoundEffect("none.wav"));
  EXPECT_FALSE(missing->Play());
}

}  // namespace
