// CCharDori: the mount: boarding, following, getting off and the tiles the hero may enter riding or on foot.
#include "world/chars/CCharDori.h"
#include "world/chars/CRideObject.h"
#include "world/chars/DoriPorts.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kSubSceneLayer = 2;
constexpr int kCollisionLayer = 2;
constexpr float kTilePixels = 64.0f;
// The ride object's drawable: group, owner and the first ride texture slot.
constexpr int kRideGroup = 3;
constexpr uint32_t kRideOwner = 0x10000;
constexpr int32_t kRideSlot = 57;
// Ride looks 0-3 size the hero's frame; look 3 is the large mount.
constexpr int32_t kLookLargeRide = 3;

// Bit k of a mask; kinds outside 0..31 are in no mask.
bool MaskHas(uint32_t mask, int32_t k) { return k >= 0 && k < 32 && (mask >> k & 1u) != 0; }

// The current map of the quest, or null.
CMapChip* QuestMap() {
  DoriQuestRoot* root = DoriQuestRoot::Find();
  return root != nullptr ? root->CurrentMap() : nullptr;
}

}  // namespace

int32_t CCharDori::GetRideId() { return riding && ride != nullptr ? ride->rideKind : -1; }

bool CCharDori::IsLargeRide() { return largeRide; }

float CCharDori::GetRideHeight() { return ride != nullptr ? ride->riderOffset : 0.0f; }

void CCharDori::BoardRide(const DoriItemRow* row, int32_t tileX, int32_t tileY, bool board) {
  if (row == nullptr || row->kind != kItemKindRide) return;
  if (ride == nullptr) {
    ride = new CRideObject();
    ride->Prepare(kRideGroup, kRideOwner, kRideSlot);
  }
  ride->InitFromItem(row);
  ride->SetPos(static_cast<float>(tileX) * kTilePixels, static_cast<float>(tileY) * kTilePixels);
  if (board) {
    ride->Mount();
    riding = true;
    EquipItem(ride->rideId);
  } else {
    ride->Dismount();
    riding = false;
    SetEquip(kPartRide, -1);
  }
  RefreshStatus();
  CalcStatus();
}

void CCharDori::UpdateRide() {
  const int32_t look = parts[kPartRide].look;
  if (look >= 0 && look <= kLookLargeRide) {
    if (motionState >= 0 && motionState <= 3) frameSize = motionState == CCharDori::kMotionBattle ? 320.0f : 160.0f;
    largeRide = look == kLookLargeRide;
    SetPivot(frameSize / 2.0f, frameSize * 3.0f / 4.0f);
  }
  if (riding || ride == nullptr || !DoriLayerRuns(kSubSceneLayer, kDoriFieldSceneId)) return;
  DoriQuestRoot* root = DoriQuestRoot::Find();
  if (root != nullptr && root->State().blockBoarding != 0) return;
  if (!ride->IsNear(GetX(), GetY())) return;
  // A ground ride waits until the hero stands still on its tile.
  if (ride->flyingNear == 0 && IsMoving()) return;
  ride->Mount();
  riding = true;
  EquipItem(ride->rideId);
  RefreshStatus();
}

void CCharDori::GetOff(bool placeRide) {
  if (!riding || ride == nullptr) return;
  ride->Dismount();
  riding = false;
  if (placeRide) ride->SetPos(GetX(), GetY());
  SetEquip(kPartRide, -1);
  RefreshStatus();
}

int CCharDori::GetRideState() {
  if (ride == nullptr || ride->flyingLift == 0) return 0;
  if (ride->mounted != 0 && ride->lift < 1.0f) return 1;
  if (ride->mounted == 0 && ride->lift > 0.0f) return 2;
  return 0;
}

void CCharDori::LeaveMount() {
  ride->Dismount();
  riding = false;
  SetEquip(kPartRide, -1);
  CalcStatus();
}

bool CCharDori::CheckRidePassable(int32_t tileKind, int32_t* outDismount, float dx, float dy) {
  if (riding && ride != nullptr && ride->mounted != 0) {
    if (MaskHas(static_cast<uint32_t>(ride->GetRideValue()), tileKind)) return true;
    if (!MaskHas(passMask, tileKind)) return false;
    if (outDismount != nullptr) {
      *outDismount = 1;
    } else {
      LeaveMount();
    }
    return true;
  }
  if (MaskHas(passMask, tileKind)) return true;
  if (riding || ride == nullptr) return false;
  // On foot the hero may step onto its waiting mount.
  return GetX() + dx == ride->GetX() && GetY() + dy == ride->GetY();
}

bool CCharDori::CheckRideTile(float dx, float dy) {
  if (ride == nullptr || ride->mounted == 0 || ride->landingRequested == 0) return false;
  CMapChip* map = QuestMap();
  const int kindHere = map != nullptr ? map->GetChipAtPixel(kCollisionLayer, GetX() + dx, GetY() + dy) : 0;
  if (MaskHas(passMask, kindHere)) {
    ride->mounted = 0;
    return true;
  }
  ride->landingRequested = 0;
  return false;
}

void CCharDori::CheckRideAhead(float dx, float dy) {
  if (CMapChip* map = QuestMap()) {
    CheckRidePassable(map->GetChipAtPixel(kCollisionLayer, GetX() + dx, GetY() + dy), nullptr, dx, dy);
  }
}
