// The town's drawing: which back and front pictures it takes, the props' shadows, when the entry panel shows and the panel's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modes/dori/root/SkyBand.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/FlagSet.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/dori/battle/DrawProbe.h"
#include "tests/modes/dori/town/TownFixture.h"
#include "tools/writers/ScratchGameFolder.h"

namespace towntest {
namespace {

using hgtools::TownTableWriter;

// Black with 0x2F in the top byte, the same byte that drops to 0x80 for the panel's disabled
// colours. An object and its shadow share one texture id, so this colour is what tells their
// packets apart.
constexpr uint32_t kShadowColour = 0x2F000000u;
constexpr int32_t kPanelSheet = 64;

// A sky index other than 0 wins outright: sky 3 with code 1 stays 3. Only at sky 0 in the new look
// does the code count, where 1, 4 and 6 give 4, 5 and 6, while codes such as 2 or 9 fall back to
// 0.
TEST(TownBackPictureTest, TheSkyIndexOrInTheNewLookTheSettingCodeChooses) {
  struct Case {
    int32_t sky, code;
    bool classic;
    int32_t picture;
  };
  const Case cases[] = {
      {0, 0, false, 0}, {0, 1, false, 4}, {0, 4, false, 5}, {0, 6, false, 6}, {0, 2, false, 0},
      {0, 9, false, 0}, {3, 1, false, 3}, {0, 1, true, 0},  {2, 6, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sky " << c.sky << " code " << c.code << " classic " << c.classic);
    EXPECT_EQ(CDoriTown::BackPictureOf(c.sky, c.code, c.classic), c.picture);
  }
}

// The slot is 34 + code / 4 and the name is (code % 4) * 64 as text, so code 9 gives slot 36 and
// "64". Codes below 0 or above 15 return -1, and the name is then left unchecked.
TEST(TownFrontPictureTest, FourCodesToASlotFromSlot34) {
  struct Case {
    int32_t code;
    int slot;
    const char* name;
  };
  const Case cases[] = {
      {0, 34, "0"}, {3, 34, "192"}, {4, 35, "0"}, {9, 36, "64"}, {15, 37, "192"},
      {16, -1, ""},  // past slot 37 the town's own sheets begin
      {-1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    char name[16] = {};
    EXPECT_EQ(CDoriTown::FrontSlotOf(c.code, name, sizeof name), c.slot);
    if (c.slot >= 0) {
      EXPECT_STREQ(name, c.name);
    }
  }
}

class TownDrawTest : public TownFixture {
 protected:
  hgtools::ScratchGameFolder folder_;

  // The packets entered since the last call, and the manager emptied.
  std::vector<DrawPacket> Drawn() {
    std::vector<DrawPacket> packets;
    CDrawMgr* manager = global_->drawMgr;
    // Packets are copied out before the flush, since the flush empties the manager. Tests also
    // call this and drop the result, so that packets left from starting the town are not counted
    // with those of the call under test.
    for (int i = 0; i < manager->PacketCount(); ++i) packets.push_back(manager->OrderedPacket(i));
    manager->Flush();
    return packets;
  }
  // The object at layout x 120 has its centre at (120 + 64) / 0.375 = 490.67 and a zone 64 wide,
  // so the zone starts at 458. Standing the hero there is what brings up entry 0 on the panel.
  CDoriTown& GoddessTown() {
    TownTableWriter town;
    town.Setting("");
    TownTableWriter::SetEntry(town.Object(1, 0, 120, 64), 0, CDoriTown::kEntryGoddess, "Goddess", "Pray");
    SetTown(town);
    return StandAt(458.0f);
  }
};

// Codes 1 and 6 both count and the later one wins. The row with code 5 comes last in the table but
// needs flag 300, so it must not displace 6.
TEST_F(TownDrawTest, TheLastCountedSettingRowChoosesTheLayers) {
  TownTableWriter town;
  town.Setting("", 1);
  town.Setting("", 6);
  town.Setting("", 5).requiredFlag = 300;  // does not count: its flag is clear
  town.Object(1, 0, 120, 64);
  SetTown(town);
  // Sky index 0 leaves the choice to the setting code; any other index would pick the back picture
  // itself.
  root_->skyIndex = 0;
  CDoriTown& started = Start();
  EXPECT_EQ(started.LastSettingCode(), 6);
  EXPECT_EQ(started.BackPicture(), DataClassicLook() ? 0 : 6);
  EXPECT_FLOAT_EQ(started.FrontHeight(), DataClassicLook() ? 344.0f : 480.0f);
}

TEST_F(TownDrawTest, OnlyTheChosenBackAndFrontPicturesStayBuilt) {
  ASSERT_FALSE(DataClassicLook());
  battletest::LoadSheet(graphics_, folder_, 21, {"0", "64", "256", "320"});
  battletest::LoadSheet(graphics_, folder_, 34, {"0", "64", "128", "192"});
  battletest::LoadSheet(graphics_, folder_, 35, {"0"});
  // Two pictures the town will not choose are built beforehand. Without this, the checks below
  // that they are not built would pass even if starting the town released nothing.
  ASSERT_GE(graphics_.BuildCatByName(21, "0"), 0);
  ASSERT_GE(graphics_.BuildCatByName(35, "0"), 0);
  TownTableWriter town;
  town.Setting("", 1);  // sky index 0: back picture 4, front picture "64" of slot 34
  town.Object(1, 0, 120, 64);
  SetTown(town);
  root_->skyIndex = 0;
  CDoriTown& started = Start();
  EXPECT_EQ(started.BackPicture(), 4);
  // The second number is the position in the list of names loaded above, not the picture number:
  // "256" is third in slot 21, hence 2, and "64" is second in slot 34, hence 1.
  EXPECT_EQ(started.BackTexture(), MakeSubTextureId(21, 2));
  EXPECT_EQ(started.FrontTexture(), MakeSubTextureId(34, 1));
  EXPECT_TRUE(battletest::IsBuilt(graphics_, 21, "256"));
  EXPECT_FALSE(battletest::IsBuilt(graphics_, 21, "0"));
  EXPECT_TRUE(battletest::IsBuilt(graphics_, 34, "64"));
  EXPECT_FALSE(battletest::IsBuilt(graphics_, 35, "0"));
  // Both are drawn, tinted alike; the fixture's sky period (balance row 3) is
  // 0, which stands the back picture still rather than dividing by it.
  ASSERT_EQ(sky::PeriodMs(), 0);
  // Throws away whatever starting the town queued, so the counts below cover DrawBackLayers alone.
  Drawn();
  started.DrawBackLayers();
  int back = 0;
  int front = 0;
  for (const DrawPacket& packet : Drawn()) {
    EXPECT_TRUE(std::isfinite(packet.x));
    back += packet.textureId == started.BackTexture() ? 1 : 0;
    if (packet.textureId == started.FrontTexture()) {
      ++front;
      EXPECT_FLOAT_EQ(packet.width, 1280.0f);
      EXPECT_FLOAT_EQ(packet.height, 480.0f);
    }
  }
  // The back picture may take several packets, so only a minimum is asked, while the front must be
  // a single packet of 1280 by 480.
  EXPECT_GE(back, 1);
  EXPECT_EQ(front, 1);
}

TEST_F(TownDrawTest, OnlyPropPicturesCastAShadowAndOnlyInTheNewLook) {
  ASSERT_FALSE(DataClassicLook());
  struct Case {
    int32_t picture;
    int shadows;
  };
  // 107 and 108 sit on either side of the limit within one sheet: the first casts a shadow, the
  // second does not. Pictures 12 and 140 come from other sheets whose cells count as props, and
  // picture 0 is a large one without a shadow.
  const Case cases[] = {{76 + 31, 1}, {76 + 32, 0}, {12, 1}, {0, 0}, {140, 1}};
  for (const bool classic : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "picture " << c.picture << " classic " << classic);
      // The look is set before the town is started, so that starting and drawing both run under
      // the same look.
      SetClassicLook(classic);
      TownTableWriter town;
      town.Setting("");
      town.Object(1, c.picture, 120, 32);
      SetTown(town);
      CDoriTown& started = Start();
      Drawn();
      started.DrawObjects();
      int shadows = 0;
      int objects = 0;
      for (const DrawPacket& packet : Drawn()) {
        // Keeps the object's own packet and its shadow, which use the same texture, and skips
        // anything else DrawObjects may queue.
        if (packet.textureId != started.Object(0).textureId) continue;
        ++objects;
        if (packet.colour[0] == kShadowColour) ++shadows;
      }
      EXPECT_EQ(shadows, classic ? 0 : c.shadows);
      // The total is checked as well, so a second copy in some other colour would fail too:
      // picture 12 gives 2 packets in the new look and 1 in the classic one.
      EXPECT_EQ(objects, 1 + (classic ? 0 : c.shadows));
    }
  }
  // The look outlives the town, so it is put back for later tests that assert the new look. The
  // checks in the loop are EXPECTs, which let the test run on to this line after a mismatch.
  SetClassicLook(false);
}

TEST_F(TownDrawTest, AnObjectWhoseFlagFailsIsNotDrawn) {
  TownTableWriter town;
  town.Setting("");
  town.Object(1, 0, 120, 64).requiredFlag = 300;
  SetTown(town);
  CDoriTown& started = Start();
  Drawn();
  started.DrawObjects();
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(TownDrawTest, NewsMarkersFollowTheirRowsFlags) {
  TownTableWriter town;
  town.Setting("");
  town.Object(1, 0, 60, 64);
  town.Object(CDoriTown::kNewsRow, 1, 200, 64).requiredFlag = 300;
  SetTown(town);
  CDoriTown& started = Start();
  EXPECT_EQ(started.Object(0).markerSlot, -1);
  // The marker slot is given out at the start even though flag 300 is still clear; the flag
  // decides only whether the marker is hidden.
  ASSERT_GE(started.Object(1).markerSlot, 0);
  CAnimeSlot* marker = started.AnimePool().Find("unit_01");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker, started.AnimePool().Slot(started.Object(1).markerSlot));
  ASSERT_NE(marker->Drawable(), nullptr);
  EXPECT_EQ(marker->Drawable()->packet.textureId, 65);
  // Going back to clear at the end shows that the marker is hidden again, not just revealed once.
  // DrawObjects must run after each change, as it is what brings the hidden bit up to date.
  for (const bool flagSet : {false, true, false}) {
    SCOPED_TRACE(flagSet);
    global_->eventFlags->Set(300, flagSet ? 1 : 0);
    started.DrawObjects();
    Drawn();
    EXPECT_EQ((marker->GetFlags() & CAnimeSlot::kHidden) != 0, !flagSet);
  }
}

TEST_F(TownDrawTest, TheEntryPanelHidesForPauseStatusWindowAndAStoppedTimer) {
  CDoriTown& town = GoddessTown();
  ASSERT_EQ(town.View(0).kind, CDoriTown::kEntryGoddess);
  // The goddess picture on the panel: texture 64 at y 588.
  auto goddessDrawn = [&] {
    Drawn();
    town.DrawEntryPanel(0.0f, 40.0f);
    for (const DrawPacket& packet : Drawn()) {
      if (packet.textureId == kPanelSheet && packet.y == 588.0f && packet.srcV == 192.0f) return true;
    }
    return false;
  };
  struct Case {
    int32_t questState;
    bool timerOn;
    bool shown;
  };
  // Each hidden range is tested at its ends and just outside them: the pause hides the panel from
  // its opening to its closing state but not while merely asked for, and the status window does
  // likewise. The last row shows that a stopped timer hides it in an otherwise ordinary state.
  const Case cases[] = {
      {root_->State().questState, true, true},
      {CDoriZemra::kQuestPauseAsked, true, true},
      {CDoriZemra::kQuestPauseOpen, true, false},
      {CDoriZemra::kQuestPaused, true, false},
      {CDoriZemra::kQuestPauseClose, true, false},
      {CDoriZemra::kQuestPauseClose + 1, true, true},
      {CDoriZemra::kQuestStatusOpen - 1, true, true},
      {CDoriZemra::kQuestStatusOpen, true, false},
      {CDoriZemra::kQuestStatus, true, false},
      {CDoriZemra::kQuestStatusClose, true, false},
      {CDoriZemra::kQuestStatusClose + 1, true, true},
      {root_->State().questState, false, false},
  };
  const int32_t state = root_->State().questState;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quest state " << c.questState << " timer " << c.timerOn);
    root_->State().questState = c.questState;
    if (c.timerOn) {
      root_->questFlags |= CDoriZemra::kQuestTimerOn;
    } else {
      root_->questFlags &= ~CDoriZemra::kQuestTimerOn;
    }
    EXPECT_EQ(town.EntryPanelShown(), c.shown);
    // The predicate and the real drawing are checked separately, so they cannot drift apart
    // unnoticed.
    EXPECT_EQ(goddessDrawn(), c.shown);
  }
  root_->State().questState = state;
  root_->questFlags |= CDoriZemra::kQuestTimerOn;
}

TEST_F(TownDrawTest, PanelNumbersDrawASignAndTheirDigits) {
  struct Glyph {
    float x, u, v;
  };
  struct Case {
    int32_t value;
    bool enabled;
    int width;
    uint32_t colour;
    std::vector<Glyph> glyphs;
  };
  // A digit d is cut at u = 192 + 16 * d, v = 480, so 7 is at 304. Zero takes a plus sign. The
  // first digit stands 16 after the sign and later ones 18 apart. The returned width is 36 for one
  // digit and stays at 54 for two or more, even for the lowest int32, whose magnitude does not fit
  // in an int32.
  const Case cases[] = {
      {7, true, 36, 0xFFBDBDBDu, {{100, 192, 496}, {116, 304, 480}}},
      {0, false, 36, 0x80BDBDBDu, {{100, 192, 496}, {116, 192, 480}}},
      {-12, true, 54, 0xFFBD5858u, {{100, 352, 480}, {116, 208, 480}, {134, 224, 480}}},
      {305, true, 54, 0xFFBDBDBDu, {{100, 192, 496}, {116, 240, 480}, {134, 192, 480}, {152, 272, 480}}},
      {-2147483647 - 1, false, 54, 0x80BD5858u,
       {{100, 352, 480}, {116, 224, 480}, {134, 208, 480}, {152, 256, 480}, {170, 304, 480}, {188, 256, 480},
        {206, 320, 480}, {224, 240, 480}, {242, 288, 480}, {260, 256, 480}, {278, 320, 480}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Drawn();
    EXPECT_EQ(CDoriTown::DrawPanelNumber(c.value, 100.0f, 50.0f, c.enabled), c.width);
    std::vector<DrawPacket> drawn = Drawn();
    // Sorting by x puts the glyphs in reading order, so the test does not depend on the order in
    // which the manager returns them.
    std::sort(drawn.begin(), drawn.end(), [](const DrawPacket& a, const DrawPacket& b) { return a.x < b.x; });
    ASSERT_EQ(drawn.size(), c.glyphs.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(drawn[i].textureId, kPanelSheet);
      EXPECT_FLOAT_EQ(drawn[i].x, c.glyphs[i].x);
      // Glyphs sit 16 below the y passed in: 50 + 16.
      EXPECT_FLOAT_EQ(drawn[i].y, 66.0f);
      EXPECT_FLOAT_EQ(drawn[i].srcU, c.glyphs[i].u);
      EXPECT_FLOAT_EQ(drawn[i].srcV, c.glyphs[i].v);
      EXPECT_EQ(drawn[i].colour[0], c.colour);
    }
  }
}

// u is 192 + 32 * (icon % 6) and v is 384 + 32 * (icon / 6). Icon 17 is column 5 of row 2, which
// gives 352 and 448.
TEST_F(TownDrawTest, PanelIconsComeFromASixWideGrid) {
  struct Case {
    int icon;
    bool enabled;
    float u, v;
    uint32_t colour;
  };
  const Case cases[] = {{0, true, 192, 384, 0xFFFFFFFFu}, {5, true, 352, 384, 0xFFFFFFFFu},
                        {17, false, 352, 448, 0x80FFFFFFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    Drawn();
    EXPECT_EQ(CDoriTown::DrawPanelIcon(c.icon, 10.0f, 20.0f, c.enabled), 32);
    const std::vector<DrawPacket> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].srcU, c.u);
    EXPECT_FLOAT_EQ(drawn[0].srcV, c.v);
    EXPECT_EQ(drawn[0].colour[0], c.colour);
  }
}

}  // namespace
}  // namespace towntest
