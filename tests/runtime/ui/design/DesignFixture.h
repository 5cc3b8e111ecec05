// Shared by the design tests: a game state with a draw manager, scene layers and a fade layer, and design tables loaded through the real design list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/UIDesignWriter.h"

namespace designtest {

using hgtools::UIDesignTableWriter;
using hgtools::UIParams;

constexpr const char* kWhite = "255|255|255|255";

// Records every design callback it receives.
struct CallbackLog {
  static inline std::vector<int> messages;
  static int Record(int message, int32_t, CSeqSkeleton*, CBaseUI*) {
    messages.push_back(message);
    return 0;
  }
};

// Counts the phases it is called with.
class PhaseRecorder : public tagSUB_FUNCTION {
 public:
  void Call(UITimelineNode* link, CBaseUI*) override { phases.push_back(link->phase); }
  std::vector<uint32_t> phases;
};

class DesignTest : public ::testing::Test {
 protected:
  DesignTest() {
    CallbackLog::messages.clear();
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr();
    global_->seqManager = new CSeqManagerMeta();
    fade_ = new CPostSeq();
    global_->seqManager->layers[5]->scene = fade_;
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
  }
  ~DesignTest() override {
    Global::DeleteInstance();
    FreeCscvDictionary();
    compat::input::Scripted().ReleaseAllKeys();
  }

  // A design table named by the list, in the order added.
  void AddDesignTable(const std::string& file, const UIDesignTableWriter& table) {
    AddRawTable(file, table.Bytes());
    list_.Add(file);
  }
  void AddRawTable(const std::string& file, std::vector<uint8_t> bytes) {
    tables_.emplace_back(file.substr(0, file.rfind('.')), std::move(bytes));
  }
  // The common animations the animation nodes play.
  void SetAnimations(const hgtools::AnimationTableWriter& animations) { animations_ = animations.Bytes(); }

  // Writes the global dictionary and loads the design list from it.
  void Load() {
    hgtools::ContainerWriter dictionary;
    dictionary.Add("LIST_UI_DESIGN", "", list_.Bytes());
    if (!animations_.empty()) dictionary.Add("commonAnimTbl", "", animations_);
    for (const auto& [name, bytes] : tables_) dictionary.Add(name, "", bytes);
    GlobalCscv().Assign(dictionary.Bytes());
    global_->LoadUIDesignList();
  }

  CUIManager& Manager(int row = 0) { return *UIDesignList::Manager(row); }
  // One frame of the designs, as the fade layer runs them.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      global_->drawMgr->Flush();
      UpdateUIManagers();
    }
  }
  int Packets() const { return global_->drawMgr->PacketCount(); }
  int SlotsInUse(int row = 0) {
    int used = 0;
    for (int slot = 0; slot < Manager(row).InstanceCount(); ++slot) used += Manager(row).Instance(slot)->InUse();
    return used;
  }
  // The names along the chain from a record.
  std::vector<std::string> ChainOf(UI_DESIGN* start, int row = 0) {
    std::vector<std::string> names;
    Manager(row).WalkChain(start, [&](UI_DESIGN* record) {
      names.emplace_back(record->name);
      return true;
    });
    return names;
  }

  // Holds a key down (or lets it go) for the next input update.
  void Key(int virtualKey, bool down) { compat::input::Scripted().SetKey(virtualKey, down); }
  void ReadInput() { CWin32Input::Instance().Update(); }

  Global* global_ = nullptr;
  CPostSeq* fade_ = nullptr;
  hgtools::LogCapture log_;
  hgtools::UIDesignListWriter list_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tables_;
  std::vector<uint8_t> animations_;
};

}  // namespace designtest
