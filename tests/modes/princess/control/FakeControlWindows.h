// FakeControlWindows: the control set's windows as plain records of what was opened, placed, written and tinted, for the tests and fuzz targets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modes/princess/control/PrincessControlWindows.h"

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
      designs["PrincessMsgWin0" + std::to_string(i)] = {
          {"font1", {}}, {"font2", {}}, {"font3", {}}, {"Push1", {}}, {"Push2", {}}};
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

}  // namespace princesscontroltest
