// DoriZemraLoadData and its three mode twins: the loading scenes that make a mode's data resident before it starts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/FrontEndValues.h"
#include "runtime/scene/CSeqSkeleton.h"

class CToviInitializerASync;
class LoadingScreen;

// A pack of the game's language: prefix, language suffix ("eng", "jpn", ...)
// and ".bin"; empty for a language the game has no data for.
std::string LanguagePackName(const char* prefix);

// Reads the common language pack (it carries the button pictures of the
// controller type) into data pack 1 at once; nothing for a language the
// game has no data for.
void LoadCommonLanguagePack();

// The hero's loading scene (81). The scene shows the loading picture while
// the queue loads, fades out, then asks for its target scene on layer 2.
// When the mode's data are resident already it asks at once.
class DoriZemraLoadData : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 81;
  enum State : int32_t { kStart = 0, kWait = 1, kFinish = 2, kDone = 3 };

  // What a mode loads. A language pack is named by its prefix, the language
  // suffix ("eng", "jpn", ...) and ".bin".
  struct ModeFiles {
    LoadedMode mode;
    int texList;
    const char* modePack;
    const char* languagePackPrefix;  // null: the mode has none
    const char* seList;
    // The hero's data hold the common battle and background textures, loaded
    // in full once; later hero loads need only the mode's own files.
    bool heroData;
  };

  static constexpr int kBuiltSlot = 87;
  static constexpr int kFadeFrames = 15;
  static constexpr const char* kCommonPack = "res\\texture\\commonTex\\commonTex.bin";
  static constexpr const char* kCommonLanguagePackPrefix = "res\\texture\\commonTex\\Lan_";

  DoriZemraLoadData();
  ~DoriZemraLoadData() override;

  // A request integer other than 0 names the target scene (else the layer is emptied).
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  bool IsLoaded() const { return g_loadedMode == files_.mode; }
  void SetLoaded() { g_loadedMode = files_.mode; }
  void MarkLoadedOnce();
  // Renames the hero list's rows that the packs carry (hero scene only).
  void PatchModelNames();
  // State 0: either finish at once (data resident) or start the load.
  void StartLoad();
  // State 1: one step of the queue; on its end, the fade-out.
  void WaitLoad();
  // State 2: once no fade runs, the target is asked for; false while waiting.
  bool Finish();

  // The four data packs the load reads first, in the game's language; an
  // empty name is a pack not read.
  std::array<std::string, 4> PackNames() const;

  int32_t CurrentState() const { return state_; }
  int32_t TargetScene() const { return targetScene_; }
  const ModeFiles& Files() const { return files_; }
  const CToviInitializerASync* Loader() const { return loader_.get(); }

 protected:
  explicit DoriZemraLoadData(const ModeFiles& files);

 private:
  // Whether the load can be skipped: the hero's needs its first full load done too.
  bool IsResident() const;
  void QueueLoad();

  const ModeFiles& files_;
  int32_t state_ = kStart;
  std::unique_ptr<CToviInitializerASync> loader_;
  int32_t targetScene_ = 1;
  std::unique_ptr<LoadingScreen> loadingScreen_;
  uint8_t savedSmallLayout_ = 0;
};

// The evil lord's loading scene (82).
class SatanZemraLoadData : public DoriZemraLoadData {
 public:
  static constexpr int kSceneId = 82;
  SatanZemraLoadData();
};

// The princess's loading scene (83).
class PrincessZemraLoadData : public DoriZemraLoadData {
 public:
  static constexpr int kSceneId = 83;
  PrincessZemraLoadData();
};

// The knight's loading scene (84).
class KnightZemraLoadData : public DoriZemraLoadData {
 public:
  static constexpr int kSceneId = 84;
  KnightZemraLoadData();
};
