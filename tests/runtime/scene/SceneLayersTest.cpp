// The six scene layers: request timing, ending and creation order, pass gating by enable bits, and teardown.
#include "runtime/scene/CSeqManagerMeta.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/scene/CSeqSkeleton.h"

namespace {

// Scripted scenes append every call they receive to one shared journal, and the tests compare it
// with the order the layer manager has to keep. A test files requests through a layer's
// SetNextSeq, runs Update or Draw on the manager, then takes the journal, which empties it for the
// next step. The probes come from the factory given to the manager, which deletes them itself, so
// their end appears in the journal as well. The journal is global because it must outlive probes
// that are deleted with the manager.
std::vector<std::string> g_journal;

// Writes every operation it receives into the journal as "<layer>:<id> <operation>".
class Probe : public CSeqSkeleton {
 public:
  // The tag puts the layer before the id, the reverse of the parameters: Probe(30, 2) writes
  // entries that start with "2:30 ".
  Probe(int id, int layer) : tag_(std::to_string(layer) + ":" + std::to_string(id) + " ") {}
  ~Probe() override { Note("deleted"); }
  // The text is joined into a string, so it must not be null. A request made with a null text
  // arrives here as an empty one, hence the '' in the expected entries.
  int Init(int integer, const char* text) override {
    Note("Init " + std::to_string(integer) + " '" + text + "'");
    return 0;
  }
  int Exit() override { return Note("Exit"); }
  int PreUpdate() override { return Note("PreUpdate"); }
  // The hook runs before the entry is written, so whatever it requests is already filed when
  // "Update" appears in the journal.
  int Update() override {
    if (onUpdate) onUpdate(*this);
    return Note("Update");
  }
  int PostUpdate() override { return Note("PostUpdate"); }
  int PreDraw() override { return Note("PreDraw"); }
  int Draw() override { return Note("Draw"); }
  int PostDraw() override { return Note("PostDraw"); }

  // A plain function pointer takes only lambdas without captures; a hook that needs the manager
  // has to reach it through a static.
  void (*onUpdate)(Probe&) = nullptr;

 private:
  int Note(const std::string& what) {
    g_journal.push_back(tag_ + what);
    return 0;
  }
  std::string tag_;
};

// Ids from 900 up, and id 1, make no scene.
CSeqSkeleton* ProbeFactory(int id, int layer) { return id == 1 || id >= 900 ? nullptr : new Probe(id, layer); }

class SceneLayersTest : public ::testing::Test {
 protected:
  SceneLayersTest() {
    // The previous test's manager ends its scenes after that test's last Take, so entries can be
    // left over.
    g_journal.clear();
    layers.SetFactory(&ProbeFactory);
  }

  void Request(int layer, int id) { layers.Layer(layer).SetNextSeq(0, id, nullptr); }
  // The cast holds because ProbeFactory makes nothing but probes. The result is null for a layer
  // without a scene.
  Probe* ProbeOf(int layer) { return static_cast<Probe*>(layers.SceneOf(layer)); }
  std::vector<std::string> Take() { return std::exchange(g_journal, {}); }

  CSeqManagerMeta layers;
};

// Id 1 makes no scene, so layers 2 to 4 are absent and the journal goes from layer 1 to layer 5.
// Each pass visits all the layers before the next pass begins.
TEST_F(SceneLayersTest, FirstFrameCreatesBottomUpAndRunsThePasses) {
  const int ids[6] = {2, 10, 1, 1, 1, 3};
  for (int i = 0; i < 6; ++i) Request(i, ids[i]);
  layers.Update();
  std::vector<std::string> expected = {
      "0:2 Init 0 ''",  "1:10 Init 0 ''", "5:3 Init 0 ''",  "0:2 PreUpdate", "1:10 PreUpdate",
      "5:3 PreUpdate",  "0:2 Update",     "1:10 Update",    "5:3 Update",    "0:2 PostUpdate",
      "1:10 PostUpdate", "5:3 PostUpdate"};
  EXPECT_EQ(Take(), expected);
  EXPECT_EQ(layers.Layer(3).currentSceneId, 1);
  EXPECT_EQ(layers.SceneOf(3), nullptr);
  EXPECT_EQ(layers.phase, CSeqManagerMeta::kIdle);
  EXPECT_EQ(layers.currentLayer, -1);
  EXPECT_EQ(ProbeOf(0)->frameCount, 1);
}

TEST_F(SceneLayersTest, EndsTopLayerFirstAndCreatesBottomLayerFirst) {
  Request(2, 30);
  Request(4, 40);
  layers.Update();
  Take();
  Request(2, 31);
  Request(4, 41);
  layers.Update();
  std::vector<std::string> journal = Take();
  // Only the change itself is compared; the update passes of the two new scenes follow these six
  // entries.
  std::vector<std::string> head(journal.begin(), journal.begin() + 6);
  std::vector<std::string> expected = {"4:40 Exit", "4:40 deleted", "2:30 Exit", "2:30 deleted", "2:31 Init 0 ''",
                                       "4:41 Init 0 ''"};
  EXPECT_EQ(head, expected);
  EXPECT_EQ(layers.Layer(2).previousSceneId, 30);
  EXPECT_EQ(layers.Layer(2).currentSceneId, 31);
}

TEST_F(SceneLayersTest, RequestDuringUpdateTakesEffectNextFrame) {
  Request(2, 30);
  layers.Update();
  // The scene asks for its successor while it updates.
  static CSeqManagerMeta* s_layers = nullptr;
  s_layers = &layers;
  ProbeOf(2)->onUpdate = [](Probe&) { s_layers->Layer(2).SetNextSeq(5, 31, "from 30"); };
  Take();
  layers.Update();
  layers.Draw();
  std::vector<std::string> journal = Take();
  EXPECT_EQ(journal.back(), "2:30 PostDraw");  // still drawn in the frame of its request
  EXPECT_EQ(layers.Layer(2).currentSceneId, 30);
  ProbeOf(2)->onUpdate = nullptr;
  layers.Update();
  journal = Take();
  // Stops the test before the indexing below could read past the end of a short journal.
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[0], "2:30 Exit");
  EXPECT_EQ(journal[2], "2:31 Init 5 'from 30'");
  EXPECT_EQ(ProbeOf(2)->requestInt, 5);
  EXPECT_STREQ(ProbeOf(2)->requestText, "from 30");
}

TEST_F(SceneLayersTest, EnableBitsGateEachPass) {
  Request(1, 20);
  layers.Update();
  Take();
  // Clears two bits and leaves the rest set, so the passes before and after Update and Draw still
  // run.
  layers.Layer(1).enableBits = ~static_cast<uint32_t>(kSeqUpdate | kSeqDraw);
  layers.Update();
  layers.Draw();
  std::vector<std::string> expected = {"1:20 PreUpdate", "1:20 PostUpdate", "1:20 PreDraw", "1:20 PostDraw"};
  EXPECT_EQ(Take(), expected);
  // One count for each of the two updates; the Draw between them and this check adds none.
  EXPECT_EQ(ProbeOf(1)->frameCount, 2);  // counted even when its passes are off
}

TEST_F(SceneLayersTest, PendingBitChangesApplyAtTheNextUpdateSetThenClear) {
  Request(1, 20);
  layers.Update();
  CSeqManager& layer = layers.Layer(1);
  layer.enableBits = 0;
  layer.bitsToSet = kSeqUpdate | kSeqPreUpdate;
  // The same bit is in both masks to show the order. Setting first gives Update and PreUpdate, and
  // clearing then leaves Update alone; the other order would leave both.
  layer.bitsToClear = kSeqPreUpdate;
  EXPECT_EQ(layer.enableBits, 0u);  // nothing yet
  Take();
  layers.Update();
  EXPECT_EQ(layer.enableBits, static_cast<uint32_t>(kSeqUpdate));
  EXPECT_EQ(Take(), std::vector<std::string>{"1:20 Update"});
  EXPECT_EQ(layer.bitsToSet, 0u);
  EXPECT_EQ(layer.bitsToClear, 0u);
}

TEST_F(SceneLayersTest, SceneChangeResetsTheBits) {
  Request(1, 20);
  layers.Update();
  CSeqManager& layer = layers.Layer(1);
  layer.enableBits = 0;
  // This pending change belongs to the old scene. If it survived the switch to scene 21, the
  // update bit would be missing from the full mask expected below.
  layer.bitsToClear = kSeqUpdate;
  Request(1, 21);
  layers.Update();
  EXPECT_EQ(layer.enableBits, 0xFFFFFFFFu);
}

TEST_F(SceneLayersTest, EmptyLayerStillTakesBitChanges) {
  CSeqManager& layer = layers.Layer(3);
  layer.bitsToClear = kSeqDraw;
  layers.Update();
  layers.Draw();
  EXPECT_EQ(layer.enableBits, ~static_cast<uint32_t>(kSeqDraw));
  EXPECT_TRUE(Take().empty());
}

// A text of 255 characters arrives whole, while one of 300 is dropped entirely and not cut. The
// integer of the same request still arrives.
TEST_F(SceneLayersTest, RequestTextIsCopiedOnlyWhenItFits) {
  std::string fits(255, 'a');
  std::string tooLong(300, 'b');
  layers.Layer(0).SetNextSeq(1, 20, fits.c_str());
  layers.Layer(1).SetNextSeq(2, 21, tooLong.c_str());
  layers.Update();
  EXPECT_EQ(std::string(ProbeOf(0)->requestText), fits);
  EXPECT_STREQ(ProbeOf(1)->requestText, "");
  EXPECT_EQ(ProbeOf(1)->requestInt, 2);
}

TEST_F(SceneLayersTest, LastRequestWinsAndTheSameIdMakesAFreshScene) {
  Request(2, 30);
  layers.Layer(2).SetNextSeq(9, 31, "last");
  layers.Update();
  EXPECT_EQ(layers.Layer(2).currentSceneId, 31);
  CSeqSkeleton* first = layers.SceneOf(2);
  // A mark on the old scene: had it been kept, the next update would make this 51, whereas a new
  // scene counts 1.
  first->frameCount = 50;
  Request(2, 31);
  Take();
  layers.Update();
  std::vector<std::string> journal = Take();
  EXPECT_EQ(journal[0], "2:31 Exit");
  EXPECT_EQ(layers.SceneOf(2)->frameCount, 1);
}

TEST_F(SceneLayersTest, IdWithoutSceneEmptiesTheLayer) {
  Request(2, 30);
  layers.Update();
  Request(2, 950);
  Take();
  layers.Update();
  EXPECT_EQ(Take(), (std::vector<std::string>{"2:30 Exit", "2:30 deleted"}));
  EXPECT_EQ(layers.SceneOf(2), nullptr);
  // The layer keeps the requested id although the factory returned null, so an id alone does not
  // prove that a scene exists.
  EXPECT_EQ(layers.Layer(2).currentSceneId, 950);
}

TEST_F(SceneLayersTest, PreUpdateHookRunsFirstEveryUpdate) {
  int calls = 0;
  layers.preUpdateHook = [&](CSeqManagerMeta& meta) {
    ++calls;
    EXPECT_EQ(&meta, &layers);
    g_journal.push_back("hook");
  };
  Request(0, 2);
  layers.Update();
  // The hook comes even before the Init of the scene requested for this frame.
  EXPECT_EQ(Take().front(), "hook");
  layers.Update();
  EXPECT_EQ(calls, 2);
}

// The manager lives in an inner block so that its destructor runs before the comparison. Here all
// scenes exit before the first is deleted, unlike a scene change, where each layer's exit and
// deletion come as a pair.
TEST(SceneLayers, TeardownEndsEveryLayerTopFirstThenDeletes) {
  g_journal.clear();
  {
    CSeqManagerMeta layers;
    layers.SetFactory(&ProbeFactory);
    layers.Layer(0).SetNextSeq(0, 2, nullptr);
    layers.Layer(5).SetNextSeq(0, 3, nullptr);
    layers.Update();
    g_journal.clear();
  }
  std::vector<std::string> expected = {"5:3 Exit", "0:2 Exit", "5:3 deleted", "0:2 deleted"};
  EXPECT_EQ(g_journal, expected);
}

TEST(SceneLayers, ConstructionState) {
  CSeqManagerMeta layers;
  EXPECT_EQ(layers.phase, CSeqManagerMeta::kConstructed);
  for (int i = 0; i < CSeqManagerMeta::kLayers; ++i) {
    const CSeqManager& layer = layers.Layer(i);
    EXPECT_EQ(layer.requestInt, -1);
    EXPECT_EQ(layer.requestedSceneId, 0);
    EXPECT_EQ(layer.enableBits, 0xFFFFFFFFu);
    EXPECT_EQ(layer.scene, nullptr);
  }
  // Layers are numbered 0 to 5, so 6 is the first index out of range and gives null.
  EXPECT_EQ(layers.SceneOf(6), nullptr);
}

}  // namespace
