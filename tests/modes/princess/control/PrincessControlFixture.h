// PrincessControlFixture: the princess root with a control set on fake windows, sounds recorded, and helpers that load event lists and scripts into the root's tables.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "tests/modes/princess/control/FakeControlWindows.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"
#include "tests/runtime/events/EventTableFixture.h"
#include "tools/writers/EventTableWriter.h"

namespace princesscontroltest {

// The sounds the control set played, in order.
inline std::vector<int>& Sounds() {
  static std::vector<int> sounds;
  return sounds;
}
inline void RecordSound(int n) { Sounds().push_back(n); }

class PrincessControlFixture : public princesstest::PrincessRootFixture {
 protected:
  PrincessControlFixture() {
    Sounds().clear();
    Root().stageScript = std::make_unique<CUnrealTimeTable>();
    Root().commonScript = std::make_unique<CUnrealTimeTable>();
    Root().outwardEvents = std::make_unique<CRealTimeTable>();
    Root().returnEvents = std::make_unique<CRealTimeTable>();
    set_ = std::make_unique<CPrincessCtrlSet>();
    set_->SetWindows(&windows_);
    set_->SetSoundSink(&RecordSound);
  }

  CPrincessCtrlSet& Set() { return *set_; }

  void LoadScript(CUnrealTimeTable& script, const hgtools::UnrealTimeTableWriter& writer) {
    eventtest::Provide(script.Table(), writer.Bytes());
    script.Load("events.dat");
    ASSERT_EQ(script.RowCount(), static_cast<int>(writer.Count()));
  }
  void LoadList(CRealTimeTable& list, const hgtools::RealTimeTableWriter& writer) {
    eventtest::Provide(list.Table(), writer.Bytes());
    ASSERT_EQ(list.Load("events.dat"), static_cast<int>(writer.Count()));
  }
  // The stage and common scripts attached to the set's runners.
  void AttachScripts(const hgtools::UnrealTimeTableWriter& stage, const hgtools::UnrealTimeTableWriter& common) {
    LoadScript(*Root().stageScript, stage);
    LoadScript(*Root().commonScript, common);
    Set().stage.script = Root().stageScript.get();
    Set().common.script = Root().commonScript.get();
  }

  // One frame with these keys held and the stick there.
  void Frame(uint32_t keys = 0, float stickX = 0.0f, float stickY = 0.0f) {
    PrincessRawInput input;
    input.available = true;
    input.keys = keys;
    input.stickX = stickX;
    input.stickY = stickY;
    Set().UpdateWith(input);
  }
  // A press of the keys (a frame with them, then one without).
  void Tap(uint32_t keys) {
    Frame(keys);
    Frame();
  }

  FakeWindows windows_;
  std::unique_ptr<CPrincessCtrlSet> set_;
};

// A script row of that command with its integer and texts, waiting for a key when asked.
inline hgtools::ScriptRow Cmd(int32_t command, int32_t param = 0, std::array<std::string, 4> texts = {},
                              int32_t waitKind = 0) {
  return hgtools::ScriptCommand(command, param, std::move(texts), waitKind);
}

}  // namespace princesscontroltest
