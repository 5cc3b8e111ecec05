// CCharacterSkeleton: the root of every character and map object, with its 77 virtual operations in their fixed order.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"
#include "world/chars/CharRecords.h"

// Declares the common base through which scenes drive characters and map objects, with the records
// it is built on. Init is the set-up hook, Update moves the node, and the position, hit box and
// sprite operations work on the same public fields. The non-virtual names after the slots forward
// to virtual operations, so a subclass override takes effect through them too. Slot numbers follow
// declaration order; inserting, removing or moving a virtual function shifts those after it for
// the whole class family.
class CCscvTable;
class CDrawTex;
class DoriBattlePort;
class cMovableNode;
struct DoriBattleObject;

// The battle status block every character keeps.
enum StatusIndex : int {
  kStatHp = 0,
  kStatAtk = 1,
  kStatDef = 2,
  kStatWeight = 3,
  kStatSpeed = 4,
  kStatHit = 5,
  kStatDodge = 6,
  // Holds the result of AttributeBit for the row's attribute, not the row's own number.
  kStatAttribute = 7,
  kStatSide = 8,
  // 9 to 11: the hero's pocket, as item index + 1 (0 empty); item rows are
  // never kept in these 32-bit words.
  kStatPocket = 9,
  // Three pocket words from 9 to 11 make this 12; it sizes the attributes array, and code that
  // copies a whole block depends on it.
  kStatCount = 12,
};

// A box placed relative to a position. The offset leads to its top left corner, not to its centre,
// and the full size is twice each half: offset -10 with half width 15 spans -10 to 20.
struct HitBox {
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
};

// Scenes hold characters only through these operations; the declaration
// order below is the slot order every subclass keeps.
class CCharacterSkeleton {
 public:
  // Includes the closing zero, so 15 characters of a name are kept.
  static constexpr int kNameSize = 16;

  CCharacterSkeleton();

  // Does nothing in this class; an override has to keep the row and the action table itself.
  virtual void Init(int32_t ignored, uint32_t ownerId, const OBJECT_TBL* row, CCscvTable* actionTable);  // 0
  virtual void Prepare(int group, uint32_t ownerId, int32_t extra);                                      // 1
  virtual void Unused2(int32_t a, int32_t b);                                                            // 2
  virtual void Unused3();                                                                                // 3
  // Only the node advances here; frame and bobAngle stay as they are unless a subclass moves them.
  virtual void Update();                                                                                 // 4
  virtual void Place();                                                                                  // 5
  virtual void DrawShadow(float x, float y);                                                             // 6
  virtual void DrawShadowAtGround(float groundY);                                                        // 7
  virtual void DrawShadowHere();                                                                         // 8
  virtual void ReleaseSprite();                                                                          // 9
  virtual void SetDepthBias(int32_t bias);                                                               // 10
  virtual void SetColor(uint32_t colour);                                                                // 11
  virtual uint32_t GetColor();                                                                           // 12
  // The position to convert is passed in and needn't be the node's own; GetScreenPos passes the
  // node's.
  virtual void ToScreenPos(float* outX, float* outY, float x, float y);                                  // 13
  virtual void GetScreenPos(float* outX, float* outY);                                                   // 14
  // Gives the box for a place the object hasn't moved to, without touching the node.
  virtual TexRect GetHitRectAt(float x, float y);                                                        // 15
  virtual TexRect GetHitRect();                                                                          // 16
  virtual void DrawHitRect(uint32_t colour);                                                             // 17
  // Overwrites the entire block, pocket words included, so run it before writing other stats.
  virtual void MakeAttributes(const OBJECT_TBL* row);                                                    // 18
  virtual void SetSpriteFrame(const OBJECT_TBL* row, CDrawTex* drawable);                                // 19
  // May return null, and doesn't store the drawable: keeping and releasing it falls to the caller.
  virtual CDrawTex* CreateSprite(const OBJECT_TBL* row, int group, uint32_t ownerId);                    // 20
  virtual void SetName(const char* text);                                                                // 21
  virtual const char* GetName();                                                                         // 22
  virtual void SetId(int32_t id);                                                                        // 23
  virtual int32_t GetId();                                                                               // 24
  virtual void SetExp(int32_t exp);                                                                      // 25
  virtual int32_t GetExp();                                                                              // 26
  virtual int32_t AddExp(int32_t n);                                                                     // 27
  virtual void SetGold(int32_t gold);                                                                    // 28
  virtual int32_t GetGold();                                                                             // 29
  virtual void AddGold(int32_t n);                                                                       // 30
  virtual int32_t GetMaxHp();                                                                            // 31
  virtual int32_t GetMotionKind();                                                                       // 32
  virtual float GetX();                                                                                  // 33
  virtual float GetY();                                                                                  // 34
  virtual Vec2 GetPos();                                                                                 // 35
  virtual void SetPivot(float x, float y);                                                               // 36
  // Left and top take the pivot unscaled and ignore the bob, so they can differ from GetScreenPos:
  // x 320 with pivot 16 and scale 2 gives 304 here and 288 there.
  virtual float GetLeft();                                                                               // 37
  virtual float GetTop();                                                                                // 38
  // Keeps the height, while SetY, SetPos and MoveBy reset it to 0, even for a move along x alone.
  virtual void SetX(float x);                                                                            // 39
  virtual void SetY(float y);                                                                            // 40
  virtual void SetPos(float x, float y);                                                                 // 41
  virtual void MoveBy(float dx, float dy);                                                               // 42
  virtual void SetScale(float scale);                                                                    // 43
  virtual void SetDirection(int32_t direction);                                                          // 44
  virtual int32_t GetDirection();                                                                        // 45
  virtual HitBox GetHitBox();                                                                            // 46
  // Arguments are distances outward from the position: up 30 and down 10 give a box from y - 30 to
  // y + 10.
  virtual void SetHitBox(int32_t left, int32_t right, int32_t up, int32_t down);                         // 47
  virtual void SetHitBoxRaw(float offsetX, float offsetY, float halfWidth, float halfHeight);            // 48
  virtual void SetFrameTexture(int index, int32_t textureId);                                            // 49
  virtual void SetFrameOffset(int index, float u, float v);                                              // 50
  virtual bool IsMoving();                                                                               // 51
  // The object owns the node and deletes it in its destructor; callers borrow the pointer.
  virtual cMovableNode* GetNode();                                                                       // 52
  // Hands out the live array, so writes through it change the character at once, and the pointer
  // is good only while the object lives.
  virtual int32_t* GetAttributes();                                                                      // 53
  virtual void SetFrame(float frame);                                                                    // 54
  virtual void SetFrameCount(float count);                                                               // 55
  virtual void SetFrameLength(float length);                                                             // 56
  virtual float GetFrameLength();                                                                        // 57
  virtual void SetActive(bool active);                                                                   // 58
  virtual bool IsActive();                                                                               // 59
  virtual int32_t GetRideId();                                                                           // 60
  virtual void SetHeight(float height);                                                                  // 61
  virtual float GetHeight();                                                                             // 62
  virtual void ResetActions();                                                                           // 63
  virtual int32_t GetCategory();                                                                         // 64
  virtual CDrawTex* GetSprite();                                                                         // 65
  // Null in this class, as are GetSprite and GetActionRecords, so check the result when holding a
  // base pointer.
  virtual const OBJECT_TBL* GetRow();                                                                    // 66
  virtual const ActionRecord* GetActionRecords();                                                        // 67
  virtual void SetActionRecords(const ActionRecord* records, int32_t count);                             // 68
  virtual void SetRow(const OBJECT_TBL* row);                                                            // 69
  virtual int32_t Unused70();                                                                            // 70
  virtual int32_t RunActionSlot(DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle, int slot);  // 71
  // Virtual, so deleting through a base pointer runs the subclass destructor first and then frees
  // the node.
  virtual ~CCharacterSkeleton();                                                                         // 72
  virtual bool OnHit(int32_t* hpCounter, int32_t kind, int32_t large);                                   // 73
  virtual int32_t Unused74(int32_t a);                                                                   // 74
  virtual int32_t GetEquipItem(int part);                                                                // 75
  virtual const DoriItemRow* GetPocketItem(int index);                                                   // 76

  // Other names the modes use for the operations above.
  int32_t* GetHpPtr() { return &GetAttributes()[kStatHp]; }
  void GetPosition(float* outX, float* outY) {
    const Vec2 p = GetPos();
    *outX = p.x, *outY = p.y;
  }
  void SetPosition(float x, float y) { SetPos(x, y); }
  cMovableNode* GetMovableNode() { return GetNode(); }
  // The number is a frame length, not a rate, since it goes straight to SetFrameLength.
  void SetAnimSpeed(float length) { SetFrameLength(length); }
  int32_t GetMotionMode() { return GetMotionKind(); }
  void Refresh() { ResetActions(); }
  void GetHitRect(TexRect* out, float x, float y) { *out = GetHitRectAt(x, y); }

  // A copy would share the raw node pointer, and both destructors would delete it.
  CCharacterSkeleton(const CCharacterSkeleton&) = delete;
  CCharacterSkeleton& operator=(const CCharacterSkeleton&) = delete;

  bool active = true;
  int32_t id = -1;
  char name[kNameSize] = {};
  uint8_t level = 1;
  int32_t exp = 0;
  int32_t gold = 0;
  int32_t attributes[kStatCount] = {};
  float pivotX = 0.0f;
  float pivotY = 0.0f;
  int32_t depthBias = 0;
  float scale = 1.0f;
  int32_t direction = 0;  // 0 up, 1 right, 2 down, 3 left
  float height = 0.0f;
  float frame = 0.0f;
  // Two frames by default; SetSpriteFrame drops it to 1 for styles 1, 4 and 6 and leaves it alone
  // for the others.
  float frameCount = 2.0f;
  float frameTimer = 0.0f;
  float frameLength = 5.0f;
  bool bobbing = false;
  // In radians; exactly 0 turns the bob off in ToScreenPos.
  float bobAngle = 0.0f;
  uint32_t colour = 0xFFFFFFFFu;
  bool mirrored = false;
  bool hidden = false;
  HitBox hitBox;
  // Created in the constructor and used unchecked by the operations, so it must never be set to
  // null or to a node owned elsewhere.
  cMovableNode* node = nullptr;
  float drawOffsetX = 0.0f;
  // Gets -32 for two-cell rows on the lettered sheet while the look flag is off.
  float drawOffsetY = 0.0f;
};
