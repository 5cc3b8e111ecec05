// CDrawDori: a player character dressed from six equipped parts, composed once per change into its player's render targets and drawn as one cell a frame.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"

class CDrawTex;

// The part ids of the failure bits, in bit order.
enum DoriPartBit : uint32_t {
  kDoriBitBase = 0x01,
  kDoriBitHead = 0x02,
  kDoriBitBody = 0x04,
  kDoriBitRightHand = 0x08,
  kDoriBitLeftHand = 0x10,
  kDoriBitFoot = 0x20,
  kDoriBitRide = 0x40,
  kDoriBitsAll = 0x7F,
};

// Positions in the six-part caches and the part lists the compositions take.
struct DoriParts {
  int32_t head = 0;
  int32_t body = 0;
  int32_t rightHand = 0;
  int32_t leftHand = 0;
  int32_t foot = 0;
  int32_t ride = 0;

  bool operator==(const DoriParts&) const = default;
  static DoriParts Filled(int32_t value) { return {value, value, value, value, value, value}; }
};

class CDrawDori {
 public:
  static constexpr int kPlayerCount = 4;
  static constexpr uint32_t kHeroOwnerBase = 0x10000;  // owner id = player number + this
  static constexpr int kDrawGroup = 3;

  // The texture slots of the parts: field slots are odd, battle slots even.
  static constexpr int kSlotHeadField = 47;
  static constexpr int kSlotHeadBattle = 48;
  static constexpr int kSlotBodyField = 49;
  static constexpr int kSlotBodyBattle = 50;
  static constexpr int kSlotRightField = 51;
  static constexpr int kSlotRightBattle = 52;
  static constexpr int kSlotLeftField = 53;
  static constexpr int kSlotLeftBattle = 54;
  static constexpr int kSlotFootField = 55;
  static constexpr int kSlotFootBattle = 56;
  static constexpr int kSlotRideField = 57;
  static constexpr int kSlotRideBattle = 58;
  static constexpr int kSlotSpecial = 100;

  // The render targets of player index p.
  static int32_t FieldTargetId(int p) { return -256 - 2 * p; }
  static int32_t BattleTargetId(int p) { return -257 - 2 * p; }

  explicit CDrawDori(uint32_t owner);
  virtual ~CDrawDori();  // 48
  CDrawDori(const CDrawDori&) = delete;
  CDrawDori& operator=(const CDrawDori&) = delete;

  // --- The virtual operations, in their fixed order ---
  virtual void SetSheetFrame(CDrawTex* drawable, int32_t baseTexture, int pose, float offsetX, float offsetY);  // 0
  virtual void SetSheetFrameCentred(CDrawTex* drawable, int32_t baseTexture, int pose);                      // 1
  virtual void SetBattleSheetFrame(CDrawTex* drawable, int32_t slotValue, float offsetX, float offsetY);       // 2
  virtual void ApplyPartDepths();                                                                             // 3
  virtual void ApplyParts();                                                                                  // 4
  virtual void UpdateHeadSprite();                                                                            // 5
  virtual void UpdateBodySprite();                                                                            // 6
  virtual void UpdateFootSprite();                                                                            // 7
  virtual void PartHook8();                                                                                   // 8
  virtual void PartHook9();                                                                                   // 9
  virtual void UpdatePartSprite(CDrawTex* drawable, int32_t part, float offsetX, float offsetY);              // 10
  virtual void SetFieldPicture(DrawPacket* packet, float x, float y, float scale, int direction, int frame);   // 11
  virtual void SetBattlePicture(DrawPacket* packet, float x, float y, float scale, int direction, int frame);  // 12
  virtual void SwapFieldTextures();                                                                           // 13
  virtual void OnFieldMismatch(uint32_t bits);                                                                // 14
  virtual uint32_t LoadBattleTextures();                                                                      // 15
  virtual uint32_t ReleaseBattleTextures();                                                                   // 16
  virtual void OnBattleMismatch(uint32_t bits);                                                               // 17
  virtual uint32_t ComposeField(const DoriParts& parts);                                                      // 18
  virtual uint32_t ComposeFieldClassic(const DoriParts& parts);                                               // 19
  virtual uint32_t ComposeBattle(const DoriParts& parts);                                                     // 20
  virtual uint32_t ComposeBattleClassic(const DoriParts& parts);                                              // 21
  virtual void LoadBaseTextures();                                                                            // 22
  virtual bool SwapFieldTexture(int slot, int32_t oldNumber, int32_t newNumber, const char* name);            // 23
  virtual void RebuildField(int playerIndex, bool force);                                                     // 24
  virtual void RebuildBattle(int playerIndex, bool force);                                                    // 25
  virtual void ComposeDefaultField(int playerIndex);                                                          // 26
  virtual void ComposeDefaultBattle(int playerIndex);                                                         // 27
  virtual int ResetComposed();                                                                                // 28
  virtual void SetPictureFrame(int count, int moving, int battle);                                            // 29
  virtual void SetHead(int32_t number);                                                                       // 30
  virtual void SetHeadFor(int direction, int32_t number);                                                     // 31
  virtual void SetBody(int32_t number);                                                                       // 32
  virtual void SetBodyFor(int direction, int32_t number);                                                     // 33
  virtual void SetFoot(int32_t number);                                                                       // 34
  virtual void SetFootFor(int direction, int32_t number);                                                     // 35
  virtual void SetRide(int32_t number);                                                                       // 36
  virtual void SetRideFor(int direction, int32_t number);                                                     // 37
  virtual void SetRightHand(int32_t number);                                                                  // 38
  virtual void SetRightHandFor(int direction, int32_t number);                                                // 39
  virtual void SetLeftHand(int32_t number);                                                                   // 40
  virtual void SetLeftHandFor(int direction, int32_t number);                                                 // 41
  virtual void DrawCopy(int ignored, int kind, float x, float y, float extraDepth, float scale, uint32_t colour);  // 42
  virtual void PlacePicture(float x, float y, float scale, uint32_t colour);                                 // 43
  virtual void PlacePictureAtOwn();                                                                           // 44
  virtual void PlacePreview(CDrawTex* drawable, float x, float y, float scale, int direction, int frame,
                            bool battle);                                                                     // 45
  virtual void DrawPictureShadow(float x, float y, uint32_t colour);                                          // 46
  virtual void DrawOwnPictureShadow();                                                                        // 47

  // --- Not virtual ---
  void Reset();
  void ReleaseSprites();
  void SetEquipAll(int32_t head, int direction, int32_t body, int32_t foot, int32_t rightHand, int32_t leftHand,
                   int32_t ride);
  // The slope lift of a field picture on the hero field's slope tiles.
  void AdjustGroundHeight(DrawPacket* packet, float x, float y);
  // The hero's per-frame call; the pictures change only through the rebuilds,
  // so there is nothing to advance.
  void Update() {}

  // The names the hero mode calls these by.
  void UpdateFieldParts(int playerIndex, bool force) { RebuildField(playerIndex, force); }
  void UpdateBattleParts(int playerIndex, bool force) { RebuildBattle(playerIndex, force); }
  void LoadDefaultFieldParts(int playerIndex) { ComposeDefaultField(playerIndex); }
  void LoadDefaultBattleParts(int playerIndex) { ComposeDefaultBattle(playerIndex); }
  void ForgetParts() { ResetComposed(); }
  void SetPose(int count, int moving, int battle) { SetPictureFrame(count, moving, battle); }
  void DrawFigure(int ignored, int kind, float x, float y, float extraDepth, float scale, uint32_t colour) {
    DrawCopy(ignored, kind, x, y, extraDepth, scale, colour);
  }
  void DrawToSprite(CDrawTex* drawable, float x, float y, float scale, int direction, int frame, bool battle) {
    PlacePreview(drawable, x, y, scale, direction, frame, battle);
  }

  // The current part numbers, in the composition order.
  DoriParts Parts() const { return {head_, body_, rightHand_, leftHand_, foot_, ride_}; }
  const DoriParts& FieldCache() const { return fieldCache_; }
  const DoriParts& BattleCache() const { return battleCache_; }
  int FieldPlayer() const { return fieldPlayer_; }
  int BattlePlayer() const { return battlePlayer_; }
  bool DefaultFieldDone() const { return defaultFieldDone_ != 0; }
  bool DefaultBattleDone() const { return defaultBattleDone_ != 0; }
  uint32_t Owner() const { return owner_; }
  CDrawTex* Picture() const { return picture_; }
  // The width of a battle cell, and whether the battle picture facing
  // `atDirection` is a mirrored cell (the new look's down and left): a
  // mirrored cell puts its pivot as far from the right edge as the plain
  // cell's is from the left.
  static constexpr float kBattleCellWidth = 256.0f;
  static bool BattleCellMirrored(int atDirection);
  CDrawTex* PartDrawable(int i) const { return (i >= 0 && i < 6) ? partDrawables_[i] : nullptr; }

  int direction = 0;  // 0 up, 1 right, 2 down, 3 left
  float x = 0.0f;
  float y = 0.0f;
  float cellWidth = 64.0f;
  float cellHeight = 64.0f;
  int frame = 0;
  float scale = 2.0f;
  int moving = 1;
  // Non-zero: the battle picture is placed (2 is the result screen's pose).
  uint8_t battleMode = 0;

 protected:
  // The field picture's depth and the hero field's depth growth.
  static float PictureDepth(float y);
  // One render-target pass of player's field or battle picture composing the
  // parts in the current look; the failure bits.
  uint32_t ComposeFieldPicture(int player, const DoriParts& parts);
  uint32_t ComposeBattlePicture(int player, const DoriParts& parts);
  // The cell of the picture of the current mode, direction and frame, scaled.
  void SetCurrentPicture(DrawPacket* packet, float atX, float atY, float atScale);
  // The new look's flat shadow: the picture's packet drawn once more at (x, y),
  // a quarter-ish as high, translucent black, just behind the picture.
  void SubmitFlatShadow(float shadowX, float shadowY);
  // The classic look's shadow effect, set up and drawn this frame; stepAgain
  // ends it at once.
  void SpawnClassicShadow(float atX, float atY, float shadowScale, uint32_t colour, bool stepAgain);
  // Rebuild steps the subclasses share.
  bool FieldCacheCurrent() const { return fieldCache_ == Parts(); }
  bool BattleCacheCurrent() const { return battleCache_ == Parts(); }
  // Copies into the cache every part whose failure bit is clear.
  void TakeCleanParts(DoriParts& cache, uint32_t bits) const;
  static bool MirroredDirection(int atDirection) { return atDirection >= 2; }
  // Shared by both looks: the mirrored row of the new look's direction 3.
  static float MirroredColumn(int frame) { return float(((frame ^ 3) % 3) + 1); }
  // A battle cell of the new look's sheets: three frames a row, facing down
  // and left drawn mirrored from the next column back.
  static TexRect NewLookBattleCell(int frame, int atDirection, float width, float height) {
    const int mirrored = MirroredDirection(atDirection) ? 1 : 0;
    return {float(frame % 3 + mirrored) * width, float(frame / 3) * height, mirrored != 0 ? -width : width, height};
  }

  int32_t head_ = 0;
  int32_t body_ = 0;
  int32_t foot_ = 0;
  int32_t rightHand_ = 0;
  int32_t leftHand_ = 0;
  int32_t ride_ = 0;
  CDrawTex* partDrawables_[6] = {};
  CDrawTex* picture_ = nullptr;
  int fieldPlayer_ = 0;
  DoriParts fieldCache_ = DoriParts::Filled(-1);
  int battlePlayer_ = 0;
  DoriParts battleCache_ = DoriParts::Filled(-1);
  uint8_t defaultFieldDone_ = 0;
  uint8_t defaultBattleDone_ = 0;
  uint32_t owner_ = 0;
};
