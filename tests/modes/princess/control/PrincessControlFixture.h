// PrincessControlFixture: the princess root with a control set on fake windows, sounds recorded, and helpers that load event lists and scripts into the root's tables.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/control/PrincessControlWindows.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"
#include "tests/runtime/events/EventTableFixture.h"
#include "tools/writers/EventTableWriter.h"

namespace princesscontroltest {

// Windows kept as records: each design opened gets a record with the nodes
// its name promises (message windows their fonts and lamps, anything else
// the nodes the test gives it).
class FakeWindows : public PrincessControlWindows {
 public:
  struct Record {
    std::string design;
    bool open = true;
    Vec2 position;
    float width = 0.0f;
    float height = 0.0f;
    std::map<std::string, std::string> texts;
    std::map<std::string, uint32_t> tints;
    std::map<std::string, Vec2> nodes;
  };

  // Designs that can be opened, with their nodes and positions.
  std::map<std::string, std::map<std::string, Vec2>> designs;
  std::vector<std::unique_ptr<Record>> opened;
  std::vector<std::string> closed;

  FakeWindows() {
    for (int i = 1; i <= 5; ++i) {
      designs["PrincessMsgWin0" + std::to_string(i)] = {{"font1", {}}, {"font2", {}}, {"font3", {}}, {"Push1", {}}, {"Push2", {}}};
    }
  }

  Window Open(const char* design) override {
    const auto it = designs.find(design);
    if (it == designs.end()) return nullptr;
    auto record = std::make_unique<Record>();
    record->design = design;
    record->nodes = it->second;
    opened.push_back(std::move(record));
    return opened.back().get();
  }
  void Close(const char* design) override {
    closed.push_back(design);
    for (auto& r : opened) {
      if (r->design == design) r->open = false;
    }
  }
  void Place(Window w, const Vec2& p) override { Of(w)->position = p; }
  void Resize(Window w, float width, float height) override {
    Of(w)->width = width;
    Of(w)->height = height;
  }
  bool SetNodeText(Window w, const char* node, const char* text) override {
    if (!Of(w)->nodes.contains(node)) return false;
    Of(w)->texts[node] = std::string(text).substr(0, 127);
    return true;
  }
  bool TintNode(Window w, const char* node, uint32_t argb) override {
    if (!Of(w)->nodes.contains(node)) return false;
    Of(w)->tints[node] = argb;
    return true;
  }
  bool NodePosition(Window w, const char* node, Vec2* position) override {
    const auto it = Of(w)->nodes.find(node);
    if (it == Of(w)->nodes.end()) return false;
    *position = it->second;
    return true;
  }
  bool PlaceNode(Window w, const char* node, const Vec2& position) override {
    if (!Of(w)->nodes.contains(node)) return false;
    Of(w)->nodes[node] = position;
    return true;
  }

  static Record* Of(Window w) { return static_cast<Record*>(w); }
};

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
  hgtools::ScriptRow row;
  row.kind = command;
  row.sub = param;
  row.texts = texts;
  row.stopType = waitKind;
  return row;
}

}  // namespace princesscontroltest
