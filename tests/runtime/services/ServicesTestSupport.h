// Fixtures of the service tests: the game state without its initialisation, given a texture manager, a draw manager, a text device and scene layers as a test needs them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/LookFlag.h"
#include "platform/input/CWin32Input.h"
#include "platform/sound/CDirectShowMp3.h"
#include "platform/sound/MusicList.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/CFontDevice.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tests/platform/sound/SoundTestSupport.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tools/writers/RvwWriter.h"

namespace servicestest {

// A scene that does nothing, standing in for any id but the fade layer's.
class QuietScene : public CSeqSkeleton {};

// The fade layer for id 3, a quiet scene for every other id above 1.
inline CSeqSkeleton* MakeTestScene(int sceneId, int) {
  if (sceneId == kScenePost) return new CPostSeq();
  return sceneId > kSceneEmpty ? new QuietScene() : nullptr;
}

// Music on real files: a scratch game folder whose dictionary lists the
// given music names (each played from "res/BGM/<name>.rvw"), a sound system
// mixed by hand, and the game state's sound manager over them.
class MusicSetup {
 public:
  MusicSetup(Global& global, const std::vector<std::string>& names) : global_(global) {
    hgtools::TableWriter list(sizeof(tagCscvBGMList));
    for (const std::string& name : names) {
      tagCscvBGMList row{};
      tablestest::Text(row.name, name);
      tablestest::Text(row.folder, "res/BGM");
      tablestest::Text(row.file, name + ".wav");
      list.AddRecord(row);
      folder_.Write("res/BGM/" + name + ".rvw", hgtools::RvwWriter()
                                                     .AddFormat(hgtools::RvwFormat::Pcm(1, 8000, 16))
                                                     .AddData(hgtools::PcmBytes(soundtest::Ramp(4000, 100)))
                                                     .Bytes());
    }
    hgtools::ContainerWriter dictionary;
    dictionary.Add("BGM_List", "", list.Bytes());
    folder_.Write("res/cscv/cscv_eng.dct", dictionary.Bytes());
    LoadCscvDictionary();
    CreateMusicList();
    global_.soundMgr = new CSoundMgr();
    global_.soundMgr->LoadBGMList();
  }
  // The sound manager goes before the sound system it plays on.
  ~MusicSetup() {
    global_.DeleteSoundMgr();
    FreeCscvDictionary();
  }
  MusicSetup(const MusicSetup&) = delete;
  MusicSetup& operator=(const MusicSetup&) = delete;

  // The file the music stream plays, or "" when none plays.
  static std::string Playing() {
    const CDirectShowMp3* streamer = CurrentBGMStreamer();
    return streamer != nullptr && streamer->Row() != nullptr ? streamer->Row()->path : "";
  }
  // The stream's volume level, or -1 without a stream.
  static int StreamVolume() { return CurrentBGMStreamer() != nullptr ? CurrentBGMStreamer()->GetVolume() : -1; }

 private:
  Global& global_;
  hgtools::ScratchGameFolder folder_;
  soundtest::ManualSoundSystem system_;
};

// The game state, made fresh for each test and deleted with everything it was given.
class GlobalFixture : public ::testing::Test {
 protected:
  GlobalFixture() : holder_(compat::d3d9::RendererKind::None, 1280, 720) {
    graphics_.Init(holder_.device());
    global_ = Global::GetInstance();
  }
  ~GlobalFixture() override {
    Global::DeleteInstance();
    SetClassicLook(false);
    CurrentGameContext() = GameContext{};
    CWin32Input::Instance().SetOwnerMask(0);
  }

  // A draw manager over the test's texture manager and a text device drawing through it.
  void AddDrawing() {
    global_->drawMgr = new CDrawMgr(&graphics_);
    global_->fontDevice = new CFontDevice(FontDeviceLinks{.drawMgr = global_->drawMgr});
  }
  // Scene layers showing the given ids (the fade layer on layer 5 unless given).
  void AddLayers(std::map<int, int> shown = {}) {
    shown.try_emplace(5, kScenePost);
    // Laying the layers again (a test seating a second root) frees the first set with its scenes.
    delete global_->seqManager;
    global_->seqManager = new CSeqManagerMeta();
    global_->seqManager->SetFactory(&MakeTestScene);
    for (const auto& [layer, sceneId] : shown) global_->seqManager->Layer(layer).SetNextSeq(0, sceneId, "");
    global_->seqManager->Update();
  }
  CPostSeq* FadeLayer() { return CPostSeq::Of(*global_->seqManager); }
  const TexQuad& LastQuad() const { return *graphics_.Quad(graphics_.QuadCount() - 1); }

  testing_graphics::DeviceHolder holder_;
  CWin32Graphics graphics_;
  Global* global_ = nullptr;
};

}  // namespace servicestest
