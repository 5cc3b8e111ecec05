// CDoriDungeon: the battle inside dungeons and the evil lord's castle: a double-wide arena, a camera that follows and zooms between hero and boss, and a warp or a stage clear on a win.
#pragma once

#include <cstdint>

#include "modes/dori/battle/CDoriBattle.h"

class CDoriDungeon : public CDoriBattle {
 public:
  // The request's integer.
  static constexpr int kDungeon = 0;
  static constexpr int kCastle = 1;
  static constexpr float kArenaWidth = 2560.0f;
  // The dungeon's ground sheets: four terrains to a texture slot, named 64 apart.
  static constexpr int kGroundBaseSlot = 32;
  static constexpr int kTerrainsPerTexture = 4;
  static constexpr int kGroundCellStep = 64;
  // The ground spans the arena, its top part hidden above the screen.
  static constexpr float kGroundTop = -42.666668f;
  static constexpr float kGroundSourceHeight = 344.0f;
  // The sky's fill reaches down to here, under the ground's horizon.
  static constexpr float kSkyFillBottom = 688.0f;
  // The field's entry reason for a won dungeon, with the warp text.
  static constexpr int kFieldAfterDungeon = 6;
  static constexpr int kWarpSize = 64;
  // Terrains travel in the high half of the battle's request integer.
  static constexpr int32_t kMaxTerrain = 0x7FFF;
  // The zoom closes a fifteenth of its distance to the target each frame.
  static constexpr float kZoomSteps = 15.0f;
  static constexpr float kZoomCentreY = 288.0f;
  static constexpr float kCameraY = 64.0f / kAuthoredScale;
  static constexpr float kScreenWidthAuthored = 480.0f;

  CDoriDungeon();

  // The text is "E_T/warp/label": encounter and terrain, the warp the field
  // takes after a win, and the event label a win starts (may be missing).
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;

  // The battle's frame with a shadow under every actor and no running draw order.
  int Draw() override;
  // The sky band across the whole arena over a fill of the sky's lowest colour.
  void DrawSky() override;
  int CheckEnd() override;
  void FinishBattle(int result) override;
  void UpdateCamera() override;
  void FollowCamera() override;
  void LoadGround() override;
  bool IsDungeon() const override { return true; }

  // The camera's left edge that keeps the midpoint of hero and boss in the
  // middle of a view `zoom` wide, held inside the arena; an arena narrower
  // than the view is centred in it.
  static float FollowX(float heroX, float bossX, float zoom, float arenaWidth);
  // The zoom the camera heads for in zoom mode 1: closer as the boss comes
  // nearer the hero, never wider than zoom A.
  static float ZoomTarget(float zoomA, float zoomB, float heroX, float bossX, float arenaWidth);

  // How the sky picture of w x H pixels (0 x 0 while it has no texture) lies
  // over the arena: its band of `bandHeight` rows drawn in tiles, and the one
  // source row or pixel stretched under the band down to the ground.
  struct SkyLayout {
    float imageWidth = 640.0f;
    float bandHeight = 172.0f;
    float tileWidth = 1280.0f;
    float tileHeight = 344.0f;
    bool fill = true;
    float fillSourceY = 171.0f;
    float fillSourceWidth = 1.0f;
  };
  static SkyLayout SkyLayoutOf(int width, int height, bool classic, int skyIndex);

  int Mode() const { return mode_; }
  int Encounter() const { return encounter_; }
  const char* WarpText() const { return warp_; }
  bool Refused() const { return refused_; }
  float ZoomA() const { return tuning_.zoomA; }
  float ZoomB() const { return tuning_.zoomB; }
  float CurrentZoom() const { return zoom_; }
  float TargetZoom() const { return targetZoom_; }

 private:
  // Reads the "E_T" part; false for a part whose numbers are not plain
  // non-negative decimals in range.
  bool ReadEncounterAndTerrain(const char* part, int32_t* encounter, int32_t* terrain) const;
  // The castle falls once per battle, however many frames the test passes.
  void ClearCastle();
  // The sky drawables, and the layout their picture gets over the arena.
  void BuildSky() override;

  int mode_ = kDungeon;
  int encounter_ = 0;
  char warp_[kWarpSize] = {};
  // A request the dungeon cannot read makes no actors and sends the hero back.
  bool refused_ = false;
  bool castleCleared_ = false;
  // Fixed when the sky is built: the picture only changes then.
  SkyLayout skyLayout_;
};
