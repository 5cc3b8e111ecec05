// CTextureBank: which numbered battle part texture each of the four players has loaded, so equal parts are loaded once and released when no longer worn.
#pragma once

#include <cstdint>

namespace compat::d3d9 {
class Texture;
}

class CTextureBank {
 public:
  static constexpr int kPlayerCount = 4;
  // Rows (also the part types 0-5 of the texture lookup).
  enum Row : int {
    kHead = 0,
    kBody = 1,
    kRightHand = 2,
    kLeftHand = 3,
    kFoot = 4,
    kRide = 5,
    kSpare = 6,  // set to -1 and never read
    kRowCount = 7
  };
  // Part types beyond the rows.
  static constexpr int kTypeBaseBody = 6;
  static constexpr int kTypeSpecial = 7;
  static constexpr int kLoadDone = 8;

  // The one bank, or null while none exists.
  static CTextureBank* Instance() { return instance_; }
  static bool Exists() { return instance_ != nullptr; }
  // Makes the bank when there is none (true), else false.
  static bool Create();
  static void Destroy();

  CTextureBank();
  ~CTextureBank();
  CTextureBank(const CTextureBank&) = delete;
  CTextureBank& operator=(const CTextureBank&) = delete;

  // Puts number on the player's row: releases the old number's "%03d" entry
  // in the slot after the new one is built. A failed build changes nothing.
  bool Swap(int playerIndex, int32_t number, int row, int slot);
  // Builds the missing "000" entries: 50, 48, 52, then 56 (classic) or 54.
  void EnsureDefaults();
  void StepLoad();
  int LoadState() const { return loadState_; }
  int LoadCounter() const { return loadCounter_; }

  // The texture set of a per-mode drawer in slot 50; a name the slot does not
  // list addresses its first entry.
  static bool LoadSet(const char* name);
  static bool ReleaseSet(const char* name);
  // The same for drawers that share one set: the first holder loads it, the
  // last one to drop it releases it (holders counts the live drawers).
  static void HoldSet(const char* name, int& holders);
  static void DropSet(const char* name, int& holders);

  // The number on a row for a player (0 for a bad index or row).
  int32_t Number(int row, int playerIndex) const;
  // Accessors that also answer without a bank.
  static int32_t PartNumber(int row, int playerIndex);
  static bool SetRideNumber(int playerIndex, int32_t ride);
  // Per-part swaps with the part's row and battle slot.
  bool SwapHead(int playerIndex, int32_t number) { return Swap(playerIndex, number, kHead, 48); }
  bool SwapBody(int playerIndex, int32_t number) { return Swap(playerIndex, number, kBody, 50); }
  bool SwapRightHand(int playerIndex, int32_t number) { return Swap(playerIndex, number, kRightHand, 52); }
  bool SwapLeftHand(int playerIndex, int32_t number) { return Swap(playerIndex, number, kLeftHand, 54); }
  bool SwapFoot(int playerIndex, int32_t number) { return Swap(playerIndex, number, kFoot, 56); }
  // Sets the number without loading anything (the drawers' release path and
  // the ride row).
  void SetNumber(int row, int playerIndex, int32_t number);

 private:
  static CTextureBank* instance_;

  int32_t rows_[kRowCount][kPlayerCount];
  int loadState_ = 0;
  int loadCounter_ = 0;
};

// The texture of sub-texture index of a part type's slot (types 0-7); none
// for other types.
compat::d3d9::Texture* GetTextureHandle(int index, int type);
// The same as a texture id (-1 for other types).
int32_t PartTextureId(int index, int type);
