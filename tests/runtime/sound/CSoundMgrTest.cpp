// The sound manager: effects by number from the common and mode lists, by name, volumes, list reloads, refused rows and the music by name.
#include "runtime/sound/CSoundMgr.h"

#include "platform/sound/CDirectShowMp3.h"
#include "platform/sound/CDirectSound.h"
#include "platform/sound/MusicList.h"
#include "tests/platform/sound/SoundTestSupport.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tools/writers/RvwWriter.h"

namespace {

using soundtest::Ramp;
using tablestest::DataFolderTest;
using tablestest::TableOf;
using tablestest::Text;

// Plays effects and music through the sound manager, from tables and sound files written to a
// scratch game folder. The fixture's constructor adds the tables and writes the sounds; an effect
// test then calls LoadTables before the manager's own Load calls. Nothing is heard: the sound
// system is advanced by hand, and the first mixed sample shows which effect played, because the
// ramps start at different values. The music tests build on the same fixture but load the tables
// in their constructor, and they look at the current streamer instead of at samples.
tagCscvSEList SERow(int32_t number, const std::string& name, const std::string& folder, const std::string& file) {
  tagCscvSEList row{};
  row.number = number;
  // A non-zero filler, so that the buffer test can see that loading has reset the field to 0.
  row.bufferSlot = 0xCDCDCDCD;
  Text(row.name, name);
  Text(row.folder, folder);
  Text(row.file, file);
  return row;
}

tagCscvBGMList MusicRow(const std::string& name, const std::string& folder, const std::string& file) {
  tagCscvBGMList row{};
  // Filled with a non-zero value for the same reason as bufferSlot: the row handed back by PlayBGM
  // must hold 0 here.
  row.runtimeWord = 0xCDCDCDCD;
  Text(row.name, name);
  Text(row.folder, folder);
  Text(row.file, file);
  return row;
}

// Effect sounds are ramps whose first sample tells which one plays.
class SoundMgrTest : public DataFolderTest {
 protected:
  SoundMgrTest() {
    // Row 0 is a header with number -1 and no file. It counts as a row, so this list has four rows
    // for three sounds.
    AddTable("CommonSE.dat", TableOf<tagCscvSEList>({
                                 SERow(-1, "CommonSE", "", ""),
                                 SERow(0, "SE_DECIDE", "res/se", "decide.wav"),
                                 SERow(1, "SE_CURSOR", "res/se", "cursor.wav"),
                                 SERow(2, "SE_CANCEL", "res/se", "cancel.wav"),
                             }));
    // Number 1 and the name SE_CURSOR also stand in the common list, so a search of the wrong list
    // would show as 9000 or 6000. The numbers are out of order too: 20 stands in row 3, behind 21
    // in row 2, so a number can't be used as a row index.
    AddTable("DoriSE.dat", TableOf<tagCscvSEList>({
                               SERow(-1, "DoriSE", "", ""),
                               SERow(1, "SE_MODE_ONE", "res/se", "modeone.wav"),
                               SERow(21, "SE_SWORD", "res/se", "sword.wav"),
                               SERow(20, "SE_DASH", "res/se", "dash.wav"),
                               SERow(22, "SE_CURSOR", "res/se", "modecursor.wav"),
                           }));
    // Reuses number 20 with another sound and has no 21, which lets the replacement test tell the
    // new list from the old one.
    AddTable("KnightSE.dat", TableOf<tagCscvSEList>({SERow(-1, "KnightSE", "", ""),
                                                     SERow(20, "SE_GUARD", "res/se", "guard.wav")}));
    struct Sound {
      const char* file;
      int base;
    };
    for (const Sound& sound : {Sound{"decide", 1000}, Sound{"cursor", 2000}, Sound{"cancel", 3000},
                               Sound{"modeone", 9000}, Sound{"sword", 5000}, Sound{"dash", 4000},
                               Sound{"modecursor", 6000}, Sound{"guard", 7000}}) {
      // The files end in .rvw although the rows name .wav files; the manager has to make the
      // change when it loads them.
      WriteEffect(std::string("res/se/") + sound.file + ".rvw", sound.base);
    }
  }

  // Writes 50 samples, few enough for the effect to be over after the Advance(60) in
  // FirstSampleAfter. A longer effect would run on into the next check.
  void WriteEffect(const std::string& path, int base) {
    folder_.Write(path, hgtools::RvwWriter()
                            .AddFormat(hgtools::RvwFormat::Pcm(1, 8000, 16))
                            .AddData(hgtools::PcmBytes(Ramp(50, base)))
                            .Bytes());
  }

  // The first sample mixed after the call, or 0 when nothing sounds; every
  // effect has ended when it returns.
  int FirstSampleAfter(int result, int expectedResult) {
    // The play call is this function's argument, so it has already run when the body starts and
    // the sound is waiting to be mixed.
    EXPECT_EQ(result, expectedResult);
    system_.Advance(60);
    const std::vector<int> left = system_.TakeLeft();
    return left.empty() ? 0 : left[0];
  }

  // As a member it is built before the test body and destroyed after it, so it outlives the
  // manager that each test makes as a local.
  soundtest::ManualSoundSystem system_;
};

TEST_F(SoundMgrTest, NumbersBelowTwentyPlayFromTheCommonListWhileAModeListIsLoaded) {
  LoadTables();
  CSoundMgr sound;
  sound.LoadCommonSE();
  sound.LoadSEList("DoriSE.dat");
  // Expects cursor.wav of the common list. The mode list's own number 1, modeone.wav, would give
  // 9000.
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(CSoundMgr::kCursor), 1), 2000);
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(CSoundMgr::kDecide), 1), 1000);
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(20), 1), 4000);
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(21), 1), 5000);
}

TEST_F(SoundMgrTest, NumbersNoRowHoldsAnswerTheRowCount) {
  LoadTables();
  CSoundMgr sound;
  EXPECT_EQ(sound.PlaySE(1), 0);  // no lists yet
  sound.LoadCommonSE();
  EXPECT_EQ(sound.PlaySE(25), 0);  // no mode list
  // 7 is below 20, so the common list is searched; it has four rows with its header, hence the
  // answer 4. The number 99 below goes to the mode list and gets 5 in the same way.
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(7), 4), 0);
  sound.LoadSEList("DoriSE.dat");
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(99), 5), 0);
  // -1 is below 20 and matches the header of the common list. The row is found, so the answer is
  // not the row count but 0, for a row without a buffer.
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(-1), 0), 0);  // the header row has no sound
}

TEST_F(SoundMgrTest, ByNameTheCommonListComesFirst) {
  LoadTables();
  CSoundMgr sound;
  sound.LoadCommonSE();
  sound.LoadSEList("DoriSE.dat");
  // Both lists have this name; 2000 is the common one, while the mode list's modecursor.wav would
  // give 6000.
  EXPECT_EQ(FirstSampleAfter(sound.PlaySEByName("SE_CURSOR"), 1), 2000);
  EXPECT_EQ(FirstSampleAfter(sound.PlaySEByName("SE_SWORD"), 1), 5000);
  // Names are compared with their case. A name not found answers 0, unlike a number not found,
  // which answers the row count.
  EXPECT_EQ(FirstSampleAfter(sound.PlaySEByName("se_sword"), 0), 0);
  ASSERT_NE(CSoundMgr::FindSE("SE_DASH", sound.ModeList()), nullptr);
  EXPECT_EQ(CSoundMgr::FindSE("SE_DASH", sound.ModeList())->number, 20);
  // FindSE looks in the list it is given and does not fall back to the other one.
  EXPECT_EQ(CSoundMgr::FindSE("SE_DASH", sound.CommonList()), nullptr);
}

TEST_F(SoundMgrTest, EveryRowButTheHeaderGetsItsOwnBuffer) {
  LoadTables();
  CSoundMgr sound;
  sound.LoadCommonSE();
  const CSoundMgr::SEList& common = sound.CommonList();
  ASSERT_EQ(common.Count(), 4);
  // Buffers share the index of their rows, so the header's place stays there as a null entry. Code
  // that walks the buffers has to start at 1 or check for null.
  EXPECT_EQ(common.Buffer(0), nullptr);
  for (int i = 1; i < 4; ++i) {
    // The cast gives null for a missing buffer as well as for one of another type, so the next
    // check covers both.
    auto* effect = dynamic_cast<CDirectSound*>(common.Buffer(i));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->HasVoice());
    EXPECT_EQ(common.Row(i)->bufferSlot, 0u);
  }
  // Folder and file are joined with a backslash, and the buffer keeps the .wav name of the row
  // although the file on disk ends in .rvw.
  EXPECT_EQ(dynamic_cast<CDirectSound*>(common.Buffer(1))->FileName(), "res/se\\decide.wav");
}

TEST_F(SoundMgrTest, ASecondModeListReplacesTheFirst) {
  LoadTables();
  CSoundMgr sound;
  sound.LoadSEList("DoriSE.dat");
  sound.LoadSEList("KnightSE.dat");
  EXPECT_EQ(sound.ModeList().Count(), 2);
  // The first list had five buffers. Two shows that they were dropped and not kept in front of the
  // new ones.
  EXPECT_EQ(sound.ModeList().buffers.size(), 2u);
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(20), 1), 7000);
  // 21 belonged to the first list. The answer 2 is the row count of the new list, header included.
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(21), 2), 0);
}

TEST_F(SoundMgrTest, StopSE20AndVolumes) {
  LoadTables();
  CSoundMgr sound;
  sound.LoadCommonSE();
  sound.LoadSEList("DoriSE.dat");
  sound.PlaySE(20);
  // Mixes a part of the effect first, so that the stop comes in the middle of a sound.
  system_.Advance(5);
  sound.StopSE20();
  // Throws away what was mixed before the stop; those samples are not 0 and would fail the loop
  // below.
  system_.TakeLeft();
  system_.Advance(10);
  for (int sample : system_.TakeLeft()) EXPECT_EQ(sample, 0);
  sound.SetSEVolume(0);
  // The volume applies to both lists. The inner loop starts at 1 because the header row has no
  // buffer to ask.
  for (const auto* list : {&sound.CommonList(), &sound.ModeList()}) {
    for (int i = 1; i < list->Count(); ++i) EXPECT_EQ(list->Buffer(i)->GetVolume(), 0);
  }
  // At volume 0 the effect still counts as played and answers 1; it is just silent.
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(1), 1), 0);
  sound.SetSEVolume(9);
  // 9 is held to 5, the top level.
  EXPECT_EQ(sound.CommonList().Buffer(1)->GetVolume(), 5);
}

TEST_F(SoundMgrTest, ListsOfOtherRowsAndRowsLeavingTheGameFolderAreRefused) {
  // One row of 200 bytes, which is not the size of a tagCscvSEList, so the list is refused as a
  // whole.
  AddTable("BadSE.dat", hgtools::TableWriter(200).Add(std::vector<uint8_t>(200)).Bytes());
  // In res/../../se the first .. leads back to the game folder and the second one leaves it. The
  // good row after it shows that one refused row does not stop the rest of the list.
  AddTable("FarSE.dat", TableOf<tagCscvSEList>({SERow(-1, "FarSE", "", ""),
                                                SERow(20, "SE_FAR", "res/../../se", "far.wav"),
                                                SERow(21, "SE_NEAR", "res/se", "sword.wav")}));
  LoadTables();
  CSoundMgr sound;
  sound.LoadSEList("BadSE.dat");
  EXPECT_EQ(sound.ModeList().Count(), 0);
  EXPECT_EQ(sound.PlaySE(20), 0);
  EXPECT_EQ(log_.Count(), 1u);
  sound.LoadSEList("FarSE.dat");
  // The refused row stays in the list without a buffer. That is why PlaySE(20) finds it and
  // answers 0 instead of the row count 3.
  EXPECT_EQ(sound.ModeList().Buffer(1), nullptr);
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(20), 0), 0);
  EXPECT_EQ(FirstSampleAfter(sound.PlaySE(21), 1), 5000);
  // One message for the list of the wrong size and one more for the row outside the game folder.
  EXPECT_EQ(log_.Count(), 2u);
}

// Adds a music list to the effect fixture. The tables are loaded in the constructor, so the tests
// only write the music files they need and call LoadBGMList.
class MusicTest : public SoundMgrTest {
 protected:
  MusicTest() {
    CreateMusicList();
    // The three cases of a music path: an extension to be replaced, no extension at all, and a
    // folder that starts at the root and so lies outside the game folder.
    AddTable("BGM_List.dat", TableOf<tagCscvBGMList>({MusicRow("BGM_TITLE", "res/BGM", "title.wav"),
                                                      MusicRow("BGM_PLAIN", "res/BGM", "plain"),
                                                      MusicRow("BGM_FAR", "/music", "far.wav")}));
    LoadTables();
  }
  // Runs before the base class's members are destroyed, so the stream is stopped while the sound
  // system still exists, even if a test ended early.
  ~MusicTest() override {
    StopBGMStreamer();
    FreeMusicList();
  }

  // 4000 samples at 8000 per second make half a second, long enough for the stream to be still
  // playing when a test looks at it.
  void WriteMusic(const std::string& path) {
    folder_.Write(path, hgtools::RvwWriter()
                            .AddFormat(hgtools::RvwFormat::Pcm(1, 8000, 16))
                            .AddData(hgtools::PcmBytes(Ramp(4000, 100)))
                            .Bytes());
  }
};

TEST_F(MusicTest, RowsPlayFromTheirRvwFile) {
  WriteMusic("res/BGM/title.rvw");
  WriteMusic("res/BGM/plain");
  CSoundMgr sound;
  sound.LoadBGMList();
  // title.wav becomes title.rvw, while a name without an extension is used as it stands.
  EXPECT_EQ(CSoundMgr::MusicPath(*sound.FindBGM("BGM_TITLE")), "res/BGM/title.rvw");
  EXPECT_EQ(CSoundMgr::MusicPath(*sound.FindBGM("BGM_PLAIN")), "res/BGM/plain");
  const tagCscvBGMList* row = sound.PlayBGM("BGM_TITLE");
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->name, "BGM_TITLE");
  EXPECT_EQ(row->runtimeWord, 0u);
  ASSERT_NE(CurrentBGMStreamer(), nullptr);
  EXPECT_TRUE(CurrentBGMStreamer()->HasVoice());
  EXPECT_EQ(CurrentBGMStreamer()->StreamState(), CDirectShowMp3::kWaitForRoom);
  sound.SetBGMVolume(2);
  EXPECT_EQ(CurrentBGMStreamer()->GetVolume(), 2);
  ASSERT_NE(sound.PlayBGM("BGM_PLAIN"), nullptr);
  // The streamer is asked for again because starting another piece can put a new one in place of
  // the old.
  ASSERT_NE(CurrentBGMStreamer(), nullptr);
  EXPECT_TRUE(CurrentBGMStreamer()->HasVoice());
  sound.StopBGM();
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
}

TEST_F(MusicTest, UnknownNamesAndFarPathsChangeNothing) {
  WriteMusic("res/BGM/title.rvw");
  CSoundMgr sound;
  // The file exists, but without a loaded list the name can't be found.
  EXPECT_EQ(sound.PlayBGM("BGM_TITLE"), nullptr);  // no list yet
  sound.LoadBGMList();
  ASSERT_NE(sound.PlayBGM("BGM_TITLE"), nullptr);
  // Kept to compare addresses: after the three refused calls the same streamer must still be
  // current, neither stopped nor replaced.
  CDirectShowMp3* playing = CurrentBGMStreamer();
  EXPECT_EQ(sound.PlayBGM("BGM_NONE"), nullptr);
  EXPECT_EQ(sound.PlayBGM("bgm_title"), nullptr);
  EXPECT_EQ(sound.PlayBGM("BGM_FAR"), nullptr);
  EXPECT_EQ(CurrentBGMStreamer(), playing);
  // The four refused calls leave one message between them, so a name that isn't found is not in
  // itself logged each time.
  EXPECT_EQ(log_.Count(), 1u);
}

TEST_F(MusicTest, DeletingTheManagerStopsTheMusic) {
  WriteMusic("res/BGM/title.rvw");
  {
    // The inner block ends the manager's life before the last check. The fixture's destructor
    // stops the stream too, but that comes too late to prove anything here.
    CSoundMgr sound;
    sound.LoadBGMList();
    sound.PlayBGM("BGM_TITLE");
    ASSERT_NE(CurrentBGMStreamer(), nullptr);
  }
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
}

}  // namespace
