// Fixtures of the quest root's event tests: a root whose event actions are recorded, its tables built by the writers, and the scene layers.
#pragma once

#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/data/CscvDictionary.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/runtime/events/EventTableFixture.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace eventroottest {

// The root with its event actions written down instead of run.
class RecordingRoot : public CDoriZemra {
 public:
  bool RunEventActions(int32_t id) override {
    actions.push_back(id);
    intervalAtAction.push_back(encounterInterval);
    return true;
  }
  std::vector<int32_t> actions;
  std::vector<int32_t> intervalAtAction;
};

// A command row that counts: kind 33 sub 7 adds its number to the encounter interval.
inline hgtools::TimedRow Count(int32_t n = 1) {
  return {.commandType = 33, .parameter = 7, .texts = {std::to_string(n), "", "", ""}};
}
inline hgtools::ScriptRow CountRow(int32_t n = 1) {
  return {.kind = 33, .sub = 7, .texts = {std::to_string(n), "", "", ""}};
}

class RootEventTest : public doritest::DoriFixture {
 protected:
  RootEventTest() : root_(new RecordingRoot()) {
    root_->questFlags = CDoriZemra::kQuestFlagsAtInit;  // the field is active, no stop row waits
    root_->encounterInterval = 0;
  }
  ~RootEventTest() override { delete root_; }

  void LoadTimes(CRealTimeTable& table, const hgtools::RealTimeTableWriter& writer) {
    eventtest::Provide(table.Table(), writer.Bytes());
    ASSERT_EQ(table.Load("events.dat"), static_cast<int>(writer.Count()));
  }
  void LoadScript(CUnrealTimeTable& script, const hgtools::UnrealTimeTableWriter& writer) {
    eventtest::Provide(script.Table(), writer.Bytes());
    script.Load("events.dat");
    ASSERT_EQ(script.RowCount(), static_cast<int>(writer.Count()));
  }
  // The sample's shared designs, prepared by the root as a quest prepares them.
  void PrepareSampleDesigns() {
    hgtools::ContainerWriter dictionary;
    dictionary.Add("LIST_UI_DESIGN", "", hgtools::UIDesignListWriter().Add("UI_Dori.dat").Bytes());
    dictionary.Add("UI_Dori", "", hgtools::SampleDoriDesigns());
    GlobalCscv().Assign(dictionary.Bytes());
    global_->LoadUIDesignList();
    root_->PrepareWindows();
  }
  // The stage table must be there for any table to run.
  void LoadStageTimes(const hgtools::RealTimeTableWriter& writer) { LoadTimes(root_->stageTimeTable, writer); }

  RecordingRoot* root_;
};

}  // namespace eventroottest
