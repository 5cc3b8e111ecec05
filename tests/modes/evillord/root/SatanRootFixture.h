// The evil-lord root's test fixture: the game state with drawing and layers, the mode's tables in the global dictionary, and a root seated in layer 1.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace satanroottest {

// A stage row: its number, title and point on the world map.
inline SATAN_MAPSETTING StageRow(int32_t stage, const char* title, int32_t x = 0, int32_t y = 0) {
  SATAN_MAPSETTING row{};
  row.stage = stage;
  std::snprintf(row.title, sizeof row.title, "%s", title);
  row.pointX = x;
  row.pointY = y;
  row.honourBit = -1;
  return row;
}

inline std::vector<uint8_t> StageTable(const std::vector<SATAN_MAPSETTING>& rows) {
  hgtools::TableWriter writer(sizeof(SATAN_MAPSETTING));
  for (const SATAN_MAPSETTING& row : rows) writer.AddRecord(row);
  return writer.Bytes();
}

class SatanRootFixture : public doritest::DoriFixture {
 protected:
  using NamedBytes = std::pair<std::string_view, std::vector<uint8_t>>;

  SatanRootFixture() {
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
  }
  ~SatanRootFixture() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
    FreeCscvDictionary();
  }

  // The global dictionary holding these tables (by entry name, no extension).
  static void GlobalTables(std::initializer_list<NamedBytes> tables) {
    hgtools::ContainerWriter dictionary;
    for (const auto& [name, bytes] : tables) dictionary.Add(name, "", bytes);
    GlobalCscv().Assign(dictionary.Bytes());
  }

  // A root made and started in layer 1 as the game does it (the layers delete
  // it with the game state), with layer 2 showing layer2SceneId.
  CSatanZemra* SeatRoot(int layer2SceneId = 1) {
    AddLayers();
    auto* root = new CSatanZemra();
    CSeqManager& layer = Layer(1);
    layer.scene = root;
    layer.currentSceneId = CSatanZemra::kSceneId;
    root->Init(0, "");
    Layer(2).currentSceneId = layer2SceneId;
    return root;
  }

  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }
  SaveData& Save() { return global_->Progress(); }
  static void StopFade() { CPostSeq::SetFade(0, CPostSeq::kFadeNone, CPostSeq::Current(), 0); }
  // Logical keys held down (or let go) from the next input read on.
  static void Hold(std::initializer_list<int> keys, bool down = true) {
    for (int key : keys) compat::input::Scripted().SetKey(KeyTable()[key].key, down);
  }
  static void ReadInput() { CWin32Input::Instance().Update(); }

  // One frame of the scene a test plays: an input read, then its update.
  virtual void Frame() { ReadInput(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The key down for one frame, then up for one.
  void Tap(int key) {
    Hold({key});
    Frame();
    Hold({key}, false);
    Frame();
  }
};

}  // namespace satanroottest
