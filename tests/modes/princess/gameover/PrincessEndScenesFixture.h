// PrincessEndScenesFixture: the game state for the princess game over and total result: the sample's princess designs, a small string list, keys, and the mode root on layer 1.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/StringList.h"
#include "runtime/ui/design/CUIFont.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tests/runtime/ui/design/DesignFixture.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/GalleryListWriter.h"

namespace princessendtest {

struct NamedRow {
  std::string name;
  std::string text;
};

inline std::vector<uint8_t> StringRows(const std::vector<NamedRow>& rows) {
  std::vector<StringListRow> records;
  for (const NamedRow& named : rows) {
    StringListRow row{};
    tablestest::Text(row.name, named.name);
    tablestest::Text(row.text, named.text);
    records.push_back(row);
  }
  return tablestest::TableOf(records);
}

inline std::vector<NamedRow> Named(const std::vector<hgtools::SamplePrincessText>& texts) {
  std::vector<NamedRow> rows;
  for (const auto& text : texts) rows.push_back({text.name, text.text});
  return rows;
}

class PrincessEndScenesFixture : public designtest::DesignTest {
 protected:
  static constexpr int kDecideVk = 'C';
  static constexpr int kUpVk = 38;
  static constexpr int kDownVk = 40;

  // The sample's princess designs and a string list of four sub-tables: the
  // system one with the sample's rank marks, the row-read one with the
  // sample's class names (each left out when the test says so).
  void LoadTables(bool withClassRows = true, bool withRankMarks = true, bool withDesigns = true) {
    if (withDesigns) {
      AddRawTable(hgtools::kSamplePrincessDesignFile, hgtools::SamplePrincessDesigns());
      list_.Add(hgtools::kSamplePrincessDesignFile);
    }
    std::vector<NamedRow> system = {{"Yes", "Yes"}};
    if (withRankMarks) {
      for (const NamedRow& row : Named(hgtools::SamplePrincessRankMarks())) system.push_back(row);
    }
    std::vector<NamedRow> rows = {{"Filler", "filler"}};
    if (withClassRows) rows = Named(hgtools::SamplePrincessResultTexts());
    const char* files[] = {"StrSys.dat", "StrOne.dat", "StrTwo.dat", "StrRows.dat"};
    AddRawTable("List_StringList.dat", hgtools::SettingListIndex({files, files + 4}));
    AddRawTable(files[0], StringRows(system));
    AddRawTable(files[1], StringRows({{"One", "one"}}));
    AddRawTable(files[2], StringRows({{"Two", "two"}}));
    AddRawTable(files[3], StringRows(rows));
    Load();
    LoadSettingList("List_StringList.dat", global_->stringList, StringList::kRecordSize);
    global_->HashStringList();
    SeatRoot();
  }

  // The mode root on layer 1, as the scenes find it (the layers delete it).
  void SeatRoot() {
    CSeqManager& layer = Layer(1);
    layer.scene = new CPrincessZemra();
    layer.currentSceneId = CPrincessZemra::kSceneId;
  }

  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }
  SaveData& Save() { return global_->Progress(); }
  void ClearRequests() {
    for (int layer = 1; layer <= 4; ++layer) {
      Layer(layer).requestedSceneId = 0;
      Layer(layer).requestInt = -1;
    }
  }
  // The scene each of layers 1 to 4 was asked for (0: none).
  std::vector<int> Requests() {
    std::vector<int> asked;
    for (int layer = 1; layer <= 4; ++layer) asked.push_back(Layer(layer).requestedSceneId);
    return asked;
  }

  // One game frame: the keys held, the input read, the scene, then the designs.
  void SceneFrame(CSeqSkeleton& scene, std::initializer_list<int> keysDown = {}) {
    for (int vk : {kDecideVk, kUpVk, kDownVk}) Key(vk, false);
    for (int vk : keysDown) Key(vk, true);
    ReadInput();
    scene.Update();
    Frame();
  }
  // The key down for one frame, then up for one.
  void SceneTap(CSeqSkeleton& scene, int vk) {
    SceneFrame(scene, {vk});
    SceneFrame(scene);
  }

  static std::string Text(const char* design, const char* node) {
    auto* font = dynamic_cast<CUIFont*>(FindUIChild(design, node));
    return font != nullptr ? font->Text() : "(none)";
  }
};

}  // namespace princessendtest
