// CKnightBattle: the knight battle scene, where the knight escorts the chanting sage across a tile map until her spell.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/events/KnightEventState.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/scene/CSeqSkeleton.h"

class CBaseUI;
class CEventReserver;
class CGameTimer;
class CKnightZemra;
class CMapChip;
class CToviActionEngine;
class CUnitTblReader;
class KnightBigFoe;

// The battle's fields are public: the engine callbacks, the knight, the sage
// and the event script reach them through the running battle.
class CKnightBattle : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 60;
  static constexpr int kMaps = 4;
  static constexpr int kBigFoes = 16;
  static constexpr int kAnimSlots = 256;
  static constexpr int kTileSize = 32;
  static constexpr float kViewHalfWidth = 240.0f;
  static constexpr float kViewHalfHeight = 135.0f;
  // Scenes it asks for.
  static constexpr int kResultScene = 61;
  static constexpr int kGameOverScene = 62;
  static constexpr int kRetryScene = 63;
  static constexpr int kStageSelectScene = 58;
  // The states of Update (see the play, pause, defeat, spell and clear files).
  enum State : int32_t {
    kStateEvents = 1,
    kStatePlay = 2,
    kStatePauseAsked = 3,
    kStatePauseOpen = 4,
    kStatePause = 5,
    kStatePauseClose = 6,
    kStateDefeat = 7,
    kStateDeathMotion = 8,
    kStateGameOver = 9,
    kStateCleared = 10,
    kStateCleared2 = 11,
    kStateClearFlash = 12,
    kStateSpell = 13,
    kStateSpellFade = 14,
    kStateSpellFinish = 15,
    kStateRetryFade = 16,
    kStateRetryWait = 17,
    kStateRetry = 18,
  };

  // The battle while layer 2 runs scene 60 (and layer 1 the knight root), else null.
  static CKnightBattle* Running();

  CKnightBattle();
  ~CKnightBattle() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int PreUpdate() override;
  int Update() override;
  int PostUpdate() override;
  int Draw() override;
  int PostDraw() override;

  // ---- set-up ----
  void BindKnightParams();
  // Places the units layer 3 of map 0 names (the knight and the sage only once each).
  void PlaceMapObjects();
  // Fires the triggers layer 0 names and reserves the area labels.
  void RunMapTriggers();
  // The map the play step and the callbacks use: the current one, or null.
  CMapChip* CurrentMap() const;
  // The stage has both of the characters the battle steers.
  bool HasCharacters() const;

  // ---- play ----
  // True when the pause menu must open.
  bool UpdatePlay();
  // A label script runs or the choice window is open (the actors' keys are not read).
  bool ScriptOrChoice() const;
  // The stage script's wait switch back on (waits honoured).
  void SetScriptWaitsOn();
  // While a script runs the pause key toggles its waits.
  void ToggleScriptWaits();
  // Centres the camera on the knight in the small view.
  void FollowKnight();

  // ---- pause menu ----
  void OpenPauseMenu();
  void UpdatePauseMenu();
  void ClosePauseMenu();
  virtual void UpdateMenuColumn();
  virtual int UpdateYesNo(CBaseUI* design);
  // The yes/no cursor over "Yes", "No", "NULL" and "Cursor": the choice once decide is pressed with one made, else -1.
  virtual int UpdateYesNoNull(CBaseUI* design);
  virtual void ClearChoice();
  static int OnPauseMenu(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int OnRetryConfirm(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int OnTitleConfirm(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

  // ---- defeat, spell, clear, retry ----
  void UpdateDefeat();
  void PlayDeathMotion();
  void OpenGameOver();
  void UpdateSpell();
  void UpdateSpellFade();
  void FinishSpell();
  void StartRetryFade();
  // Layers 3 and 4 emptied and the scene asked for on layer 2.
  void RequestLayer2(int scene, int parameter, const char* name);

  // ---- drawing ----
  void DrawToolPanel();
  void DrawMinimapDots();

  std::unique_ptr<CEventReserver> reserver;
  std::unique_ptr<CGameTimer> timer;
  std::unique_ptr<CMapChip> maps[kMaps];
  uint8_t mapIndex = 0;
  std::unique_ptr<CToviActionEngine> engine;
  CUnitTblReader* unitTable = nullptr;
  uint8_t continueAfterSpell = 0;
  CKnightZemra* root = nullptr;
  float walkValue = 0.0f;
  std::unique_ptr<KnightCtrl> knight;
  std::unique_ptr<PriestCtrl> sage;
  std::unique_ptr<KnightBigFoe> bigFoes[kBigFoes];
  int32_t bigFoeCount = 0;
  std::unique_ptr<CAnimePool> animPool;
  int32_t state = 0;
  int32_t choice = -1;  // -1 none, 0 yes, 1 no
  int32_t previousDepth = 0;
  int32_t menuDepth = 0;
  CBaseUI* pauseRoot = nullptr;
  std::unique_ptr<KnightEventState> events;
  uint8_t choiceOpen = 0;
  char choiceLabels[2][KnightEventState::kBannerSize] = {};
  int32_t wait = 0;  // frames everything but the sprite animations holds

  // The first frame of a pan-led state (defeat, spell) has started its pan.
  uint8_t panStarted = 0;
  // The running index of the chant's rising effects (0..7).
  int32_t chantEffectIndex = 0;
};
