// The node kinds: parameter formats, scaled layouts, sprites and tiling, offsets, text lines, animations and events.
#include <cmath>

#include "runtime/anim/CAnimeSlot.h"
#include "runtime/ui/design/CUIAnime.h"
#include "runtime/ui/design/CUIEffect.h"
#include "runtime/ui/design/CUIEvent.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIOffset.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/CreateUINode.h"
#include "runtime/ui/design/UIText.h"
#include "tests/runtime/ui/design/DesignFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace ui_nodes_test {
namespace {

using namespace designtest;

// Checks how each node kind reads its text parameters and what it then does in a frame. Values
// that come from parsing are read straight after opening, and values that come from drawing or
// gating only after Frame. Designs open either unscaled, where authored numbers are kept, or
// scaled, where positions are divided by 0.375, so that an authored 30 becomes 80. Frame flushes
// the draw manager before it runs the designs, so Packets covers the latest frame only. OpenOne
// serves tests that need a single node; the others build their own table, because the order of the
// records matters to them.
class UINodesTest : public DesignTest {
 protected:
  // One design "D" holding the node given, opened in the layout asked for.
  template <class Node>
  Node* OpenOne(int32_t kind, const UIParams& params, bool unscaled, bool selfParented = false) {
    UIDesignTableWriter table;
    table.AddRoot("D", kUIKindOffset, {"0|0|0", "1", "0"}, 0, selfParented);
    table.AddChild("D", "N", kind, params);
    AddDesignTable("UI_One.dat", table);
    Load();
    // This is an EXPECT because ASSERT macros return without a value, which a function returning a
    // pointer does not allow. Callers check the result for null themselves.
    EXPECT_NE(OpenUIWindow("D", unscaled), nullptr);
    // The cast is unchecked, so Node must be the class that belongs to the kind passed in.
    return static_cast<Node*>(FindUIChild("D", "N"));
  }
};

TEST_F(UINodesTest, CreateUINodeMakesTheElevenKindsAndNothingElse) {
  // The loop goes two past each end of the valid range 0 to 10, so both limits are tested from
  // either side.
  for (int32_t kind = -2; kind <= 12; ++kind) {
    CBaseUI* node = CreateUINode(kind, true);
    EXPECT_EQ(node != nullptr, kind >= 0 && kind <= 10) << kind;
    delete node;
  }
}

// The expected y and offsetY cancel out: for 2 x 2 cells, 175.5 - 15.5 gives 160, the authored 60
// divided by 0.375. The same sum holds for the other sizes.
struct WindowCase {
  const char* columns;
  const char* rows;
  float width, height;
  float x, y;
  float offsetY;
};

TEST_F(UINodesTest, AScaledWindowIsSizedInPixelsAndCentredOnItsCells) {
  const WindowCase cases[] = {
      {"1", "1", 42, 42, 30 / 0.375f, 60 / 0.375f + 5, -5},
      {"3", "1", 138, 42, 30 / 0.375f - 5, 60 / 0.375f + 5, -5},
      {"2", "2", 95, 95, 30 / 0.375f - 5, 60 / 0.375f + 15.5f, -15.5f},
      {"0", "0", 0, 0, 30 / 0.375f, 60 / 0.375f, 0},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + "x" + c.rows);
    // Each pass adds a table under the same file name. Emptying the tables and the list and
    // releasing the loaded designs keeps an earlier pass's table, and its still open D, out of the
    // next one.
    tables_.clear();
    list_ = hgtools::UIDesignListWriter();
    global_->ReleaseUIDesignList();
    auto* window = OpenOne<CUIWindow>(kUIKindWindow, {"1", "30|60|4", c.columns, c.rows, kWhite}, false);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->Width(), c.width);
    EXPECT_FLOAT_EQ(window->Height(), c.height);
    EXPECT_FLOAT_EQ(window->GetPosition().x, c.x);
    EXPECT_FLOAT_EQ(window->GetPosition().y, c.y);
    EXPECT_FLOAT_EQ(window->GetOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(window->GetOffset().y, c.offsetY);
  }
}

TEST_F(UINodesTest, AnUnscaledWindowKeepsItsCellsAndAHiddenOneClosesTheGate) {
  auto* window = OpenOne<CUIWindow>(kUIKindWindow, {"-3", "30|60|4", "3", "99999", "1|2|3"}, true);
  ASSERT_NE(window, nullptr);
  // Unscaled, the size stays a count of cells instead of becoming pixels.
  EXPECT_FLOAT_EQ(window->Width(), 3.0f);
  EXPECT_FLOAT_EQ(window->Height(), CUIWindow::kMaxCells) << "a size from data is kept to the cell limit";
  EXPECT_EQ(window->Style(), CUIWindow::kFramelessStyle) << "a negative style draws no frame";
  // The text has three components, so alpha is filled in as 255 and the packed value starts with
  // FF.
  EXPECT_EQ(window->Colour(), 0xFF010203u);
  EXPECT_TRUE(window->Visible());
  Frame();
  EXPECT_EQ(window->RunBlock()->gate1, 1);
  window->SetActive(0);
  Frame();
  // An inactive window closes gate 1, while offset nodes write gate 2, so the two kinds hide later
  // nodes independently.
  EXPECT_EQ(window->RunBlock()->gate1, 0);
  EXPECT_FLOAT_EQ(window->GetDrawPosition().x, 30.0f);
}

// Components come as red, green, blue, alpha and are packed with alpha on top. For 256|1|2|3, 256
// wraps to 0 and the 3 becomes alpha, giving 03000102. For x|-1, x reads as 0, -1 wraps to 255 and
// the two missing components are 255. A fifth component is ignored.
TEST_F(UINodesTest, ColoursReadFourComponentsModulo256WithMissingOnesOpaque) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"10|20|30", 0xFF0A141Eu}, {"", 0xFFFFFFFFu}, {"256|1|2|3", 0x03000102u}, {"1|2|3|4|5", 0x04010203u},
      {"x|-1", 0xFF00FFFFu},
  };
  UIDesignTableWriter table;
  table.AddRoot("D");
  for (const auto& [text, colour] : cases) {
    // The colour text doubles as the node's name, so each result can be looked up by its input;
    // the texts must therefore stay distinct.
    table.AddChild("D", text, kUIKindFont, {"0|0|0", "100", text, "t", "-"});
  }
  AddDesignTable("UI_Colours.dat", table);
  Load();
  ASSERT_NE(OpenUIWindow("D", true), nullptr);
  for (const auto& [text, colour] : cases) {
    auto* font = static_cast<CUIFont*>(FindUIChild("D", text));
    ASSERT_NE(font, nullptr) << text;
    EXPECT_EQ(font->colour, colour) << text;
  }
}

TEST_F(UINodesTest, FontTextsAreCopiedLiterallyAndCentredOnTheirLayout) {
  auto* font = OpenOne<CUIFont>(kUIKindFont, {"12|30|5", "150", kWhite, "100%% %s %n %d", ""}, false);
  ASSERT_NE(font, nullptr);
  // Only a doubled percent sign is reduced to one. Sequences such as %s and %n stay as they are,
  // so the text is never treated as a format string.
  EXPECT_STREQ(font->Text(), "100% %s %n %d");
  EXPECT_FLOAT_EQ(font->scale, 1.5f);
  EXPECT_EQ(font->number, 1) << "an empty number reads 1";
  // The scaled position is 12 / 0.375 = 32, and y below is 30 / 0.375 = 80.
  EXPECT_FLOAT_EQ(font->GetDrawPosition().x, 32.0f);
  // Centring a width of 100 gives (1280 - 100) / 2 = 590 in the scaled layout. The unscaled one
  // below gives (480 - 100) / 2 = 190.
  EXPECT_FLOAT_EQ(font->CentredX(100), 590.0f);
  Frame();
  EXPECT_FLOAT_EQ(font->GetDrawPosition().y, 80.0f);
  font->slot = 49;
  font->centre = 1;
  Frame();  // a slot outside the text device's is not drawn

  CUIFont unscaled(true);
  EXPECT_FLOAT_EQ(unscaled.CentredX(100), 190.0f);

  char buffer[8];
  // The four percent signs become two, and the copy stops after seven characters so that the
  // terminator fits into the eight bytes.
  CopyPercentLiteral(buffer, sizeof buffer, "%%%%abcdefgh");
  EXPECT_STREQ(buffer, "%%abcde");
  CopyPercentLiteral(buffer, sizeof buffer, nullptr);
  EXPECT_STREQ(buffer, "");
}

TEST_F(UINodesTest, FontNumbersReadDashAsOne) {
  UIDesignTableWriter table;
  table.AddRoot("D");
  // The other parameters are left empty on purpose: the number must be read correctly even when
  // nothing before it is filled in.
  table.AddChild("D", "Dash", kUIKindFont, {"", "", "", "", "-"});
  table.AddChild("D", "Seven", kUIKindFont, {"", "", "", "", "7"});
  AddDesignTable("UI_Numbers.dat", table);
  Load();
  ASSERT_NE(OpenUIWindow("D", true), nullptr);
  EXPECT_EQ(static_cast<CUIFont*>(FindUIChild("D", "Dash"))->number, 1);
  EXPECT_EQ(static_cast<CUIFont*>(FindUIChild("D", "Seven"))->number, 7);
}

// One tile call submits four packets, so the expected packet count is tileCalls times 4.
struct TileModeCase {
  int mode;
  int tileCalls;  // DrawTile submissions, each of 2 x 2 packets
  float lastX;  // where the drawable was last placed
};

TEST_F(UINodesTest, LargeSpritesAreTiledByTheirMode) {
  // The sprite is 200 wide and starts at 1000. Mode 4 repeats it across, at 1000 and again at
  // 1200, which makes two calls and eight packets. Modes 5 and 0 place it once, and mode 2 places
  // the drawable but submits nothing.
  const TileModeCase cases[] = {{4, 2, 1200.0f}, {5, 1, 1000.0f}, {0, 1, 1000.0f}, {2, 0, 1000.0f}};
  auto* tex = OpenOne<CUITex>(kUIKindTex, {"", "1000|10|1", "0|0|200|32", "0|0|200|32", kWhite}, true);
  ASSERT_NE(tex, nullptr);
  for (const TileModeCase& c : cases) {
    tex->tileMode = c.mode;
    Frame();
    EXPECT_EQ(Packets(), c.tileCalls * 4) << "mode " << c.mode;
    EXPECT_FLOAT_EQ(tex->Drawable()->packet.x, c.lastX) << "mode " << c.mode;
  }
}

TEST_F(UINodesTest, TilesAcrossStopAfterTenHoweverNarrow) {
  // With a width of 0 the next tile starts where the last one did, so the position never advances
  // and only the tile limit ends the loop.
  auto* tex = OpenOne<CUITex>(kUIKindTex, {"", "0|0|1", "0|0|0|300", "0|0|16|16", kWhite}, true);
  ASSERT_NE(tex, nullptr);
  tex->tileMode = CUITex::kTileAcross;
  Frame();
  EXPECT_EQ(Packets(), CUITex::kMaxTilesAcross * 4) << "a width of 0 never reaches the screen's edge";
}

TEST_F(UINodesTest, ScaledSpritesFollowTheLayoutAndSmallOnesDrawOnce) {
  auto* tex = OpenOne<CUITex>(kUIKindTex, {"NoSuchFile.png", "30|60|1", "3|6|30|60", "1|2|3|4", "9|8|7"}, false);
  ASSERT_NE(tex, nullptr);
  // A missing file leaves the texture id at -1, yet the node still has a drawable and submits its
  // packet below.
  EXPECT_EQ(tex->TextureId(), -1);
  // Without a texture the destination follows the layout (divided by 0.375).
  EXPECT_FLOAT_EQ(tex->Dest().width, 80.0f);
  EXPECT_FLOAT_EQ(tex->Dest().x, 8.0f);
  // The authored rectangle is kept beside the scaled one, so Reparse can start from 30 again.
  // Scaling the 80 a second time would give about 213 instead of the 80 expected at the end.
  EXPECT_FLOAT_EQ(tex->AuthoredDest().width, 30.0f);
  // The source rectangle addresses the texture, so the layout does not scale it.
  EXPECT_FLOAT_EQ(tex->Src().width, 3.0f);
  EXPECT_FLOAT_EQ(tex->GetDrawPosition().x, 80.0f);
  ASSERT_NE(tex->Drawable(), nullptr);
  EXPECT_EQ(tex->Drawable()->packet.kind, DrawPacket::kScreenSpriteCopy);
  EXPECT_EQ(tex->Drawable()->packet.colour[3], 0xFF090807u);
  Frame();
  EXPECT_EQ(Packets(), 1);
  tex->SetOffset(5, 5);
  tex->Reparse();
  EXPECT_FLOAT_EQ(tex->GetOffset().x, 0.0f) << "a scaled sprite's extra offset is cleared";
  EXPECT_FLOAT_EQ(tex->Dest().width, 80.0f);
}

TEST_F(UINodesTest, OffsetsSetOrAddToTheRunningOffsetAndGateIt) {
  UIDesignTableWriter table;
  // The second value is the gate and a positive third value makes a node relative. This root
  // carries 1 there, yet it is absolute because it is its own parent.
  table.AddRoot("D", kUIKindOffset, {"100|100|0", "1", "1"}, 0, true);
  table.AddChild("D", "Abs", kUIKindOffset, {"10|20|3", "1", "-1"});
  table.AddChild("D", "Rel", kUIKindOffset, {"1|2|1", "0", "5"});
  table.AddChild("D", "Probe", kUIKindAnchor, {"0|0|0"});
  AddDesignTable("UI_Offsets.dat", table);
  Load();
  CBaseUI* root = OpenUIWindow("D", true);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(static_cast<CUIOffset*>(root)->Relative()) << "a self-parented root is absolute";
  EXPECT_TRUE(static_cast<CUIOffset*>(FindUIChild("D", "Rel"))->Relative());
  Frame();
  const UIRunBlock& run = *root->RunBlock();
  // Abs replaces the root's 100|100 with 10|20|3, then Rel adds 1|2|1, which leaves 11, 22 and 4.
  EXPECT_FLOAT_EQ(run.x, 11.0f);
  EXPECT_FLOAT_EQ(run.y, 22.0f);
  EXPECT_FLOAT_EQ(run.z, 4.0f);
  EXPECT_EQ(run.gate1, 1);
  // Rel runs last among the offsets, and its second value of 0 closes gate 2 for Probe. Gate 1 is
  // left alone.
  EXPECT_EQ(run.gate2, 0);
  EXPECT_FLOAT_EQ(FindUIChild("D", "Rel")->GetDrawPosition().x, 1.0f) << "the own position";
  EXPECT_FLOAT_EQ(FindUIChild("D", "Probe")->GetDrawPosition().x, 0.0f) << "gate 2 closed: not run";
}

TEST_F(UINodesTest, AnimationNodesPlayFromThePoolAndGiveTheirSlotBack) {
  SetAnimations(hgtools::AnimationTableWriter().Add(
      "Spin", {{.u = 0, .v = 0, .w = 16, .h = 16, .hold = 2, .type = hgtools::AnimationTableWriter::kNext},
               {.u = 16, .v = 0, .w = 16, .h = 16, .hold = 2, .type = tagAnimationTable::kLoop}}));
  UIDesignTableWriter table;
  table.AddRoot("D");
  // One node more than the pool holds: A0 to A31 take the slots and A32 goes without.
  for (int i = 0; i < CUIManager::kAnimeSlots + 1; ++i) {
    table.AddChild("D", std::string("A").append(std::to_string(i)), kUIKindAnime, {"", "4|6|1", "Spin", "1.5", kWhite});
  }
  AddDesignTable("UI_Anime.dat", table);
  Load();
  ASSERT_NE(OpenUIWindow("D", false), nullptr);
  auto* first = static_cast<CUIAnime*>(FindUIChild("D", "A0"));
  auto* last = static_cast<CUIAnime*>(FindUIChild("D", "A32"));
  ASSERT_NE(first->Slot(), nullptr);
  EXPECT_EQ(last->Slot(), nullptr) << "the pool has 32 slots";
  EXPECT_FALSE(first->Slot()->highDefinition);
  EXPECT_FLOAT_EQ(first->Drawable()->packet.scaleX, 1.5f);
  Frame(3);
  // The first row is held for two frames, so the third frame is already on row 1.
  EXPECT_EQ(first->Slot()->Frame(), 1);
  EXPECT_EQ(Packets(), CUIManager::kAnimeSlots) << "the node without a slot draws nothing";
  EXPECT_FLOAT_EQ(first->Drawable()->packet.x, 4 / 0.375f);
  CUIManager& manager = Manager();
  ForceCloseAllUIWindows();
  Frame();
  // Closing must give back every slot; one that kept its flags would be lost to later designs.
  for (int i = 0; i < CUIManager::kAnimeSlots; ++i) EXPECT_EQ(manager.AnimePool().GetFlags(i), 0u);
}

TEST_F(UINodesTest, AnAnimationThatEndedLeavesItsPoolSlotToOthers) {
  using Row = hgtools::AnimationTableWriter;
  // Once stops at its second row, while Spin loops and so never frees its slot by itself.
  SetAnimations(Row()
                    .Add("Once", {{.u = 0, .v = 0, .w = 16, .h = 16, .hold = 1, .type = Row::kNext},
                                  {.u = 16, .v = 0, .w = 16, .h = 16, .hold = 1, .type = tagAnimationTable::kEnd}})
                    .Add("Spin", {{.u = 0, .v = 0, .w = 16, .h = 16, .hold = 2, .type = Row::kNext},
                                  {.u = 16, .v = 0, .w = 16, .h = 16, .hold = 2, .type = tagAnimationTable::kLoop}}));
  UIDesignTableWriter table;
  table.AddRoot("Ends");
  table.AddChild("Ends", "A", kUIKindAnime, {"", "4|6|1", "Once", "1", kWhite});
  table.AddRoot("Takes");
  table.AddChild("Takes", "B", kUIKindAnime, {"", "4|6|1", "Spin", "1", kWhite});
  table.AddRoot("Alone");
  table.AddChild("Alone", "C", kUIKindAnime, {"", "4|6|1", "Spin", "1", kWhite});
  AddDesignTable("UI_Ends.dat", table);
  Load();
  ASSERT_NE(OpenUIWindow("Ends", false), nullptr);
  auto* ends = static_cast<CUIAnime*>(FindUIChild("Ends", "A"));
  ASSERT_EQ(ends->SlotIndex(), 0);
  CUIManager& manager = Manager();
  // The limit of ten frames turns a slot that is never freed into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 10 && manager.AnimePool().GetFlags(0) != 0; ++i) Frame();
  ASSERT_EQ(manager.AnimePool().GetFlags(0), 0u) << "the end row freed the slot";

  // Another design takes the freed slot; the ended node neither steps nor draws it.
  ASSERT_NE(OpenUIWindow("Takes", false), nullptr);
  // Alone plays the same animation as Takes, was opened at the same moment and sits in a slot that
  // nobody else ever held. If the ended node still stepped slot 0, Takes would run ahead of this
  // twin.
  ASSERT_NE(OpenUIWindow("Alone", false), nullptr);
  auto* takes = static_cast<CUIAnime*>(FindUIChild("Takes", "B"));
  auto* alone = static_cast<CUIAnime*>(FindUIChild("Alone", "C"));
  ASSERT_EQ(takes->SlotIndex(), 0);
  for (int frame = 0; frame < 5; ++frame) {
    global_->drawMgr->Flush();
    Frame();
    EXPECT_EQ(takes->Slot()->Frame(), alone->Slot()->Frame()) << "stepped once a frame, as its twin";
    EXPECT_EQ(takes->Slot()->Tick(), alone->Slot()->Tick());
  }
  // The ended node has to drop its index as well, since slot 0 is now in use by another design.
  EXPECT_EQ(ends->Slot(), nullptr);
  EXPECT_EQ(ends->SlotIndex(), -1);
  // Closing the ended design leaves the slot with the design that took it.
  CloseUIWindow("Ends");
  Frame(2);
  EXPECT_NE(manager.AnimePool().GetFlags(0), 0u);
  // The flags alone could not tell whose animation is playing; the matching drawable shows that
  // slot 0 still belongs to Takes.
  EXPECT_EQ(manager.AnimePool().Slot(0)->Drawable(), takes->Drawable());
}

TEST_F(UINodesTest, EventsSteerOtherDesignsWhenFired) {
  UIDesignTableWriter table;
  table.AddRoot("Host");
  // Open takes a list of designs. Guest is opened even though the entries after it match no
  // design.
  table.AddChild("Host", "Open", kUIKindEvent, {"Open", "Guest", "-", "NoSuchDesign"});
  // Call takes pairs of a name and a number, so one event sets workNum on both designs.
  table.AddChild("Host", "Call", kUIKindEvent, {"Call", "Guest", "7", "Host", "9"});
  table.AddChild("Host", "Mes", kUIKindEvent, {"Mes", "Guest", "5"});
  table.AddChild("Host", "Down", kUIKindEvent, {"Down", "Guest"});
  table.AddChild("Host", "Up", kUIKindEvent, {"Up", "Guest"});
  table.AddChild("Host", "Out", kUIKindEvent, {"Out", "Pic"});
  table.AddChild("Host", "Draw", kUIKindEvent, {"Draw", "Pic"});
  table.AddChild("Host", "Wark", kUIKindEvent, {"WarkNum", "Guest", "Pic", "33"});
  table.AddChild("Host", "Lock", kUIKindEvent, {"Lock", "Guest"});
  table.AddChild("Host", "Unlock", kUIKindEvent, {"Unlock", "Guest"});
  table.AddChild("Host", "Odd", kUIKindEvent, {"open", "Guest"});
  table.AddRoot("Guest");
  table.AddChild("Guest", "Pic", kUIKindTex, {"", "0|0|1", "0|0|8|8", "0|0|8|8", kWhite});
  AddDesignTable("UI_Events.dat", table);
  Load();
  CBaseUI* host = OpenUIWindow("Host", true);
  ASSERT_NE(host, nullptr);
  auto fire = [&](const char* name) { EXPECT_TRUE(CBaseUI::FireChild(host, name)) << name; };
  auto* odd = static_cast<CUIEvent*>(FindUIChild("Host", "Odd"));
  EXPECT_EQ(odd->Kind(), CUIEvent::kNone) << "names are compared exactly";
  EXPECT_FALSE(odd->IsActive()) << "events start inactive";
  EXPECT_EQ(odd->Record()->workNum, CUIEvent::kIdle);
  // FireChild returns true once a child of that name is found, even if its event has no known
  // action, as here.
  fire("Odd");
  EXPECT_TRUE(IsUIWindowClosed("Guest"));
  fire("Open");
  CBaseUI* guest = FindUIWindow("Guest");
  ASSERT_NE(guest, nullptr);
  fire("Call");
  EXPECT_EQ(guest->Record()->workNum, 7);
  EXPECT_EQ(host->Record()->workNum, 9);
  fire("Mes");
  int message = 0;
  // Host was opened first and holds slot 0, which puts Guest in slot 1 for all the checks by slot
  // below.
  ASSERT_TRUE(Manager().GetInstanceState(1, &message, nullptr, nullptr));
  EXPECT_EQ(message, 5);
  fire("Down");
  EXPECT_EQ(Manager().Instance(1)->active, 0);
  fire("Up");
  EXPECT_EQ(Manager().Instance(1)->active, 1);
  fire("Out");
  // Pic belongs to Guest while the event belongs to Host, so a node is found by name beyond the
  // design that fires.
  EXPECT_FALSE(FindUIChild("Guest", "Pic")->IsActive());
  fire("Draw");
  EXPECT_TRUE(FindUIChild("Guest", "Pic")->IsActive());
  fire("Wark");
  EXPECT_EQ(FindUIChild("Guest", "Pic")->Record()->workNum, 33);
  fire("Lock");
  EXPECT_EQ(Manager().Instance(0)->lock, 1) << "its own design";
  EXPECT_EQ(Manager().Instance(1)->lock, 1);
  fire("Unlock");
  EXPECT_EQ(Manager().Instance(1)->lock, 0);
}

TEST_F(UINodesTest, AFadeEventFiresItsLastTargetWhenItsCountRunsOut) {
  UIDesignTableWriter table;
  table.AddRoot("D");
  table.AddChild("D", "FadeIn", kUIKindEvent, {"Fade", "IN", "0|0|0|255", "30", "Done"});
  table.AddChild("D", "Done", kUIKindEvent, {"Call", "D", "1"});
  table.AddChild("D", "Broken", kUIKindEvent, {"Fade", "IN", "0|0|0|255"});
  AddDesignTable("UI_Fade.dat", table);
  Load();
  CBaseUI* root = OpenUIWindow("D", true);
  ASSERT_NE(root, nullptr);
  // The child exists, so firing it succeeds; the missing length only keeps the fade from starting.
  EXPECT_TRUE(CBaseUI::FireChild(root, "Broken"));
  EXPECT_EQ(fade_->fadeType, CPostSeq::kFadeNone) << "a fade without its length does nothing";
  ASSERT_TRUE(CBaseUI::FireChild(root, "FadeIn"));
  EXPECT_EQ(fade_->fadeType, CPostSeq::kFadeIn);
  EXPECT_EQ(fade_->currentColour, 0xFF000000u);
  int runs = 0;
  // Done writes 1 to workNum, which ends the loop. The bound of 100 keeps a count that never runs
  // out from hanging the test.
  while (root->Record()->workNum != 1 && runs < 100) {
    Frame();
    ++runs;
  }
  // A length of 30 fires the target in the 29th frame after the event was fired.
  EXPECT_EQ(runs, 29);
  EXPECT_FALSE(FindUIChild("D", "FadeIn")->IsActive());
  // Without a fade in progress the count waits.
  root->Record()->workNum = 0;
  CPostSeq::SetFade(0, CPostSeq::kFadeIn, fade_, 0);
  ASSERT_TRUE(CBaseUI::FireChild(root, "FadeIn"));
  CPostSeq::SetFade(0, CPostSeq::kFadeNone, fade_, 0);
  // Forty frames are more than the length of 30, so a count that ran on without a fade would have
  // fired Done by now.
  Frame(40);
  EXPECT_EQ(root->Record()->workNum, 0);
  EXPECT_TRUE(FindUIChild("D", "FadeIn")->IsActive());
}

TEST_F(UINodesTest, ACloseEventClosesUnlockedDesignsAfterItsFade) {
  UIDesignTableWriter table;
  table.AddRoot("D");
  table.AddChild("D", "Close", kUIKindEvent, {"Close", "0|0|0|255", "3"});
  table.AddChild("D", "CloseNow", kUIKindEvent, {"Close"});
  table.AddChild("D", "CloseZero", kUIKindEvent, {"Close", "0|0|0|255", "-"});
  table.AddRoot("Locked");
  AddDesignTable("UI_Close.dat", table);
  Load();
  CBaseUI* root = OpenUIWindow("D", true);
  ASSERT_NE(OpenUIWindow("Locked", true), nullptr);
  SetUIWindowLock("Locked", 1);
  ASSERT_TRUE(CBaseUI::FireChild(root, "Close"));
  EXPECT_EQ(fade_->fadeType, CPostSeq::kFadeOut);
  // The count of 3 runs out in the third frame, but that only requests the close; the fourth frame
  // performs it.
  Frame(3);
  EXPECT_FALSE(IsUIWindowClosed("D")) << "closing at the end of the third run";
  Frame();
  EXPECT_TRUE(IsUIWindowClosed("D"));
  EXPECT_FALSE(IsUIWindowClosed("Locked"));

  // The close freed the old nodes, so the root must be taken from the new opening before anything
  // is fired on it.
  root = OpenUIWindow("D", true);
  ASSERT_TRUE(CBaseUI::FireChild(root, "CloseNow"));
  // Without a fade the close is requested at the moment of firing, so a single frame completes it.
  Frame();
  EXPECT_TRUE(IsUIWindowClosed("D"));

  root = OpenUIWindow("D", true);
  ASSERT_TRUE(CBaseUI::FireChild(root, "CloseZero"));
  // The dash gives a length of none, but the event still needs one frame to run out and a second
  // one to close.
  Frame(2);
  EXPECT_TRUE(IsUIWindowClosed("D")) << "a fade of no length still closes";
}

TEST_F(UINodesTest, EffectAndAnchorNodesKeepTheirScaledPositions) {
  UIDesignTableWriter table;
  table.AddRoot("D");
  table.AddChild("D", "Spark", kUIKindEffect, {"3|6|0", "12"});
  table.AddChild("D", "Anchor", kUIKindAnchor, {"30|60|0"});
  AddDesignTable("UI_Marks.dat", table);
  Load();
  ASSERT_NE(OpenUIWindow("D", false), nullptr);
  auto* spark = static_cast<CUIEffect*>(FindUIChild("D", "Spark"));
  EXPECT_EQ(spark->EffectNumber(), 12);
  // 3 / 0.375 is 8, available right after opening. The anchor's 60 / 0.375 = 160 is read as a draw
  // position, hence the Frame before it.
  EXPECT_FLOAT_EQ(spark->Position().x, 8.0f);
  Frame();
  EXPECT_FLOAT_EQ(FindUIChild("D", "Anchor")->GetDrawPosition().y, 160.0f);
}

}  // namespace
}  // namespace ui_nodes_test
