// CPrincessStageSelect: the princess mode's stage map (scene 69): a hopping node per stage, the cursor moved between neighbours, the stage's caption and best class, the detail window that starts a stage, the picture variants and the system menu.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "modes/princess/select/PrincessStageNodes.h"
#include "modes/princess/ui/CPrincessUICtr.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

class CBaseUI;
class CGeneralSystemMenu;
class CPrincessCtrlSet;
class CPrincessZemra;
struct PRINCESS_MAPSETTING;

class CPrincessStageSelect : public CPrincessUICtr {
 public:
  static constexpr int kSceneId = 69;
  static constexpr int kPreEventSceneId = 72;
  static constexpr const char* kStageDesign = "PrincessStageSelect";
  static constexpr const char* kContinueDesign = "PrincessContinuous";
  static constexpr const char* kControlsDesign = "PrincessStageSelectCtr";
  static constexpr const char* kVariantHint = "CosChg";
  static constexpr const char* kClassRowName = "PrincessClass";
  static constexpr const char* kMusic = "BGM_OUJO_STAGESELECT";
  static constexpr const char* kPictureFile = "res/texture/oujoTex/noline_citizen.bmp";
  static constexpr int kPictureSlot = 20;
  static constexpr int kStringListTable = 3;
  static constexpr int kDetailLines = 8;
  static constexpr int kFlashFrames = 7;
  // The windows move to the other half of the view from the cursor.
  static constexpr float kHalfView = 240.0f;
  static constexpr float kRightWindowX = 210.0f;
  // Sound effects: the menu, the detail window, a move.
  static constexpr int kSoundMenu = 4;
  static constexpr int kSoundDecide = 0;
  static constexpr int kSoundMove = 1;

  CPrincessStageSelect();
  ~CPrincessStageSelect() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // ---- what the map window does ----
  // Menu key: the system menu with the continue window instead of the map's windows.
  void OpenSystemMenu();
  // Decide key: the detail window of the current node when it is selectable; false otherwise.
  bool OpenDetail();
  // Key 4: the next open picture variant; false when it stays.
  bool CycleVariant();
  // The moves of one frame from the control set's bits on the window's key
  // repeat; the cursor eases on.
  void StepMap(int32_t& repeat);
  // The detail window's answers.
  bool ChooseStage();
  bool CancelDetail();

  // ---- the windows ----
  void OpenStageWindow();
  void RefreshStageWindow();
  void OpenControlsWindow();
  void OpenContinueWindow();
  void CloseStageWindow();
  void CloseControlsWindow();
  void CloseContinueWindow();

  // ---- state ----
  int NodeCount() const { return nodeCount_; }
  const princessselect::StageNode* Node(int i) const { return i >= 0 && i < nodeCount_ ? &nodes_[i] : nullptr; }
  int CurrentNode() const { return current_; }
  const Vec2& Cursor() const { return cursor_; }
  int32_t FlashCounter() const { return flash_; }
  bool DetailOpen() const { return detailOpen_; }
  int32_t Overlays() const { return overlays_; }
  const CGeneralSystemMenu* SystemMenu() const { return systemMenu_.get(); }
  CPrincessCtrlSet& Control() const { return *control_; }
  CBaseUI* StageWindow() const { return stageWindow_; }
  CBaseUI* ControlsWindow() const { return controlsWindow_; }
  CBaseUI* ContinueWindow() const { return continueWindow_; }
  int ClassBaseRow() const { return classBaseRow_; }

  // Where the scene's sounds go; null (the default) plays them.
  using SoundSink = void (*)(int number);
  static void SetSoundSink(SoundSink sink);

 private:
  const PRINCESS_MAPSETTING* Row(int i) const;
  void BuildNodes();
  void MakeMapWindow();
  static void PlaySound(int number);
  void DrawNodes(DrawPacket& packet);
  void DrawCursor(DrawPacket& packet);

  CPrincessZemra* root_ = nullptr;
  CBaseUI* stageWindow_ = nullptr;
  CBaseUI* continueWindow_ = nullptr;
  CBaseUI* controlsWindow_ = nullptr;
  int classBaseRow_ = -1;
  std::unique_ptr<CGeneralSystemMenu> systemMenu_;
  std::unique_ptr<CPrincessCtrlSet> control_;
  std::array<princessselect::StageNode, princessselect::kMaxNodes> nodes_{};
  int nodeCount_ = 0;
  Vec2 cursor_;
  int current_ = princessselect::kNoNode;
  int32_t flash_ = 0;
  bool detailOpen_ = false;
  int32_t overlays_ = 0;
  DrawPacket packet_{};
};
