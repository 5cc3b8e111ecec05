// GhostMarker: the replay of another player's recorded run of the stage: a dark copy of the hero on the field and in the dungeon, and the seconds to that player's finish.
#pragma once

#include <cstdint>
#include <memory>

class CCharDori;
class CDrawTex;

// Made with the quest root (offline, normal difficulty) and stepped by it to
// the quest's play time in ms. Not enabled: Restart marks it finished and not
// ready. Enabled: Restart (at the stage's start flag) makes it ready; the root
// sets running; the game over and the quest's end clear ready again.
class GhostMarker {
 public:
  struct Tile {
    int32_t x = 0;
    int32_t y = 0;
    int32_t direction = 0;
    bool operator==(const Tile&) const = default;
  };
  // The run's finish when it records none.
  static constexpr int32_t kDefaultFinishMs = 120000;
  static constexpr int32_t kFullAlpha = 159;
  static constexpr int32_t kFadeStep = 15;
  static constexpr int32_t kTilePixels = 64;
  static constexpr int kSpriteGroup = 3;
  static constexpr uint32_t kSpriteOwner = 0x10000;
  // Event kinds the marker acts on: the recorded player finished (two
  // kinds), entered the dungeon.
  static constexpr int32_t kFinishedEvent = 1;
  static constexpr int32_t kDungeonEvent = 2;
  static constexpr int32_t kLastFinishEvent = 26;
  // The dungeon's recorded-player plates: four looks to a texture from this slot.
  static constexpr int kPlateBaseSlot = 32;

  GhostMarker();
  ~GhostMarker();
  GhostMarker(const GhostMarker&) = delete;
  GhostMarker& operator=(const GhostMarker&) = delete;

  void SetLook(int32_t look) { lookIndex = look; }
  // A copy of the boss's frame textures; n of 0 or below keeps no list.
  void SetDungeonImages(const int32_t* ids, int32_t n);
  void FreeDungeonImages();
  bool HasDungeonImages() const { return dungeonImages != nullptr; }

  // Back to the run's start for a new play of the stage.
  void Restart();
  // The newest sample for play time t, the dungeon motion and the field's cross-fade.
  void Update(int32_t t);
  // The kind of the run's next due event (0 for none); the finish and the
  // dungeon entry change the marker.
  int32_t PollEvent(int32_t t);
  // Whole seconds left to the recorded finish, rounded up; 0 when not shown.
  int32_t GetCountdown(int32_t t) const;
  // The field or dungeon picture, drawn with the own hero's part drawer.
  void Draw(CCharDori* ownHero) const;

  CDrawTex* sprite = nullptr;
  Tile shownTile;
  Tile newestTile;
  uint8_t present = 0;
  int32_t frameCounter = 0;
  int32_t animationFrame = 0;
  int32_t imageIndex = 0;
  uint8_t finished = 0;
  uint8_t inDungeon = 0;
  int32_t lastTime = 0;
  int32_t alpha = 0;
  int32_t crossFade = 0;
  std::unique_ptr<int32_t[]> dungeonImages;
  int32_t dungeonImageCount = 0;
  int32_t lookIndex = 0;
  int32_t dungeonOffset = 0;
  int32_t dungeonSpeed = 0;
  int32_t dungeonMode = 0;
  int32_t finishTime = 0;
  uint8_t running = 0;
  uint8_t ready = 0;
  uint8_t enabled = 0;

 private:
  // The run's sample at t into tile; false without one.
  static bool ReadSample(int32_t t, Tile* tile);
  void StepDungeonMotion();
  void StepField();
  void StepDungeonFrames();
  void DrawField(CCharDori* ownHero) const;
  void DrawDungeon(CCharDori* ownHero) const;
  // One field figure at a tile with the given opacity.
  void DrawFieldFigure(CCharDori* ownHero, const Tile& tile, int32_t figureAlpha) const;
};
