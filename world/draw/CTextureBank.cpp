// The player texture bank: per-player battle part numbers, each holding one reference of its "%03d" entry.
#include "world/draw/CTextureBank.h"

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/graphics/LookFlag.h"
#include "world/draw/PartTextures.h"

CTextureBank* CTextureBank::instance_ = nullptr;

namespace {

constexpr int kBaseBodySlot = 50;
constexpr const char* kDefaultEntry = "000";

using dori_parts::BuildIfMissing;

bool ValidBankPlayer(int playerIndex) { return playerIndex >= 0 && playerIndex < CTextureBank::kPlayerCount; }

// The index of a named entry of a slot, or 0 when the slot does not list it.
int EntryIndexOrFirst(CWin32Graphics& graphics, int slot, const char* name) {
  int index = 0;
  if (graphics.FindCatEntry(slot, name, &index) == nullptr) index = 0;
  return index;
}

}  // namespace

bool CTextureBank::Create() {
  if (instance_ != nullptr) return false;
  new CTextureBank();
  return true;
}

void CTextureBank::Destroy() { delete instance_; }

CTextureBank::CTextureBank() {
  for (auto& row : rows_) {
    for (int32_t& number : row) number = -1;
  }
  instance_ = this;
  if (GetCatCount(kBaseBodySlot) > 0) BuildIfMissing(kBaseBodySlot, kDefaultEntry);
}

CTextureBank::~CTextureBank() {
  if (instance_ == this) instance_ = nullptr;
}

bool CTextureBank::Swap(int playerIndex, int32_t number, int row, int slot) {
  if (!ValidBankPlayer(playerIndex) || row < 0 || row >= kRowCount) return false;
  int32_t& current = rows_[row][playerIndex];
  if (number == current) return true;
  // The new texture is taken before the old one is let go: a build that fails
  // leaves the row and its reference as they were, and a number shared with
  // another player is never released early.
  if (number > 0 && !dori_parts::Take(dori_parts::NumberEntry(slot, number))) return false;
  if (current > 0) dori_parts::Release(dori_parts::NumberEntry(slot, current));
  current = number;
  return true;
}

void CTextureBank::EnsureDefaults() {
  BuildIfMissing(50, kDefaultEntry);
  BuildIfMissing(48, kDefaultEntry);
  BuildIfMissing(52, kDefaultEntry);
  BuildIfMissing(IsClassicLook() ? 56 : 54, kDefaultEntry);
}

void CTextureBank::StepLoad() {
  // Nothing is read in the background: every state finishes at once.
  if (loadState_ == 0) loadCounter_ = 0;
  loadState_ = kLoadDone;
}

bool CTextureBank::LoadSet(const char* name) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return true;
  const int index = EntryIndexOrFirst(*graphics, kBaseBodySlot, name);
  if (graphics->GetTexture(MakeSubTextureId(kBaseBodySlot, index)) == nullptr) {
    graphics->BuildCatAt(kBaseBodySlot, index);
  }
  return true;
}

bool CTextureBank::ReleaseSet(const char* name) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return true;
  const int index = EntryIndexOrFirst(*graphics, kBaseBodySlot, name);
  if (graphics->GetTexture(MakeSubTextureId(kBaseBodySlot, index)) != nullptr) {
    graphics->ForceReleaseCatAt(kBaseBodySlot, index);
  }
  return true;
}

void CTextureBank::HoldSet(const char* name, int& holders) {
  ++holders;
  if (Exists()) LoadSet(name);
}

void CTextureBank::DropSet(const char* name, int& holders) {
  if (holders > 0) --holders;
  if (holders == 0 && Exists()) ReleaseSet(name);
}

int32_t CTextureBank::Number(int row, int playerIndex) const {
  if (!ValidBankPlayer(playerIndex) || row < 0 || row >= kRowCount) return 0;
  return rows_[row][playerIndex];
}

void CTextureBank::SetNumber(int row, int playerIndex, int32_t number) {
  if (ValidBankPlayer(playerIndex) && row >= 0 && row < kRowCount) rows_[row][playerIndex] = number;
}

int32_t CTextureBank::PartNumber(int row, int playerIndex) {
  return instance_ != nullptr ? instance_->Number(row, playerIndex) : 0;
}

bool CTextureBank::SetRideNumber(int playerIndex, int32_t ride) {
  if (instance_ == nullptr || !ValidBankPlayer(playerIndex)) return false;
  instance_->rows_[kRide][playerIndex] = ride;
  return true;
}

int32_t PartTextureId(int index, int type) {
  const int slot = CWin32Graphics::PlayerPartSlot(type);
  if (slot < 0 || index < 0) return kNoTexture;
  return MakeSubTextureId(slot, index);
}

compat::d3d9::Texture* GetTextureHandle(int index, int type) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  const int32_t id = PartTextureId(index, type);
  return (graphics != nullptr && id != kNoTexture) ? graphics->GetTexture(id) : nullptr;
}
