// The game state's music: one start per name, jingles holding the stream, stop, pause and volumes, all on real music files.
#include <gtest/gtest.h>

#include <string>

#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using servicestest::MusicSetup;

// Plays named music through the global game state and checks which file the current stream holds,
// its volume, and the names the state remembers. The wanted music and the jingle are remembered
// separately: PlayBgm records its name even while a jingle holds the stream, and EndJingle then
// starts whatever name is recorded at that moment. A restarted stream would report the same file,
// so the tests set the stream's volume to 0 and look whether it is still 0 afterwards.
class GlobalMusicTest : public servicestest::GlobalFixture {
 protected:
  GlobalMusicTest() {
    // The two volumes differ, so a stream that took the effect volume by mistake would show 3
    // instead of 4.
    global_->Progress().bgmVolume = 4;
    global_->Progress().seVolume = 3;
  }

  static std::string Playing() { return MusicSetup::Playing(); }
  // Marks the stream so a test sees whether it was started again (a new
  // stream takes the save block's volume).
  static void MarkStream() { CurrentBGMStreamer()->SetVolume(0); }
  static bool StreamIsMarked() { return MusicSetup::StreamVolume() == 0; }

  // Only these three names can be found; tests use any other name as an unknown one.
  MusicSetup music_{*global_, {"BGM_FIELD", "BGM_TOWN", "JINGLE_WIN"}};
};

TEST_F(GlobalMusicTest, TheSameNameStartsOnceUntilStopped) {
  ASSERT_NE(global_->PlayBgm("BGM_FIELD"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/BGM_FIELD.rvw");
  EXPECT_EQ(MusicSetup::StreamVolume(), 4) << "the save block's music volume";
  EXPECT_STREQ(global_->bgmName, "BGM_FIELD");
  MarkStream();
  // Null here means that nothing was started, because this name is already the recorded one.
  EXPECT_EQ(global_->PlayBgm("BGM_FIELD"), nullptr);
  EXPECT_TRUE(StreamIsMarked()) << "not started again";

  global_->StopBgm();
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
  EXPECT_STREQ(global_->bgmName, "");
  // StopBgm emptied the recorded name, so the same music counts as new again.
  ASSERT_NE(global_->PlayBgm("BGM_FIELD"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/BGM_FIELD.rvw");

  ASSERT_NE(global_->PlayBgm("BGM_TOWN"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/BGM_TOWN.rvw");
}

TEST_F(GlobalMusicTest, AJingleHoldsTheStreamUntilItEnds) {
  ASSERT_NE(global_->PlayBgm("BGM_FIELD"), nullptr);
  ASSERT_NE(global_->PlayJingle("JINGLE_WIN"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/JINGLE_WIN.rvw");
  // Null although the request is accepted: only the name changes now, and the stream follows when
  // the jingle ends.
  EXPECT_EQ(global_->PlayBgm("BGM_TOWN"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/JINGLE_WIN.rvw") << "the next music waits for the jingle";
  EXPECT_STREQ(global_->bgmName, "BGM_TOWN");

  global_->EndJingle();
  EXPECT_EQ(Playing(), "res/BGM/BGM_TOWN.rvw");
  EXPECT_EQ(global_->jingleHash, 0u);
  EXPECT_STREQ(global_->jingleName, "");

  MarkStream();
  global_->EndJingle();  // no jingle: the music that plays is left alone
  EXPECT_TRUE(StreamIsMarked());
}

TEST_F(GlobalMusicTest, AJingleEndsIntoTheMusicItInterrupted) {
  ASSERT_NE(global_->PlayBgm("BGM_FIELD"), nullptr);
  global_->PlayJingle("JINGLE_WIN");
  // The jingle left bgmName at BGM_FIELD, which is how the interrupted music is found again.
  global_->EndJingle();
  EXPECT_EQ(Playing(), "res/BGM/BGM_FIELD.rvw");
}

TEST_F(GlobalMusicTest, StoppingDuringAJingleLeavesTheJingleAndThenSilence) {
  global_->PlayBgm("BGM_FIELD");
  global_->PlayJingle("JINGLE_WIN");
  // While the jingle plays, this only empties the recorded name. EndJingle then has nothing to
  // start and leaves no stream.
  global_->StopBgm();
  EXPECT_EQ(Playing(), "res/BGM/JINGLE_WIN.rvw");
  global_->EndJingle();
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
}

TEST_F(GlobalMusicTest, LongNamesAreCutToSixtyThreeCharacters) {
  const std::string longName(100, 'M');
  EXPECT_EQ(global_->PlayBgm(longName.c_str()), nullptr);  // not in the list
  // An unknown name is recorded even though nothing plays, which makes the cut visible: 63 of the
  // 100 characters remain.
  EXPECT_EQ(std::string(global_->bgmName), longName.substr(0, 63));
  global_->PlayJingle(longName.c_str());
  EXPECT_EQ(std::string(global_->jingleName), longName.substr(0, 63));
}

TEST_F(GlobalMusicTest, WithoutASoundManagerNothingChanges) {
  global_->DeleteSoundMgr();
  EXPECT_EQ(global_->PlayBgm("BGM_FIELD"), nullptr);
  EXPECT_EQ(global_->PlayJingle("JINGLE_WIN"), nullptr);
  global_->EndJingle();
  global_->StopBgm();
  // Without a sound manager PlayBgm does not even record the name, unlike the case of an unknown
  // name.
  EXPECT_STREQ(global_->bgmName, "");
  EXPECT_EQ(global_->jingleHash, 0u);
  EXPECT_EQ(global_->FindBGM("BGM_FIELD"), nullptr);
  EXPECT_EQ(global_->PlaySE(0), 0);
  global_->SetBgmPause(0);
  EXPECT_EQ(global_->bgmPause, 1) << "only the flag changes";
  global_->SetBgmPause(1);
  EXPECT_EQ(global_->bgmPause, 0);
}

// Mode 0 pauses, 1 resumes, and 2 and 7 re-apply the present state. A paused stream gets volume 1,
// or 0 if the saved volume is 0. The steps share one stream and one pause flag, so their order
// matters: the row {0, 2} is paused only because {3, 0} came before it.
TEST_F(GlobalMusicTest, PauseLowersTheMusicAndResumeRestoresIt) {
  struct Step {
    int volume;  // the save block's music volume before the call
    int mode;
    int expectedStream;
    uint8_t expectedPause;
  };
  const Step steps[] = {
      {4, 0, 1, 1},  // pause: volume 1
      {4, 2, 1, 1},  // re-apply while paused
      {4, 1, 4, 0},  // resume: the music volume
      {4, 7, 4, 0},  // re-apply while playing
      {3, 0, 1, 1},
      {0, 2, 0, 1},  // paused at volume 0: the music volume itself
      {0, 1, 0, 0},
  };
  global_->PlayBgm("BGM_FIELD");
  for (const Step& step : steps) {
    global_->Progress().bgmVolume = static_cast<int16_t>(step.volume);
    global_->SetBgmPause(step.mode);
    EXPECT_EQ(MusicSetup::StreamVolume(), step.expectedStream) << step.volume << " " << step.mode;
    EXPECT_EQ(global_->bgmPause, step.expectedPause) << step.volume << " " << step.mode;
  }
  // A volume of 2 matches neither the saved 0 nor the paused 1, so any write to the stream by the
  // next call would show.
  CurrentBGMStreamer()->SetVolume(2);
  global_->SetBgmPause(0);  // a pause at volume 0 leaves the stream alone
  EXPECT_EQ(MusicSetup::StreamVolume(), 2);
}

TEST_F(GlobalMusicTest, VolumesGoToTheSaveBlockAndTheStream) {
  global_->PlayBgm("BGM_FIELD");
  // One call has to change both the saved value, which later streams start with, and the stream
  // already playing.
  global_->SetBGMVolume(2);
  EXPECT_EQ(GetBGMVolume(), 2);
  EXPECT_EQ(MusicSetup::StreamVolume(), 2);
  global_->SetSEVolume(1);
  EXPECT_EQ(GetSEVolume(), 1);
}

TEST_F(GlobalMusicTest, TheWrappersReachTheSameMusic) {
  ASSERT_NE(FindBGM("BGM_TOWN"), nullptr);
  EXPECT_EQ(FindBGM("BGM_NONE"), nullptr);
  ASSERT_NE(PlayBGM("BGM_FIELD"), nullptr);
  ASSERT_NE(PlayJingle("JINGLE_WIN"), nullptr);
  // The free functions must share the jingle state: this returns null only because the jingle
  // started above still holds the stream.
  EXPECT_EQ(PlayBGM("BGM_TOWN"), nullptr);
  EndJingle();
  EXPECT_EQ(Playing(), "res/BGM/BGM_TOWN.rvw");
  StopBGM();
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
}

}  // namespace
