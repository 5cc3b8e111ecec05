// CGeneralChar: a character set up from an object-table row that behaves by its action-pattern program in three action slots.
#pragma once

#include <cstdint>

#include "world/chars/CCharacterSkeleton.h"

// Declares a character whose looks and behaviour both come from table data. The row supplies the
// start values, while the action records form a small program: for each slot, current holds the
// index of the installed record and counters holds its progress. RunActionSlot passes the slot's
// record to DispatchAction, whose handler may run further records at once or install the next one
// in the same slot. The sprite is shared by the animation, drawing and shadow methods and lends
// its texture size to the hit box.
class CCscvTable;

class CGeneralChar : public CCharacterSkeleton {
 public:
  static constexpr int kActionSlots = 3;
  static constexpr int kFrames = 4;
  // The sound effect of a character taking a hit.
  static constexpr int kHitSound = 24;

  CGeneralChar();
  ~CGeneralChar() override;

  // Overrides of the skeleton, in slot order.
  void Init(int32_t ignored, uint32_t ownerId, const OBJECT_TBL* row, CCscvTable* actionTable) override;  // 0
  // Creates a bare sprite without a row; if one already exists, the sprite and the draw offsets
  // are left alone.
  void Prepare(int group, uint32_t ownerId, int32_t extra) override;                                      // 1
  void Update() override;                                                                                 // 4
  void Place() override;                                                                                  // 5
  void DrawShadow(float x, float y) override;                                                             // 6
  void DrawShadowAtGround(float groundY) override;                                                        // 7
  void DrawShadowHere() override;                                                                         // 8
  void ReleaseSprite() override;                                                                          // 9
  void ToScreenPos(float* outX, float* outY, float x, float y) override;                                  // 13
  void GetScreenPos(float* outX, float* outY) override;                                                   // 14
  int32_t GetMotionKind() override;                                                                       // 32
  void SetFrameTexture(int index, int32_t textureId) override;                                            // 49
  void SetFrameOffset(int index, float u, float v) override;                                              // 50
  void SetFrame(float frame) override;                                                                    // 54
  // Installs the row's three actions again, replacing what the program has moved on to; does
  // nothing without a row.
  void ResetActions() override;                                                                           // 63
  int32_t GetCategory() override;                                                                         // 64
  CDrawTex* GetSprite() override;                                                                         // 65
  const OBJECT_TBL* GetRow() override;                                                                    // 66
  const ActionRecord* GetActionRecords() override;                                                        // 67
  // Keeps the pointer, so the records must outlive their use here. Indexes in current are not
  // translated; install the actions again after a change of records.
  void SetActionRecords(const ActionRecord* records, int32_t count) override;                             // 68
  // Swaps the pointer alone: name, sprite, hit box and installed actions still come from the
  // earlier row.
  void SetRow(const OBJECT_TBL* row) override;                                                            // 69
  // Returns 1 when the record that ran has flags 2 or 3, otherwise 0, also for an empty slot.
  int32_t RunActionSlot(DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle,
                        int slot) override;                                                               // 71
  // Plays the hit effect and sound and returns true; the arguments are not read, so the HP counter
  // is left to the caller.
  bool OnHit(int32_t* hpCounter, int32_t kind, int32_t large) override;                                   // 73

  // Added operations, slots 77 to 92.
  virtual bool ActChance(const ActionRecord* record, DoriBattleObject* object, DoriBattleObject* other,
                         DoriBattlePort* battle, int slot, int32_t* outId);                               // 77
  // The new object appears at the acting object's position and on its side.
  virtual void ActSpawn(const ActionRecord* record, DoriBattleObject* object, DoriBattlePort* battle);    // 78
  virtual void ActEffect(const ActionRecord* record, DoriBattleObject* object);                           // 79
  virtual void ActMessage(const ActionRecord* record, DoriBattleObject* object, DoriBattleObject* other,
                          DoriBattlePort* battle, int slot, int32_t* outId);                              // 80
  virtual void ActNext(const ActionRecord* record, DoriBattleObject* object, DoriBattleObject* other,
                       DoriBattlePort* battle, int slot, int32_t* outId);                                 // 81
  virtual void ActRepeat(int recordIndex, DoriBattleObject* object, DoriBattleObject* other,
                         DoriBattlePort* battle, int slot);                                               // 82
  virtual void SetActions(const int32_t ids[kActionSlots]);                                               // 83
  virtual void SetAction(int slot, int32_t actionId);                                                     // 84
  // Returns an index into actionRecords, or -1; when an ActionID occurs twice, the first record
  // wins.
  virtual int FindAction(int32_t actionId);                                                               // 85
  virtual void ApplyStatKeyword(int keyword, const ActionRecord* record, DoriBattleObject* target);       // 86
  virtual void SetupHitBox();                                                                             // 87
  virtual void SetTag(int32_t tag);                                                                       // 88
  virtual int32_t GetTag();                                                                               // 89
  virtual const int32_t* GetFrameTextures(int32_t* outCount);                                             // 90
  virtual void FinishObject(DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle,
                            int slot);                                                                    // 91
  virtual void DispatchAction(int recordIndex, DoriBattleObject* object, DoriBattleObject* other,
                              DoriBattlePort* battle, int slot);                                          // 92

  // Other names the modes use.
  void StopActions(DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle, int slot) {
    FinishObject(object, other, battle, slot);
  }
  const int32_t* GetFrameList(int32_t* outCount) { return GetFrameTextures(outCount); }

  // How deep sub-actions may call sub-actions: programs that name themselves
  // stop here instead of exhausting the stack.
  static constexpr int kMaxDispatchDepth = 8;

  int32_t tag = 0;
  // Null until Init or Prepare creates it, and possibly afterwards, so users test it first.
  CDrawTex* sprite = nullptr;
  Vec2 frameOffsets[kFrames] = {};
  int32_t frameTextures[kFrames] = {};
  // Selects the array SetFrame reads: true for frameTextures, false for frameOffsets.
  bool frameByTexture = false;
  // Upper bound for the indexes into actionRecords; must change together with that pointer.
  int32_t actionCount = 0;
  // Borrowed: the destructor releases the sprite but not these records.
  const ActionRecord* actionRecords = nullptr;
  CCscvTable* actionTable = nullptr;
  const OBJECT_TBL* row = nullptr;
  // Record indexes, not ActionIDs; -1 marks an empty slot.
  int32_t current[kActionSlots] = {-1, -1, -1};
  // Calls counted by the slot's record. Some handlers use it as a wait, others as a mark that they
  // have already run.
  int32_t counters[kActionSlots] = {-1, -1, -1};
  // Set to 1 or back to 0 by a spawn record in the defeat slot, and read through GetMotionKind.
  int32_t motionKind = 0;
  // Number of DispatchAction calls currently nested, shared by the three slots; back at 0 once the
  // outermost call returns.
  int32_t dispatchDepth = 0;
  // Limits the nesting message to one log line per character, since the same program would hit the
  // limit again on later frames.
  bool recursionReported = false;

 private:
  // Installs one slot's action; false when the ActionID has no record.
  bool InstallAction(int slot, int32_t actionId);
};
