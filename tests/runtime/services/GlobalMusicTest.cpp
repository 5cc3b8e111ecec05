// The game state's music: one start per name, jingles holding the stream, stop, pause and volumes, all on real music files.
#include <gtest/gtest.h>

#include <string>

#include "platform/sound/CDirectShowMp3.h"
#include "platform/sound/MusicList.h"
#include "runtime/Global.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "tests/platform/sound/SoundTestSupport.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tools/writers/RvwWriter.h"

namespace {

using tablestest::TableOf;
using tablestest::Text;

tagCscvBGMList MusicRow(const std::string& name, const std::string& file) {
  tagCscvBGMList row{};
  Text(row.name, name);
  Text(row.folder, "res/BGM");
  Text(row.file, file);
  return row;
}

// A game state whose sound manager knows three pieces of music.
class GlobalMusicTest : public tablestest::DataFolderTest {
 protected:
  GlobalMusicTest() {
    AddTable("BGM_List.dat", TableOf<tagCscvBGMList>({MusicRow("BGM_FIELD", "field.wav"),
                                                      MusicRow("BGM_TOWN", "town.wav"),
                                                      MusicRow("JINGLE_WIN", "win.wav")}));
    LoadTables();
    for (const char* file : {"field", "town", "win"}) {
      folder_.Write(std::string("res/BGM/") + file + ".rvw",
                    hgtools::RvwWriter()
                        .AddFormat(hgtools::RvwFormat::Pcm(1, 8000, 16))
                        .AddData(hgtools::PcmBytes(soundtest::Ramp(4000, 100)))
                        .Bytes());
    }
    CreateMusicList();
    global_ = Global::GetInstance();
    global_->soundMgr = new CSoundMgr();
    global_->soundMgr->LoadBGMList();
    global_->Progress().bgmVolume = 4;
    global_->Progress().seVolume = 3;
  }
  ~GlobalMusicTest() override { Global::DeleteInstance(); }  // the sound manager and the music list go with it

  // The file the music stream plays, or "" when none plays.
  static std::string Playing() {
    const CDirectShowMp3* streamer = CurrentBGMStreamer();
    return streamer != nullptr && streamer->Row() != nullptr ? streamer->Row()->path : "";
  }
  // Marks the stream so a test sees whether it was started again (a new
  // stream takes the save block's volume).
  static void MarkStream() { CurrentBGMStreamer()->SetVolume(0); }
  static bool StreamIsMarked() { return CurrentBGMStreamer() != nullptr && CurrentBGMStreamer()->GetVolume() == 0; }

  soundtest::ManualSoundSystem system_;
  Global* global_ = nullptr;
};

TEST_F(GlobalMusicTest, TheSameNameStartsOnceUntilStopped) {
  ASSERT_NE(global_->PlayBgm("BGM_FIELD"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/field.rvw");
  EXPECT_EQ(CurrentBGMStreamer()->GetVolume(), 4) << "the save block's music volume";
  EXPECT_STREQ(global_->bgmName, "BGM_FIELD");
  MarkStream();
  EXPECT_EQ(global_->PlayBgm("BGM_FIELD"), nullptr);
  EXPECT_TRUE(StreamIsMarked()) << "not started again";

  global_->StopBgm();
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
  EXPECT_STREQ(global_->bgmName, "");
  ASSERT_NE(global_->PlayBgm("BGM_FIELD"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/field.rvw");

  ASSERT_NE(global_->PlayBgm("BGM_TOWN"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/town.rvw");
}

TEST_F(GlobalMusicTest, AJingleHoldsTheStreamUntilItEnds) {
  ASSERT_NE(global_->PlayBgm("BGM_FIELD"), nullptr);
  ASSERT_NE(global_->PlayJingle("JINGLE_WIN"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/win.rvw");
  EXPECT_EQ(global_->PlayBgm("BGM_TOWN"), nullptr);
  EXPECT_EQ(Playing(), "res/BGM/win.rvw") << "the next music waits for the jingle";
  EXPECT_STREQ(global_->bgmName, "BGM_TOWN");

  global_->EndJingle();
  EXPECT_EQ(Playing(), "res/BGM/town.rvw");
  EXPECT_EQ(global_->jingleHash, 0u);
  EXPECT_STREQ(global_->jingleName, "");

  MarkStream();
  global_->EndJingle();  // no jingle: the music that plays is left alone
  EXPECT_TRUE(StreamIsMarked());
}

TEST_F(GlobalMusicTest, AJingleEndsIntoTheMusicItInterrupted) {
  ASSERT_NE(global_->PlayBgm("BGM_FIELD"), nullptr);
  global_->PlayJingle("JINGLE_WIN");
  global_->EndJingle();
  EXPECT_EQ(Playing(), "res/BGM/field.rvw");
}

TEST_F(GlobalMusicTest, StoppingDuringAJingleLeavesTheJingleAndThenSilence) {
  global_->PlayBgm("BGM_FIELD");
  global_->PlayJingle("JINGLE_WIN");
  global_->StopBgm();
  EXPECT_EQ(Playing(), "res/BGM/win.rvw");
  global_->EndJingle();
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
}

TEST_F(GlobalMusicTest, LongNamesAreCutToSixtyThreeCharacters) {
  const std::string longName(100, 'M');
  EXPECT_EQ(global_->PlayBgm(longName.c_str()), nullptr);  // not in the list
  EXPECT_EQ(std::string(global_->bgmName), longName.substr(0, 63));
  global_->PlayJingle(longName.c_str());
  EXPECT_EQ(std::string(global_->jingleName), longName.substr(0, 63));
}

TEST_F(GlobalMusicTest, WithoutASoundManagerNothingChanges) {
  Global::GetInstance()->DeleteSoundMgr();
  CreateMusicList();
  EXPECT_EQ(global_->PlayBgm("BGM_FIELD"), nullptr);
  EXPECT_EQ(global_->PlayJingle("JINGLE_WIN"), nullptr);
  global_->EndJingle();
  global_->StopBgm();
  EXPECT_STREQ(global_->bgmName, "");
  EXPECT_EQ(global_->jingleHash, 0u);
  EXPECT_EQ(global_->FindBGM("BGM_FIELD"), nullptr);
  EXPECT_EQ(global_->PlaySE(0), 0);
  global_->SetBgmPause(0);
  EXPECT_EQ(global_->bgmPause, 1) << "only the flag changes";
  global_->SetBgmPause(1);
  EXPECT_EQ(global_->bgmPause, 0);
}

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
    EXPECT_EQ(CurrentBGMStreamer()->GetVolume(), step.expectedStream) << step.volume << " " << step.mode;
    EXPECT_EQ(global_->bgmPause, step.expectedPause) << step.volume << " " << step.mode;
  }
  CurrentBGMStreamer()->SetVolume(2);
  global_->SetBgmPause(0);  // a pause at volume 0 leaves the stream alone
  EXPECT_EQ(CurrentBGMStreamer()->GetVolume(), 2);
}

TEST_F(GlobalMusicTest, VolumesGoToTheSaveBlockAndTheStream) {
  global_->PlayBgm("BGM_FIELD");
  global_->SetBGMVolume(2);
  EXPECT_EQ(GetBGMVolume(), 2);
  EXPECT_EQ(CurrentBGMStreamer()->GetVolume(), 2);
  global_->SetSEVolume(1);
  EXPECT_EQ(GetSEVolume(), 1);
}

TEST_F(GlobalMusicTest, TheWrappersReachTheSameMusic) {
  ASSERT_NE(FindBGM("BGM_TOWN"), nullptr);
  EXPECT_EQ(FindBGM("BGM_NONE"), nullptr);
  ASSERT_NE(PlayBGM("BGM_FIELD"), nullptr);
  ASSERT_NE(PlayJingle("JINGLE_WIN"), nullptr);
  EXPECT_EQ(PlayBGM("BGM_TOWN"), nullptr);
  EndJingle();
  EXPECT_EQ(Playing(), "res/BGM/town.rvw");
  StopBGM();
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
}

}  // namespace
