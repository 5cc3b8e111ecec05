// The stage-ready panels' test fixture: the panel run frame by frame under scripted keys, beside the Steam stand-in that serves its ghost download.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/menu/ReadyStage.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/GhostRaceStandIn.h"

namespace readytest {

using testkeys::kCancelKey;
using testkeys::kDecideKey;
using testkeys::kDownKey;
using testkeys::kUpKey;

template <class Panel>
class ReadyPanelFixture : public servicestest::GlobalFixture {
 protected:
  ReadyPanelFixture() {
    AddDrawing();
    AddLayers();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }
  ~ReadyPanelFixture() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
  }

  // One frame as the owner runs the panel: keys, the Steam side, the panel,
  // then the scene layers take this frame's requests.
  int Frame(int heldKey = 0) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    if (heldKey != 0) keys.SetKey(heldKey, true);
    CWin32Input::Instance().Update();
    standIn_->Pump();
    const int result = panel_.Update();
    global_->seqManager->Update();
    return result;
  }
  int Press(int key) {
    const int result = Frame(key);
    return result != ReadyStage::kRunning ? result : Frame();
  }
  // Lets the opened panel come to rest.
  void Rest() {
    for (int i = 0; i <= ReadyStage::kFrameCount; ++i) ASSERT_EQ(Frame(), ReadyStage::kRunning);
    ASSERT_EQ(panel_.slideState, ReadyStage::kOpen);
  }

  std::unique_ptr<hgtest::GhostRaceStandIn> standIn_ = std::make_unique<hgtest::GhostRaceStandIn>();
  Panel panel_;
};

}  // namespace readytest
