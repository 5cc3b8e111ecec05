// The prototype stage select over a seated hero root: the items its stage table holds, the cursor and its sounds, decide starting a stage (the first without its hand items), the refusals without a row or without a root, and the cut of the hand items.
#include "devtools/proto/ProtoStageSelect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/text/CFontDevice.h"
#include "devtools/DevToolKeys.h"
#include "tests/frontend/MenuTestSupport.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/support/ScreenTexts.h"
#include "tools/writers/MapSettingWriter.h"

namespace protostageselecttest {

using namespace devtoolkeys;
// Hand items with double-byte names, as the game's own tables name them: "木の棒" and "鍋蓋".
constexpr const char* kStick = "\x96\xD8\x82\xCC\x96\x5F";
// The last byte here, 0x57, and the last of kStick, 0x5F, are below 0x80. Only a cut that goes by
// pairs removes such characters whole; one that tests single bytes would leave them behind.
constexpr const char* kLid = "\x93\xE7\x8A\x57";

class StageSelectTest : public roottest::PlayedSceneFixture {
 protected:
  // The base fixture is built first, so global_ is ready when sounds_ takes it.
  StageSelectTest() : sounds_(*global_) {}

  // scene_ is empty until OpenSelect, so that must run before anything asks for the played scene.
  CSeqSkeleton& PlayedScene() override { return *scene_; }

  // A hero root on layer 1 whose stage table has the rows 0..rows-1, each
  // starting the hero with the double-byte hand items; a hero with the items.
  void SeatWithStages(int rows) {
    root_ = SeatRoot(0);
    // The item numbers matter later: 0 is the right hand's item and 1 the left hand's, and the
    // decide test looks for them on the hero.
    DoriItemRow stick = doritest::Item(0, kItemKindFirstEquip + kPartRightHand, 0);
    DoriItemRow lid = doritest::Item(1, kItemKindFirstEquip + kPartLeftHand, 0);
    std::snprintf(stick.name, sizeof stick.name, "%s", kStick);
    std::snprintf(lid.name, sizeof lid.name, "%s", kLid);
    LoadItems({stick, lid});
    root_->State().itemTable = &items_;
    // The root's own hero gives way to one on the item table.
    if (root_->State().ownHero == root_->playerHeroes[0]) root_->State().ownHero = nullptr;
    delete root_->playerHeroes[0];
    // Both pointers take the new hero, since ownHero may have named the one just deleted. It is
    // built on items_, which LoadItems has filled by now.
    root_->State().ownHero = root_->playerHeroes[0] = new CCharDoriPlayer(&items_, 0);
    hgtools::MapSettingWriter stages;
    // Rows are numbered without gaps, so a table of n rows ends at row n - 1. The name carries the
    // number, which lets a test tell from "Stage 18" which row was read.
    for (int id = 0; id < rows; ++id) {
      tagCscvMapSetting& record = stages.Add(id, "Stage " + std::to_string(id), id);
      hgtools::MapSettingWriter::SetStartText(
          record, {"posX=1", "posY=2", std::string("handR=") + kStick, std::string("handL=") + kLid, "time=30"});
    }
    CCscvTable& table = root_->StageTable();
    table.Storage().Assign(roottest::DictionaryOf({{"mapsetting", stages.Bytes()}}));
    ASSERT_EQ(LoadMapSettings(table), rows > 0);
  }
  // Makes a new scene on every call, so a test that loops over cases does not carry the cursor on
  // from the case before.
  void OpenSelect() {
    scene_ = std::make_unique<ProtoStageSelect>();
    scene_->Init(0, "");
  }
  ProtoStageSelect& Select() { return *scene_; }
  // The logical key down for one frame, then up; the effect heard.
  int Press(int key) {
    // The sound is read after the frame with the key down and before the one with it up, so it
    // belongs to the press itself. The second frame lets the same key count as a new press next
    // time.
    Hold({key});
    Frame();
    Hold({key}, false);
    const int heard = sounds_.Heard();
    Frame();
    return heard;
  }
  // The item texts a draw shows (slots 2-4), each emptied first.
  std::vector<std::string> ShownItems() {
    // Without the emptying, text left by an earlier draw could pass for an item that this draw did
    // not show.
    for (int item = 0; item < ProtoStageSelect::kItems; ++item) SetTextSlotF("", 0, 2 + item, 0.0f, 0);
    scene_->Draw();
    std::vector<std::string> shown;
    for (int item = 0; item < ProtoStageSelect::kItems; ++item) {
      shown.push_back(hgtest::SlotText(*global_->fontDevice, 2 + item));
    }
    return shown;
  }
  // The scene asked for, not the one running. The tests take 0 to mean that nothing was requested,
  // which differs from a request for kSceneEmpty.
  int Requested(int layer) { return Layer(layer).requestedSceneId; }

  menutest::EffectSetup sounds_;
  std::unique_ptr<ProtoStageSelect> scene_;
};

TEST_F(StageSelectTest, ItemsAreShownWhileTheTableHoldsTheirRows) {
  // The items stand for rows 2, 3 and 18, and each appears once its row exists. With 18 rows the
  // last is 17, so the third item stays empty; the nineteenth row brings it. Two rows, 0 and 1,
  // show nothing.
  const struct {
    int rows;
    std::vector<std::string> shown;
  } cases[] = {
      {2, {"", "", ""}},
      {3, {"Stage 2", "", ""}},
      {18, {"Stage 2", "Stage 3", ""}},
      {19, {"Stage 2", "Stage 3", "Stage 18"}},
      {61, {"Stage 2", "Stage 3", "Stage 18"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows");
    SeatWithStages(c.rows);
    OpenSelect();
    ASSERT_EQ(Select().Root(), root_);
    // The count stays at three even when rows are missing; only the texts disappear.
    EXPECT_EQ(Select().ItemCount(), ProtoStageSelect::kItems);
    EXPECT_EQ(ShownItems(), c.shown);
  }
}

TEST_F(StageSelectTest, TheCursorStaysWithinTheThreeItemsAndSoundsWhenItMoves) {
  SeatWithStages(19);
  OpenSelect();
  // The cursor stops at both ends instead of wrapping, and a key that cannot move it makes no
  // sound.
  const struct {
    int key;
    int cursor;
    int sound;
  } steps[] = {{kUp, 0, menutest::kSilence},   {kDown, 1, CSoundMgr::kCursor}, {kDown, 2, CSoundMgr::kCursor},
               {kDown, 2, menutest::kSilence}, {kUp, 1, CSoundMgr::kCursor}};
  for (const auto& step : steps) {
    EXPECT_EQ(Press(step.key), step.sound) << "key " << step.key;
    EXPECT_EQ(Select().Cursor(), step.cursor) << "key " << step.key;
  }
}

TEST_F(StageSelectTest, TheThirdItemWithoutItsRowOnlyRefuses) {
  SeatWithStages(18);
  OpenSelect();
  // A marker value that is none of the items' stages, so a refused decide that still wrote its
  // stage would be noticed.
  global_->Progress().worldMapCursor = 7;
  Press(kDown);
  Press(kDown);
  ASSERT_EQ(Select().Cursor(), 2);
  EXPECT_EQ(Press(kDecide), CSoundMgr::kNotAllowed);
  EXPECT_EQ(global_->Progress().worldMapCursor, 7);
  for (int layer : {2, 3, 4}) EXPECT_EQ(Requested(layer), 0) << "layer " << layer;
  EXPECT_EQ(root_->CurrentStage(), 0) << "no stage started";
}

// Each case seats a new root and opens a new select, so the stage and the hero's hands come from
// this decide alone.
TEST_F(StageSelectTest, DecideStartsTheStageTheFirstWithoutItsHandItems) {
  const struct {
    int item;
    int32_t stage;
    bool handsKept;
  } cases[] = {{0, 2, false}, {1, 3, true}, {2, 18, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item);
    SeatWithStages(19);
    OpenSelect();
    while (Select().Cursor() < c.item) Press(kDown);
    // Press is not used here, as it would run a second frame. The sound, the stage and the
    // requests are read right after the frame with the key down.
    Hold({kDecide});
    Frame();
    Hold({kDecide}, false);
    EXPECT_EQ(sounds_.Heard(), CSoundMgr::kDecide);
    EXPECT_EQ(global_->Progress().worldMapCursor, c.stage);
    EXPECT_EQ(root_->CurrentStage(), c.stage);
    // A start asks for the field scene in layer 2 and empties layers 3 and 4.
    EXPECT_EQ(Requested(2), ProtoStageSelect::kFieldSceneId);
    for (int layer : {3, 4}) EXPECT_EQ(Requested(layer), kSceneEmpty) << "layer " << layer;
    CCharDori& hero = *root_->State().ownHero;
    // Items 0 and 1 are the stick and the lid of SeatWithStages. For the first item, stage 2,
    // neither hand may hold its item; for stages 3 and 18 both must.
    EXPECT_EQ(hero.GetPart(kPartRightHand)->item == 0, c.handsKept);
    EXPECT_EQ(hero.GetPart(kPartLeftHand)->item == 1, c.handsKept);
    // The table keeps its row whole for the quest's own starts.
    const tagCscvMapSetting* row = MapSettingAt(&root_->StageTable(), static_cast<uint32_t>(c.stage));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(std::strstr(row->startText, kStick), nullptr);
  }
}

TEST_F(StageSelectTest, CancelReturnsToThePrototypeMenu) {
  SeatWithStages(19);
  OpenSelect();
  Hold({kCancel});
  Frame();
  Hold({kCancel}, false);
  // The menu is requested in layer 1, the select's own layer, and here layer 2 is emptied too.
  EXPECT_EQ(Requested(1), ProtoStageSelect::kMenuSceneId);
  for (int layer : {2, 3, 4}) EXPECT_EQ(Requested(layer), kSceneEmpty) << "layer " << layer;
}

TEST_F(StageSelectTest, WithoutAHeroRootNoItemIsShownAndDecideRefuses) {
  // The layers are added without a root, so the requests checked at the end have layers to be read
  // from.
  AddLayers();
  OpenSelect();
  EXPECT_EQ(Select().Root(), nullptr);
  EXPECT_EQ(ShownItems(), (std::vector<std::string>{"", "", ""}));
  for (int item = 0; item < ProtoStageSelect::kItems; ++item) {
    EXPECT_EQ(Press(kDecide), CSoundMgr::kNotAllowed) << "item " << item;
    Press(kDown);
  }
  // Layer 1 is included, so a refusal must not leave the select either.
  for (int layer : {1, 2, 3, 4}) EXPECT_EQ(Requested(layer), 0) << "layer " << layer;
}

TEST(StageSelectHandItems, OnlyTheDoubleByteValuesAfterTheHandKeysGo) {
  const std::string stick = kStick;
  const std::string lid = kLid;
  // The cut begins right after a hand key and ends at the first single-byte character, so in the
  // third case the lid behind the "x" stays. Double-byte text after "head=" is untouched, and so
  // is a lead byte that has no partner.
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"both hands", "posX=1\nhandR=" + stick + "\nhandL=" + lid + "\ntime=30",
       "posX=1\nhandR=\nhandL=\ntime=30"},
      {"single-byte values stay", "handR=WoodenStick\nhandL=PotLid", "handR=WoodenStick\nhandL=PotLid"},
      {"up to the next single-byte character", "handR=" + stick + "x" + lid + "\n", "handR=x" + lid + "\n"},
      {"the last line without its end", "head=" + stick + "\nhandL=" + lid, "head=" + stick + "\nhandL="},
      {"a lead byte without its second byte", "handR=\x96", "handR=\x96"},
      {"no hand keys", "head=" + stick, "head=" + stick},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char field[64] = {};
    // Strictly smaller, so that at least one zero stays behind the text in the field.
    ASSERT_LT(c.text.size(), sizeof field);
    std::memcpy(field, c.text.data(), c.text.size());
    ProtoStageSelect::CutHandItems(field, sizeof field);
    EXPECT_EQ(std::string(field), c.expected);
    // The text after a cut moves left, and the bytes it frees must be zero. In the first case that
    // is ten bytes, six of the stick and four of the lid.
    for (size_t i = std::strlen(field); i < sizeof field; ++i) ASSERT_EQ(field[i], '\0') << "byte " << i;
  }
}

TEST(StageSelectHandItems, AFieldWithoutItsZeroIsCutWithinItsSize) {
  // "handR=" and double-byte characters to the last byte, guarded on both sides.
  char bytes[2 + 16 + 2];
  std::memset(bytes, 'G', sizeof bytes);
  // The field is bytes 2 to 17 of the array, which leaves two guard bytes on each side: 0 and 1,
  // 18 and 19.
  char* field = bytes + 2;
  std::memcpy(field, "handR=", 6);
  // Five pairs fill bytes 6 to 15, so the field has no ending zero and only the size passed in can
  // stop the cut.
  for (int i = 6; i < 16; i += 2) std::memcpy(field + i, "\x96\xD8", 2);
  ProtoStageSelect::CutHandItems(field, 16);
  EXPECT_EQ(std::string(field, 6), "handR=");
  // All ten bytes after the key were double-byte characters, so each has to be zero now.
  for (int i = 6; i < 16; ++i) EXPECT_EQ(field[i], '\0') << i;
  for (int guard : {0, 1, 18, 19}) EXPECT_EQ(bytes[guard], 'G') << guard;
}

}  // namespace protostageselecttest
