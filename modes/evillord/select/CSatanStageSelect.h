// CSatanStageSelect: the evil-lord world map (scene 55): a cursor moving between open stages over the neighbour links, the stage's info pane, the world menu and the pop-up system menu.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/ui/design/CUIDesignBase.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/cMovableNode.h"

class CCscvTable;
class CGeneralSystemMenu;
class CSatanZemra;
struct SATAN_MAPSETTING;
struct SatanSaveRecord;
struct SatanStageProgress;

class CSatanStageSelect : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 55;
  static constexpr const char* kDesign = "SatanWorldMap_Control";
  static constexpr const char* kMapDesign = "SatanWorldMap";
  static constexpr const char* kRoomDesign = "SatanRoom";
  static constexpr const char* kCheckDesign = "StageCheck";
  static constexpr const char* kMenuDesign = "SatanWorldMenu";
  static constexpr const char* kEndMenuDesign = "SatanWorldMenu_End";
  static constexpr const char* kMusic = "BGM_SATAN_STAGESELECT";
  static constexpr int kBattleSceneId = 51;
  // The next scene that leaves the mode for the mode select.
  static constexpr int kLeaveMode = 8;
  static constexpr int kSystemMenuKey = 7;
  static constexpr int32_t kHopFrames = 15;
  // The map and the view onto it.
  static constexpr float kMapWidth = 752.0f;
  static constexpr float kMapHeight = 534.0f;
  static constexpr float kViewWidth = 480.0f;
  static constexpr float kViewHeight = 270.0f;
  static constexpr int kInfoLines = 3;
  static constexpr int kInfoLineSize = 64;
  static constexpr int kMarkTexture = 64;
  static constexpr int kNotClearedText = 220;

  CSatanStageSelect();
  ~CSatanStageSelect() override;

  // While the system menu is open only it runs; the frame it closes the map runs too.
  int Update() override;
  // Steps the cursor, moves the camera, draws the map marks and the system menu.
  int Draw() override;
  // Design handlers, the stage rows and the cursor on the current stage; with
  // no stage row the mode select is asked for at once.
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  // The map's own control: the directions and the system menu key.
  void UpdateUI() override;
  // Steps on; a dialog the step opened gets the column cursor.
  void Step(bool sound) override;
  // On the map, cancel opens the world menu (a dialog step); else the base step back.
  void Back() override;
  bool OnColumnDecide(int32_t workNum) override;
  bool OnColumnCancel(int32_t workNum) override;
  // The mode select (next scene 8), or the battle of the stage under the cursor.
  void RequestNextScene() override;

  // Bit n set when direction n leads to an open stage.
  uint32_t GetOpenDirections() const;
  // The stage number of the current row's entry for the direction letter.
  int32_t GetNeighbour(char letter) const;
  Vec2 GetCursorPos() const { return {cursor_.x, cursor_.y}; }
  // The camera offset from the cursor and a pan of the second stick.
  static Vec2 CameraFor(const Vec2& cursor, float stickX, float stickY);

  int32_t CurrentIndex() const { return index_; }
  const SATAN_MAPSETTING* CurrentRow() const;
  const SatanStageProgress* CurrentProgress() const { return currentProgress_; }
  const char* InfoLine(int line) const { return line >= 0 && line < kInfoLines ? info_[line] : ""; }
  const CGeneralSystemMenu* SystemMenu() const { return systemMenu_.get(); }
  Vec2 Camera() const { return camera_; }
  int32_t RowCount() const { return count_; }

  // Node callbacks of the designs.
  static int ScenarioText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int PlainLayer(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int CursorNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int ArrowNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int RoomText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int RoomResult(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int RoomIcon(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

 private:
  const SATAN_MAPSETTING* Row(int32_t index) const;
  // The dialogs' column cursor with this scene as owner; a design opens
  // without an owner, so this follows every step that may open one.
  void AttachDialogs();
  // The info lines and the current progress of the current row.
  void RefreshInfo();
  void MoveTo(int32_t index, int32_t frames);
  void UpdateCamera();
  void DrawMap() const;
  void DrawRoutes(int32_t from) const;
  void LeaveMode() const;

  CSatanZemra* root_ = nullptr;
  cMovableNode cursor_;
  const CCscvTable* table_ = nullptr;
  int32_t count_ = 0;
  int32_t index_ = 0;
  SatanSaveRecord* progress_ = nullptr;
  const SatanStageProgress* currentProgress_ = nullptr;
  char info_[kInfoLines][kInfoLineSize] = {};
  std::unique_ptr<CGeneralSystemMenu> systemMenu_;
  Vec2 camera_{};
  int nextScene_ = kBattleSceneId;
};
