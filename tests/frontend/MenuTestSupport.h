// Fixtures of the title menus' tests: the game state with scene layers that make the real menus, scripted keys and the common sound effects told apart by ear.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "frontend/CCharaMenu.h"
#include "frontend/CStartMenu.h"
#include "runtime/FrontEndValues.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/sound/SoundRows.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace menutest {

using testkeys::kCancelKey;
using testkeys::kDecideKey;
using testkeys::kDownKey;
using testkeys::kLeftKey;
using testkeys::kRightKey;
using testkeys::kUpKey;
constexpr int kSilence = -1;

// The real menus for 7 and 8, the fade layer for 3, a quiet scene for every
// other id (the title host of layer 1 among them, so nothing is drawn on it).
inline CSeqSkeleton* MakeMenuScene(int sceneId, int) {
  switch (sceneId) {
    case kScenePost: return new CPostSeq();
    case 7: return new CStartMenu();
    case 8: return new CCharaMenu();
    default: return sceneId > kSceneEmpty ? new servicestest::QuietScene() : nullptr;
  }
}

// The common effects 0 to 3 as ramps starting at 1000 x (number + 1).
class EffectSetup {
 public:
  explicit EffectSetup(Global& global) : global_(global) {
    hgtools::TableWriter list(sizeof(tagCscvSEList));
    tagCscvSEList header{};
    header.number = -1;
    tablestest::Text(header.name, "CommonSE");
    list.AddRecord(header);
    for (int number = 0; number <= CSoundMgr::kNotAllowed; ++number) {
      tagCscvSEList row{};
      row.number = number;
      const std::string name = "se" + std::to_string(number);
      tablestest::Text(row.name, name);
      tablestest::Text(row.folder, "res/se");
      tablestest::Text(row.file, name + ".wav");
      list.AddRecord(row);
      folder_.Write("res/se/" + name + ".rvw", hgtools::RvwWriter()
                                                  .AddFormat(hgtools::RvwFormat::Pcm(1, 8000, 16))
                                                  .AddData(hgtools::PcmBytes(soundtest::Ramp(20, 1000 * (number + 1))))
                                                  .Bytes());
    }
    folder_.Write("res/cscv/cscv_eng.dct", hgtools::ContainerWriter().Add("CommonSE", "", list.Bytes()).Bytes());
    LoadCscvDictionary();
    global_.soundMgr = new CSoundMgr();
    global_.soundMgr->LoadCommonSE();
  }
  ~EffectSetup() {
    global_.DeleteSoundMgr();
    FreeCscvDictionary();
  }
  EffectSetup(const EffectSetup&) = delete;
  EffectSetup& operator=(const EffectSetup&) = delete;

  // The effect heard since the last call (the first when several), or kSilence.
  int Heard() {
    system_.Advance(40);
    const std::vector<int> left = system_.TakeLeft();
    for (int sample : left) {
      if (sample != 0) return sample / 1000 - 1;
    }
    return kSilence;
  }

 private:
  Global& global_;
  hgtools::ScratchGameFolder folder_;
  soundtest::ManualSoundSystem system_;
};

// Layers 1 (a stand-in title host), 2 (the menu under test) and 5 (the fade
// layer), driven a frame at a time with the given key held.
class MenuFixture : public servicestest::GlobalFixture {
 protected:
  MenuFixture() : effects_(*global_) {
    AddDrawing();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
    global_->seqManager = new CSeqManagerMeta();
    global_->seqManager->SetFactory(&MakeMenuScene);
    g_messageAnswer = 0;
    g_stageEntryOption = 0;
  }
  ~MenuFixture() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
    for (int id : bound_) UnregisterSceneClass(id);
  }

  // Puts the menu up on layer 2 under a title host and runs that first frame.
  void Enter(int sceneId, int requestInt) {
    if (Layers().SceneOf(5) == nullptr) {
      Layers().Layer(1).SetNextSeq(0, kSceneTitleControl, "");
      Layers().Layer(5).SetNextSeq(0, kScenePost, "");
      Layers().Update();
    }
    Layers().Layer(2).SetNextSeq(requestInt, sceneId, "");
    Layers().Update();
  }
  // Binds a quiet class to a scene id for this test, so the menus may start it.
  void Bind(int sceneId) {
    ASSERT_TRUE(RegisterSceneClass<servicestest::QuietScene>(sceneId));
    bound_.push_back(sceneId);
  }

  // One frame with the key held; the effect heard in it.
  int Frame(int heldKey = 0) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    if (heldKey != 0) keys.SetKey(heldKey, true);
    CWin32Input::Instance().Update();
    Layers().Update();
    return effects_.Heard();
  }
  // Pressed for a frame, released in the next; the effect of the press.
  int Press(int key) {
    const int heard = Frame(key);
    Frame();
    return heard;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void EndFade() { FadeLayer()->fadeType = CPostSeq::kFadeNone; }

  // A page on layer 4 is answered and closes (the caller sees it next frame).
  void AnswerPage(int answer) {
    ASSERT_EQ(Layers().layers[4]->currentSceneId, 108);
    g_messageAnswer = answer;
    Layers().Layer(4).SetNextSeq(0, kSceneEmpty, "");
  }

  CSeqManagerMeta& Layers() { return *global_->seqManager; }
  int SceneOn(int layer) { return Layers().layers[layer]->currentSceneId; }
  int Requested(int layer) { return Layers().layers[layer]->requestedSceneId; }
  int RequestedInt(int layer) { return Layers().layers[layer]->requestInt; }

  EffectSetup effects_;
  std::vector<int> bound_;
};

}  // namespace menutest
