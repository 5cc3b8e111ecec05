// Fixtures of the quest root's event tests: a root whose event actions are recorded, its tables built by the writers, and the scene layers.
#pragma once

#include <string>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/CSeqManagerMeta.h"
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
  // Runs one command; the texts live as long as the call.
  void Run(int32_t kind, int32_t sub, const std::string& t1 = "", const std::string& t2 = "",
           const std::string& t3 = "", const std::string& t4 = "") {
    DoriEventCommand command;
    command.kind = kind;
    command.sub = sub;
    const std::string* texts[] = {&t1, &t2, &t3, &t4};
    for (int i = 0; i < DoriEventCommand::kTexts; ++i) command.texts[i] = texts[i]->c_str();
    root_->ExecEventCommand(command);
  }
  CSeqManager& Layer(int layer) { return global_->seqManager->Layer(layer); }
  // The stage table must be there for any table to run.
  void LoadStageTimes(const hgtools::RealTimeTableWriter& writer) { LoadTimes(root_->stageTimeTable, writer); }

  RecordingRoot* root_;
};

// The root with the sample's shared designs prepared.
class RootWithDesignsTest : public RootEventTest {
 protected:
  RootWithDesignsTest() { PrepareSampleDesigns(); }
  ~RootWithDesignsTest() override {
    delete root_;  // the designs go before the dictionary they were read from
    root_ = nullptr;
    FreeCscvDictionary();
  }
};

}  // namespace eventroottest
