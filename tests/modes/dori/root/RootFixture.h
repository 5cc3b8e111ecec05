// The quest root's test fixture: the game state with global and stage dictionaries, a hero balance table and a root made over them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/tables/TableRecords.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"
#include "world/chars/CCharDori.h"

namespace roottest {

using NamedBytes = std::pair<std::string_view, std::vector<uint8_t>>;

// A table payload of the rows, each of its own size.
template <typename Row>
std::vector<uint8_t> TableOf(const std::vector<Row>& rows) {
  hgtools::TableWriter writer(sizeof(Row));
  for (const Row& row : rows) writer.AddRecord(row);
  return writer.Bytes();
}

inline std::vector<uint8_t> DictionaryOf(std::initializer_list<NamedBytes> tables) {
  hgtools::ContainerWriter dictionary;
  for (const auto& [name, bytes] : tables) dictionary.Add(name, "", bytes);
  return dictionary.Bytes();
}

inline tagCscvBallance BalanceRow(const char* name, float v1, float v2 = 0.0f, float v3 = 0.0f) {
  tagCscvBallance row{};
  std::snprintf(row.name, sizeof row.name, "%s", name);
  row.value[0] = v1;
  row.value[1] = v2;
  row.value[2] = v3;
  return row;
}

class RootFixture : public doritest::DoriFixture {
 protected:
  ~RootFixture() override {
    root_.reset();
    FreeStageCscv();
    FreeCscvDictionary();
  }

  void GlobalTables(std::initializer_list<NamedBytes> tables) { GlobalCscv().Assign(DictionaryOf(tables)); }
  void StageTables(std::initializer_list<NamedBytes> tables) { StageCscv().Assign(DictionaryOf(tables)); }
  // The hero balance table of the game state, row i at index i.
  void Balance(const std::vector<tagCscvBallance>& rows) {
    global_->doriBalance = new CCscvTable();
    global_->doriBalance->Storage().Assign(DictionaryOf({{"doriBallance", TableOf(rows)}}));
    ASSERT_TRUE(global_->doriBalance->LoadChecked("doriBallance.dat", sizeof(tagCscvBallance), "tagCscvBallance"));
  }
  CDoriZemra& MakeRoot() {
    root_.reset();
    root_ = std::make_unique<CDoriZemra>();
    return *root_;
  }
  // A root seated in layer 1 as the game seats it (the layers delete it with
  // the game state) under scene `layer2SceneId`, its timer and pause bits on.
  CDoriZemra* SeatRoot(int layer2SceneId) {
    AddLayers();
    auto* root = new CDoriZemra();
    CSeqManager& layer = global_->seqManager->Layer(1);
    layer.scene = root;
    layer.currentSceneId = kDoriRootSceneId;
    global_->seqManager->Layer(2).currentSceneId = layer2SceneId;
    root->questFlags = CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;
    return root;
  }

  std::unique_ptr<CDoriZemra> root_;
};

// A seated root and one scene the test plays frame by frame under scripted
// keys; the keys start and end let go so no test leaks a held key.
class PlayedSceneFixture : public RootFixture {
 protected:
  PlayedSceneFixture() {
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
  }
  ~PlayedSceneFixture() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
  }

  // The scene Frame runs.
  virtual CSeqSkeleton& PlayedScene() = 0;

  CCharDori& Hero() { return *root_->State().ownHero; }
  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }
  // Logical keys held down (or let go) from the next input read on.
  static void Hold(std::initializer_list<int> keys, bool down = true) {
    for (int key : keys) compat::input::Scripted().SetKey(KeyTable()[key].key, down);
  }
  // One frame of the played scene after an input read.
  void Frame() {
    CWin32Input::Instance().Update();
    PlayedScene().Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // The root SeatRoot made; the layers own it.
  CDoriZemra* root_ = nullptr;
};

}  // namespace roottest
