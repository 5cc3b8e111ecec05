// Design tables: linking chains, refusing bad tables, opening and closing instances, the per-frame run, gates and timelines.
#include "runtime/ui/design/CUIManager.h"

#include "runtime/ui/design/CUITex.h"
#include "tests/runtime/ui/design/DesignFixture.h"
#include "tools/writers/TableWriter.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace cui_manager_test {
namespace {

using namespace designtest;

// Exercises the design managers end to end, from in-memory tables to the per-frame run. A test
// adds its tables, calls Load, opens designs by name and steps them with Frame; Load has to come
// after the tables because it builds the dictionary from those collected so far. Opening and
// closing requests take effect through later frames, so checks are placed between Frame calls on
// purpose. Results are read from the by-name functions, from the draw manager's packet count and
// from CallbackLog, whose static list the fixture empties before each test.
class CUIManagerTest : public DesignTest {
 protected:
  // Two designs: "Menu" with a window, a sprite and an event; "Other" with one text.
  void LoadTwoDesigns() {
    UIDesignTableWriter table;
    table.AddRoot("Menu");
    table.AddChild("Menu", "Frame", kUIKindWindow, {"0", "10|10|0", "3", "2", kWhite});
    table.AddChild("Menu", "Icon", kUIKindTex, {"", "0|0|1", "0|0|16|16", "0|0|16|16", kWhite});
    table.AddChild("Menu", "Show", kUIKindEvent, {"Draw", "Icon"});
    table.AddRoot("Other");
    table.AddChild("Other", "Text", kUIKindFont, {"0|0|0", "100", kWhite, "Hello", "-"});
    AddDesignTable("UI_Test.dat", table);
    Load();
  }
};

TEST_F(CUIManagerTest, ATableWithoutRecordsHasNoDesigns) {
  AddDesignTable("UI_Empty.dat", UIDesignTableWriter());
  Load();
  // The list counts tables and not designs, so a table with no records still gets its manager.
  ASSERT_EQ(UIDesignList::Count(), 1);
  EXPECT_EQ(Manager().RootCount(), 0);
  EXPECT_EQ(Manager().FindRecord("Menu"), nullptr);
  EXPECT_EQ(OpenUIWindow("Menu", true), nullptr);
  EXPECT_EQ(FindUIWindow("Menu"), nullptr);
  EXPECT_TRUE(IsUIWindowClosed("Menu"));
  Frame();
}

TEST_F(CUIManagerTest, ChainsKeepTableOrderAndASelfParentedRootLosesTheChildBeforeIt) {
  UIDesignTableWriter table;
  // An ordinary root keeps children on both sides of it.
  table.AddWithParent(table.NextId() + 1, "Early", kUIKindSound);
  // Early took the id NextId() gave, so the parent it was given, NextId() + 1, is the id this root
  // now receives. A record added between the two would take that id and break the link.
  table.AddRoot("Plain");
  table.AddChild("Plain", "Late", kUIKindSound);
  // A root naming itself as parent loses the child placed before it.
  table.AddWithParent(table.NextId() + 1, "Lost", kUIKindSound);
  // The last argument makes the record its own parent, which is the only difference from how Plain
  // is built.
  table.AddRoot("Self", kUIKindOffset, {}, 0, true);
  table.AddChild("Self", "Kept", kUIKindSound);
  // A record whose parent is no root belongs to no design.
  table.AddWithParent(table.RootId("Plain") + 100, "Orphan", kUIKindSound);
  AddDesignTable("UI_Chains.dat", table);
  Load();

  CUIManager& manager = Manager();
  EXPECT_EQ(manager.RootCount(), 2);
  EXPECT_EQ(ChainOf(manager.FindRecord("Plain")), (std::vector<std::string>{"Plain", "Early", "Late"}));
  EXPECT_EQ(ChainOf(manager.FindRecord("Self")), (std::vector<std::string>{"Self", "Kept"}));
  // The record is still found by name; a rootIndex of -1 is what marks it as part of no design.
  EXPECT_EQ(manager.FindRecord("Orphan")->rootIndex, -1);
  EXPECT_EQ(OpenUIWindow("Orphan", true), nullptr) << "a record in no design opens nothing";
  CBaseUI* self = OpenUIWindow("Self", true);
  ASSERT_NE(self, nullptr);
  EXPECT_NE(FindUIChild("Self", "Kept"), nullptr);
  EXPECT_EQ(FindUIChild("Self", "Lost"), nullptr);
  // Lost is a record of the table too, but opening Self made no node for it because it is not on
  // the chain.
  EXPECT_EQ(manager.NodeOf(manager.FindRecord("Lost")), nullptr);
}

TEST_F(CUIManagerTest, ATableOfAnotherRecordSizeIsRefusedWithOneLine) {
  hgtools::TableWriter wrong(400);
  wrong.Add(std::vector<uint8_t>(400, 'A'));
  AddRawTable("UI_Wrong.dat", wrong.Bytes());
  // AddRawTable only stores the bytes, while AddDesignTable also lists the file, so the list entry
  // is added by hand here.
  list_.Add("UI_Wrong.dat");
  Load();
  EXPECT_EQ(Manager().RecordCount(), 0);
  EXPECT_EQ(Manager().RootCount(), 0);
  EXPECT_EQ(log_.Count(), 1u);
  EXPECT_NE(log_.Lines().at(0).find("UI_DESIGN"), std::string::npos);
  EXPECT_EQ(OpenUIWindow("AAAA", true), nullptr);
}

TEST_F(CUIManagerTest, OpeningAnOpenDesignReturnsItsRootAndKeepsItsSlot) {
  LoadTwoDesigns();
  CBaseUI* root = OpenUIWindowEx(&CallbackLog::Record, "Menu", nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Name(), "Menu");
  Frame();
  // The two calls ask for different layouts, yet both get the root that is already open; the
  // layout argument counts only when a design is really opened.
  EXPECT_EQ(OpenUIWindow("Menu", false), root);
  EXPECT_EQ(OpenUIWindow("Menu", true), root);
  EXPECT_EQ(SlotsInUse(), 1);
  int message = 0;
  ASSERT_TRUE(Manager().GetInstanceState(0, &message, nullptr, nullptr));
  EXPECT_EQ(message, kUIMessageRunning) << "reopening leaves the message";
  Frame();
  // The first frame after opening sends 1 and the next one 2. The plain OpenUIWindow calls in
  // between pass no callback, and the recorded 2 shows that the first callback was not replaced.
  EXPECT_EQ(CallbackLog::messages, (std::vector<int>{1, 2})) << "and the callback";
  EXPECT_NE(OpenUIWindow("Other", true), nullptr);
  EXPECT_EQ(SlotsInUse(), 2);
  EXPECT_FALSE(IsUIWindowClosed("Other"));
}

TEST_F(CUIManagerTest, AClosingDesignCallsItsCallbackOnceMoreAndIsFreed) {
  LoadTwoDesigns();
  OpenUIWindowEx(&CallbackLog::Record, "Menu", nullptr);
  // This recorder is on the heap with owned set, and the test neither deletes it nor reads it
  // after the close. Its phases must therefore be checked while the design is still open.
  auto* timeline = new PhaseRecorder();
  timeline->owned = 1;
  ASSERT_EQ(AttachUITimeline("Menu", "Icon", 4, timeline, 0), 1);
  Frame(2);
  EXPECT_EQ(timeline->phases.size(), 2u);
  // A child's name closes the design that holds it.
  CloseUIWindow("Icon");
  // Closing is only a request at this point. The next Frame sends message 3 and then frees the
  // slot, so the design still counts as open until that frame has run.
  EXPECT_FALSE(IsUIWindowClosed("Menu"));
  Frame();
  EXPECT_EQ(CallbackLog::messages, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Packets(), 0) << "closing nodes do not draw";
  EXPECT_TRUE(IsUIWindowClosed("Menu"));
  EXPECT_EQ(SlotsInUse(), 0);
  EXPECT_EQ(FindUIWindow("Menu"), nullptr);
  Frame();
  EXPECT_EQ(CallbackLog::messages.size(), 3u);
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), 0) << "the sprite gave its drawable back";
}

TEST_F(CUIManagerTest, CloseAllSetsInactiveDesignsActiveAndSparesLockedOnes) {
  LoadTwoDesigns();
  OpenUIWindowEx(&CallbackLog::Record, "Menu", nullptr);
  OpenUIWindow("Other", true);
  SetUIWindowLock("Other", 1);
  Frame();
  // From here Menu gets no messages, which is why 2 never appears in the log although two more
  // frames pass.
  SetUIWindowActive("Menu", 0);
  Frame(2);
  EXPECT_EQ(CallbackLog::messages, (std::vector<int>{1})) << "an inactive design is not run";
  // Menu has to become active again for its closing run, since an inactive design is not run and
  // would keep its slot. The log then goes from 1 straight to 3.
  CloseAllUIWindows();
  Frame();
  EXPECT_EQ(CallbackLog::messages, (std::vector<int>{1, 3}));
  EXPECT_TRUE(IsUIWindowClosed("Menu"));
  EXPECT_FALSE(IsUIWindowClosed("Other"));
  // The forced variant ignores the lock that kept Other open above.
  ForceCloseAllUIWindows();
  Frame();
  EXPECT_TRUE(IsUIWindowClosed("Other"));
}

TEST_F(CUIManagerTest, TimelinesCountPhasesOfTheirPeriod) {
  LoadTwoDesigns();
  OpenUIWindow("Menu", true);
  // These recorders are locals, so the design is closed and run once more before they go out of
  // scope.
  PhaseRecorder period3;
  PhaseRecorder period0;
  PhaseRecorder root;
  ASSERT_EQ(AttachUITimeline("Menu", "Icon", 3, &period3, 7), 1);
  ASSERT_EQ(AttachUITimeline("Menu", "Frame", 0, &period0, 0), 1);
  // A null child name attaches the timeline to the root node.
  ASSERT_EQ(AttachUITimeline("Menu", nullptr, 2, &root, 0), 1);
  EXPECT_EQ(AttachUITimeline("Menu", "NoSuchNode", 3, &period3, 0), 0);
  EXPECT_EQ(AttachUITimeline("Other", "Text", 3, &period3, 0), 0) << "a closed design takes no link";
  Frame(5);
  // The phase starts at 0 and wraps at the period: with a period of 3, the fourth frame is back at
  // 0 and the fifth gives 1.
  EXPECT_EQ(period3.phases, (std::vector<uint32_t>{0, 1, 2, 0, 1}));
  EXPECT_EQ(period0.phases, (std::vector<uint32_t>{0, 0, 0, 0, 0})) << "a period of 0 counts as 1";
  EXPECT_EQ(root.phases, (std::vector<uint32_t>{0, 1, 0, 1, 0}));
  ForceCloseAllUIWindows();
  Frame();
  EXPECT_EQ(period3.phases.size(), 5u) << "a closing design does not call its timelines";
}

// Sprites after a closed offset node are skipped, while offset nodes run whatever the gate says.
// Without that exception Reopen could never open the gate again.
TEST_F(CUIManagerTest, AClosedGateHidesLaterNodesButOffsetsStillRun) {
  UIDesignTableWriter table;
  table.AddRoot("Gated");
  table.AddChild("Gated", "Before", kUIKindTex, {"", "0|0|1", "0|0|16|16", "0|0|16|16", kWhite});
  table.AddChild("Gated", "Shut", kUIKindOffset, {"5|5|0", "0", "0"});
  table.AddChild("Gated", "Hidden", kUIKindTex, {"", "0|0|1", "0|0|16|16", "0|0|16|16", kWhite});
  table.AddChild("Gated", "Reopen", kUIKindOffset, {"7|9|0", "1", "0"});
  table.AddChild("Gated", "After", kUIKindTex, {"", "1|2|1", "0|0|16|16", "0|0|16|16", kWhite});
  AddDesignTable("UI_Gates.dat", table);
  Load();
  ASSERT_NE(OpenUIWindow("Gated", true), nullptr);
  Frame();
  EXPECT_EQ(Packets(), 2) << "Before and After";
  EXPECT_FLOAT_EQ(FindUIChild("Gated", "After")->GetDrawPosition().x, 1.0f);
  // The node's own x of 1 plus Reopen's 7 gives 8. Shut's 5 is missing because Reopen sets the
  // running offset instead of adding to it.
  EXPECT_FLOAT_EQ(static_cast<CUITex*>(FindUIChild("Gated", "After"))->Drawable()->packet.x, 8.0f);
  // The gate is the offset node's active value.
  SetUINodeActive("Shut", 1);
  Frame();
  // With Shut open, Hidden draws as well, so all three sprites submit a packet.
  EXPECT_EQ(Packets(), 3);
  SetUINodeActive("Reopen", 0);
  Frame();
  EXPECT_EQ(Packets(), 2) << "Before and Hidden";
}

TEST_F(CUIManagerTest, KindsOutsideTheTableGetNoNodeAndTheRestRuns) {
  UIDesignTableWriter table;
  table.AddRoot("Odd");
  // -1 and 11 lie just outside the valid kinds 0 to 10, and 1000 lies far beyond them.
  for (int32_t kind : {-1, 11, 1000}) table.AddChild("Odd", "Bad" + std::to_string(kind), kind, {"x", "y"});
  table.AddChild("Odd", "Icon", kUIKindTex, {"", "0|0|1", "0|0|16|16", "0|0|16|16", kWhite});
  AddDesignTable("UI_Odd.dat", table);
  Load();
  ASSERT_NE(OpenUIWindow("Odd", true), nullptr);
  EXPECT_EQ(FindUIChild("Odd", "Bad11"), nullptr);
  Frame();
  // The run must step over the three records without a node to reach Icon at the end of the chain.
  EXPECT_EQ(Packets(), 1);
}

TEST_F(CUIManagerTest, FireChildRunsEveryNamesakeAlongTheChain) {
  UIDesignTableWriter table;
  table.AddRoot("Fire");
  table.AddChild("Fire", "Icon", kUIKindTex, {"", "0|0|1", "0|0|16|16", "0|0|16|16", kWhite});
  table.AddChild("Fire", "Go", kUIKindEvent, {"Out", "Icon"});
  // Both events share a name: the first hides Icon and this one writes 42 to the root's workNum.
  // Stopping at the first match would leave workNum unchanged.
  table.AddChild("Fire", "Go", kUIKindEvent, {"Call", "Fire", "42"});
  AddDesignTable("UI_Fire.dat", table);
  Load();
  CBaseUI* root = OpenUIWindow("Fire", true);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(CBaseUI::FireChild(root, "Go"));
  EXPECT_FALSE(FindUIChild("Fire", "Icon")->IsActive());
  EXPECT_EQ(root->Record()->workNum, 42);
  EXPECT_FALSE(CBaseUI::FireChild(root, "NoSuch"));
  EXPECT_FALSE(CBaseUI::FireChild(root, nullptr));
  EXPECT_FALSE(CBaseUI::FireChild(nullptr, "Go"));
  EXPECT_FALSE(FireMusicPlayerEvent("DrawOn")) << "no music player design is open";
}

TEST_F(CUIManagerTest, LaterTablesAreSearchedWhenTheFirstHasNoSuchDesign) {
  UIDesignTableWriter first;
  first.AddRoot("Shared");
  UIDesignTableWriter second;
  second.AddRoot("Shared");
  second.AddRoot("OnlySecond");
  AddDesignTable("UI_First.dat", first);
  AddDesignTable("UI_Second.dat", second);
  Load();
  CBaseUI* shared = OpenUIWindow("Shared", true);
  ASSERT_NE(shared, nullptr);
  // Both tables hold a Shared, and the earlier table in the list wins.
  EXPECT_EQ(shared->Manager(), &Manager(0));
  CBaseUI* onlySecond = OpenUIWindow("OnlySecond", true);
  ASSERT_NE(onlySecond, nullptr);
  EXPECT_EQ(onlySecond->Manager(), &Manager(1));
  // The first table's one slot is taken; a second "Shared" is open already there.
  EXPECT_EQ(OpenUIWindow("Shared", true), shared);
  EnableUIManagers(false);
  SetUIWindowHandler("OnlySecond", &CallbackLog::Record, 0, nullptr);
  Frame();
  EXPECT_TRUE(CallbackLog::messages.empty()) << "disabled tables run nothing";
  EnableUIManagers(true);
  Frame();
  // The message is still 1 because the frame spent disabled did not count as the design's first
  // run.
  EXPECT_EQ(CallbackLog::messages, (std::vector<int>{1}));
}

}  // namespace
}  // namespace cui_manager_test
