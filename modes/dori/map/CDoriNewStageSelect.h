// CDoriNewStageSelect: the hero quest's world map, where the hero walks between opened stages and starts one through the stage-ready panel.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/dori/DoriResultList.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/cMovableNode.h"

class CCharDori;
class CDoriZemra;
class OperateExpl;
class ReadyStage;
class StageBaseInfo;
class StageSystemMenu;
struct SaveData;
struct StageRecord;
struct tagCscvMapSetting;

class CDoriNewStageSelect : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 31;
  enum Mode : int32_t { kMapControl = 0, kWalking = 1, kPanel = 2 };
  enum PanelKind : int32_t { kReadyPanel = 0, kSystemMenu = 1, kStatusWindow = 3, kLeaderboards = 4 };
  static constexpr int32_t kHopFrames = 15;
  static constexpr int kMapTextureSlot = 79;
  static constexpr const char* kMapPicture = "res/texture/commonTex/worldmaps/yushaZemra_worldmap.bmp";
  static constexpr const char* kMusic = "BGM_DORI_STAGESELECT";
  static constexpr int kFieldSceneId = 32;
  static constexpr int kLeaderboardSceneId = 80;
  static constexpr int kGuideKind = 22;
  static constexpr int kPanelGuideKind = 23;
  // The hero figure faces down while it stands.
  static constexpr int32_t kFacingDown = 2;
  // Where the walker sits on the screen while the camera follows it.
  static constexpr float kWalkerScreenX = 384.0f;
  static constexpr float kWalkerScreenY = 360.0f;

  // Loads the result list and the map picture and takes the quest root's hero.
  CDoriNewStageSelect();
  ~CDoriNewStageSelect() override;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;

  virtual void StartChosenStage();
  virtual void SetupMap();
  virtual void UpdateMap();
  virtual void DrawDori();
  virtual void DrawStages();
  // The cursor stage's route directions (bit 0 up ... bit 3 left).
  virtual uint32_t GetRouteMask() const;
  virtual int32_t GetRouteTarget(char letter) const;
  // A stage's point on the map (the walker stands on it).
  virtual Vec2 GetWalkerPos(int32_t stage) const;
  virtual void FillStageInfo();
  virtual void FillDetailInfo() {}
  virtual void OnSystemMenuUpdate() {}
  virtual void OnReadyStageUpdate() {}

  // The stage a hop in direction d reaches, or -1 when it is refused.
  int32_t MoveTarget(int direction) const;
  // A stage shown with the complete icon.
  bool StageComplete(int32_t stage) const;

  int32_t Mode() const { return mode_; }
  int32_t Panel() const { return panelKind_; }
  int32_t Cursor() const { return cursor_; }
  bool Walking() const { return walking_; }
  bool StartWithGhost() const { return startWithGhost_; }
  const cMovableNode& Walker() const { return walker_; }
  Vec2 Camera() const { return camera_; }
  StageBaseInfo* Info() const { return info_.get(); }
  ReadyStage* Ready() const { return ready_.get(); }
  StageSystemMenu* SystemMenu() const { return systemMenu_.get(); }
  OperateExpl* Guide() const { return guide_.get(); }
  const tagCscvResultList& ResultRow() const { return resultRow_; }
  CDoriZemra* Root() const { return root_; }

 private:
  SaveData* Save() const;
  const tagCscvMapSetting* StageRow(int32_t stage) const;
  void PickResultRow();
  void UpdateWalking();
  void UpdatePanel();
  void ClosePanel();
  void OpenPanel(int32_t kind);
  void UpdateCamera();
  void KeepInfoAway();
  void DrawArrows();
  void DrawRoute(const Vec2& from, const Vec2& to) const;
  // The info box's checklist rows of the stage, whose saved record is saved.
  void FillChecklist(const SaveData& save, const StageRecord& saved, int32_t stage, bool classic);

  int32_t stageCount_ = 0;
  int32_t cursor_ = 0;
  CCscvTable resultList_;
  tagCscvResultList resultRow_{};
  bool startWithGhost_ = false;
  CDoriZemra* root_ = nullptr;
  int32_t mode_ = kMapControl;
  bool walking_ = false;
  cMovableNode walker_;
  CCharDori* hero_ = nullptr;
  CCscvTable* stages_ = nullptr;
  std::unique_ptr<StageBaseInfo> info_;
  std::unique_ptr<StageSystemMenu> systemMenu_;
  std::unique_ptr<ReadyStage> ready_;
  std::unique_ptr<OperateExpl> guide_;
  int32_t panelKind_ = kReadyPanel;
  Vec2 camera_{};
};
