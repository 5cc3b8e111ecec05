// CCharDori: what the menus show (item comparisons, the figure and portrait, the status window), the time-out event and the network command queue.
#include <cstdio>
#include <cstring>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/CSystemUI.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharSprites.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CDrawDori.h"
#include "world/map/CMapChip.h"

namespace {

// Flag bits of a comparison per stat, in block order: higher, lower, equal.
struct StatBits {
  uint32_t up;
  uint32_t down;
  uint32_t same;
};
// Indexed by stat in the order of RowValue's array; CompareEquip uses one index for both.
constexpr StatBits kStatBits[kDoriStatValues] = {
    {DoriCompare::kMaxHpUp, DoriCompare::kMaxHpDown, DoriCompare::kMaxHpSame},
    {DoriCompare::kAtkUp, DoriCompare::kAtkDown, DoriCompare::kAtkSame},
    {DoriCompare::kDefUp, DoriCompare::kDefDown, DoriCompare::kDefSame},
    {DoriCompare::kWeightUp, DoriCompare::kWeightDown, DoriCompare::kWeightSame},
    {DoriCompare::kSpeedUp, DoriCompare::kSpeedDown, DoriCompare::kSpeedSame},
    {DoriCompare::kHitUp, DoriCompare::kHitDown, DoriCompare::kHitSame},
    {DoriCompare::kDodgeUp, DoriCompare::kDodgeDown, DoriCompare::kDodgeSame},
};
// The stats the classic look compares one of, in the order it looks at them.
constexpr int kSingleStats[] = {kStatAtk, kStatDef, kStatSpeed, kStatHit, kStatDodge};
// Six elements fill bits 18 to 23, which is why kShownBits is 24.
constexpr int kElementCount = 6;

// System UI parts of ShowStatChange.
constexpr int kPartFirstStatName = 103;  // ATK, DEF, (WEIGHT), SPEED, HIT, DODGE: 103-108
constexpr int kPartHigher = 116;         // then lower 117, equal 118
constexpr int kPartFirstClass = 119;     // fast, middle, slow
constexpr int kPartFirstElement = 110;
constexpr int kStatBitCount = 15;        // ATK ... DODGE, three bits each
constexpr int kClassFirstBit = 15;
constexpr int kElementFirstBit = 18;
constexpr int kShownBits = 24;
constexpr int kDiffTextSlot = 48;
constexpr float kPartSpacing = 32.0f;
constexpr float kShadowShift = 2.0f;
// Positions are divided by this for the text: 24 becomes 64.
constexpr float kSmallToLarge = 0.375f;

// Status window states of the quest.
constexpr int32_t kQuestStateStatusOpen = 16;
constexpr int32_t kQuestStateStatusClosed = 18;

// Scenes that decide where the time-out event looks.
constexpr int kSceneTown = 33;
constexpr int32_t kTileSea = 9;
constexpr int32_t kTileDeepSea = 10;

// A null row counts as zero in each stat, so against an empty part an item shows its full values.
// The stat index is not checked.
int32_t RowValue(const DoriItemRow* row, int stat) {
  if (row == nullptr) return 0;
  const int32_t values[kDoriStatValues] = {row->maxHp, row->atk, row->def, row->weight,
                                           row->speed, row->hit, row->dodge};
  return values[stat];
}

// "Up" only means a larger number; for WEIGHT that is the heavier item.
uint32_t CompareBits(int stat, int32_t diff) {
  const StatBits& bits = kStatBits[stat];
  return diff > 0 ? bits.up : diff < 0 ? bits.down : bits.same;
}

// An element outside 0-5 yields no bit, and so no icon.
uint32_t ElementBit(int32_t element) {
  return element >= 0 && element < kElementCount ? DoriCompare::kAttributeFirst << element : 0u;
}

}  // namespace

// --- Comparisons ---

const DoriItemRow* CCharDori::WornRowFor(const DoriItemRow* row) const {
  DoriQuestRoot* root = DoriQuestRoot::Find();
  // The quest's item table goes before the character's own one; the worn index is then looked up
  // in whichever was chosen.
  CCscvTable* table = root != nullptr && root->State().itemTable != nullptr ? root->State().itemTable : itemTable;
  // Needs a non-null row of an equipment kind, which both callers check first; any other kind
  // would index outside the parts.
  const int32_t worn = parts[row->kind - kItemKindFirstEquip].item;
  return ItemRowOf(table, worn);
}

// Compares just the first stat in which the new item has at least 1. An item with ATK 0 and DEF 12
// against a worn DEF of 9 gives diff 3 and kDefUp. If no stat qualifies, the result is left
// untouched.
void CCharDori::CompareSingle(const DoriItemRow* row, const DoriItemRow* worn, DoriCompareResult* result) {
  for (int stat : kSingleStats) {
    if (RowValue(row, stat) < 1) continue;
    const int32_t diff = RowValue(row, stat) - RowValue(worn, stat);
    result->diff = diff;
    result->flags |= CompareBits(stat, diff);
    return;
  }
}

// Sets one of three bits for each of the stats. The flags are added to what is already there, so
// the caller has to clear them first, as CompareEquipSummary does.
void CCharDori::CompareEquip(const DoriItemRow* row, DoriCompareResult* result) {
  if (row == nullptr || result == nullptr || !IsEquipKind(row->kind)) return;
  const DoriItemRow* worn = WornRowFor(row);
  for (int stat = 0; stat < kDoriStatValues; ++stat) {
    const int32_t diff = RowValue(row, stat) - RowValue(worn, stat);
    result->diffs[stat] = diff;
    result->flags |= CompareBits(stat, diff);
  }
  // The difference the menu writes out: the first stat the item carries.
  for (int stat : kSingleStats) {
    if (RowValue(row, stat) < 1) continue;
    result->diff = result->diffs[stat];
    break;
  }
  result->flags |= ElementBit(row->attribute);
}

// Without the look flag this is the full comparison; with it, one stat, the speed class after the
// change and the element. The id is filled in and the flags cleared even for an item that cannot
// be worn.
void CCharDori::CompareEquipSummary(const DoriItemRow* row, DoriCompareResult* result) {
  if (row == nullptr || result == nullptr) return;
  result->itemId = row->id;
  result->flags = 0;
  if (!LookFlag()) {
    CompareEquip(row, result);
    return;
  }
  if (!IsEquipKind(row->kind)) return;
  const DoriItemRow* worn = WornRowFor(row);
  CompareSingle(row, worn, result);
  // Speed minus weight as it would be after swapping the worn item for this one. With speed 50 and
  // weight 30, trading speed 5, weight 8 for speed 10, weight 6 gives 55 - 28 = 27. The first
  // operand is 64-bit, which carries the whole sum past overflow.
  const int64_t margin = int64_t{attributes[kStatSpeed]} + row->speed + RowValue(worn, kStatWeight) - row->weight -
                         attributes[kStatWeight] - RowValue(worn, kStatSpeed);
  const float value = static_cast<float>(margin);
  // Uses the same limits row as UpdateSpeedClass. A margin equal to the first limit is already
  // fast.
  if (value >= Balance(CCharDori::kRowSpeedLimits, 1)) {
    result->flags |= DoriCompare::kClassFast;
  } else if (value > Balance(CCharDori::kRowSpeedLimits, 2)) {
    result->flags |= DoriCompare::kClassMiddle;
  } else {
    result->flags |= DoriCompare::kClassSlow;
  }
  result->flags |= ElementBit(row->attribute);
}

// Walks the flag bits from low to high and draws the parts belonging to each set bit, moving down
// by lineStep after each. A lineStep of 0 draws them all on the same line.
void CCharDori::ShowStatChange(float x, float y, int32_t depth, const DoriCompareResult* result, float lineStep) {
  Global* global = Global::Existing();
  if (result == nullptr || global == nullptr || global->systemUI == nullptr) return;
  CSystemUI* ui = global->systemUI;
  const uint32_t alpha = result->highlight != 0 ? 255u : 128u;
  const uint32_t colour = alpha << 24 | 0xFFFFFFu;
  const uint32_t shadow = alpha << 24;
  const float z = static_cast<float>(depth);
  // Draws each part twice, first as a black shadow two pixels down and right at a slightly lower
  // z, then in white.
  auto drawPart = [&](int part, float px, float py) {
    ui->DrawPart(part, shadow, px + kShadowShift, py + kShadowShift, 1.0f, 1.0f, z - 0.1f);
    ui->DrawPart(part, colour, px, py, 1.0f, 1.0f, z);
  };
  bool statShown = false;
  float statY = y;
  for (int bit = 0; bit < kShownBits; ++bit) {
    if ((result->flags >> bit & 1u) == 0) continue;
    if (bit < kStatBitCount) {
      // WEIGHT has no row of its own among these parts' three-bit groups.
      const int group = bit / 3;
      // Skips part 105, the WEIGHT name. Bit 7 is in group 2, so it draws part 106 (SPEED) with
      // the "lower" mark 117.
      const int namePart = kPartFirstStatName + (group >= 2 ? group + 1 : group);
      drawPart(namePart, x, y);
      drawPart(kPartHigher + bit % 3, x + kPartSpacing, y);
      statShown = true;
      // Kept before y moves on, so the number drawn after the loop lands on the row of the last
      // stat shown.
      statY = y;
    } else if (bit < kElementFirstBit) {
      drawPart(kPartFirstClass + bit - kClassFirstBit, x, y);
    } else {
      drawPart(kPartFirstElement + bit - kElementFirstBit, x, y);
    }
    if (lineStep != 0.0f) y += lineStep;
  }
  // The number belongs beside a stat row, so without one it is left out.
  if (!statShown || global->fontDevice == nullptr) return;
  char text[32];
  if (result->diff > 0) {
    std::snprintf(text, sizeof text, "＋%d", static_cast<int>(result->diff));
  } else if (result->diff == 0) {
    std::snprintf(text, sizeof text, "%d", 0);
  } else {
    // The sign is a full-width character of its own, hence the value is negated to print bare
    // digits.
    std::snprintf(text, sizeof text, "－%d", -static_cast<int>(result->diff));
  }
  global->fontDevice->SetTextPage0(kDiffTextSlot, text, 0, 0, 0.0f, 0.0f);
  // An x of 100 becomes (100 + 20) / 0.375 = 320 in the text's larger coordinates.
  global->fontDevice->DrawTextFade(kDiffTextSlot, (x + 20.0f) / kSmallToLarge, statY / kSmallToLarge, z + 1.0f, 1.0f,
                                   0xFFFFFFFFu);
}

// --- Menu figures ---

void CCharDori::DrawStatusFigure(const DoriFigurePos& position) {
  if (drawDori == nullptr) return;
  // Direction and frame stay changed on the draw object after the call; they are not put back
  // here.
  drawDori->direction = 2;
  drawDori->frame = 0;
  drawDori->DrawCopy(4, 4, position.x + 21.333336f, position.y + 21.333336f,
                     static_cast<float>(position.depth) + 100.0f, 2.0f, 0xFFFFFFFFu);
}

// Id and point belong together: with the look flag a cell from the head sheet (look 7 is
// "head07"), otherwise the player's field target. The point is optional, and player matters only
// in the second case.
int32_t CCharDori::GetPortrait(Vec2* out, int player) {
  if (LookFlag()) {
    char name[16];
    std::snprintf(name, sizeof name, "head%02d", static_cast<int>(parts[kPartHead].look));
    if (out != nullptr) *out = {32.0f, 172.0f};
    return SheetCellId(CDrawDori::kSlotHeadField, name);
  }
  if (out != nullptr) *out = {40.0f, 388.0f};
  return CDrawDori::FieldTargetId(player);
}

// --- Status window ---

void CCharDori::OpenStatusWindow(int32_t argument) {
  // This object owns the window, so an open one is closed and deleted before the pointer is
  // replaced.
  if (statusWindow != nullptr) {
    statusWindow->Close();
    delete statusWindow;
    statusWindow = nullptr;
  }
  statusWindow = MakeDoriStatusWindow();
  // If no window could be made, the quest state has not been touched yet and play goes on.
  if (statusWindow == nullptr) return;
  if (DoriQuestRoot* root = DoriQuestRoot::Find()) {
    DoriRootState& state = root->State();
    state.questState = kQuestStateStatusOpen;
    // Has to be saved before the next line zeroes it; CloseStatusWindow puts it back.
    savedHud = state.hud;
    state.hud = 0;
    state.control = 0;
    root->ClearMessageWindow();
  }
  statusWindow->Open(this, argument, itemTable);
}

// Hands control back and restores the HUD value saved by OpenStatusWindow, so the two calls belong
// in pairs. The quest state is updated even when there is no window to delete.
void CCharDori::CloseStatusWindow() {
  if (DoriQuestRoot* root = DoriQuestRoot::Find()) {
    DoriRootState& state = root->State();
    state.questState = kQuestStateStatusClosed;
    state.hud = savedHud;
    state.control = 1;
  }
  if (statusWindow == nullptr) return;
  statusWindow->Close();
  delete statusWindow;
  statusWindow = nullptr;
}

// --- The time-out event ---

void CCharDori::StartRobbedEvent() {
  DoriQuestRoot* root = DoriQuestRoot::Find();
  if (root == nullptr) return;
  // The hero's own position counts only while the field runs with no town, dungeon or battle above
  // it; otherwise the quest's stored field position is used.
  const bool onField = DoriLayerRuns(2, kDoriFieldSceneId) && !DoriLayerRuns(3, kSceneTown) &&
                       !DoriLayerRuns(3, kDoriDungeonSceneId) && !DoriLayerRuns(3, kDoriBattleSceneId);
  const float x = onField ? GetX() : root->State().fieldX;
  const float y = onField ? GetY() : root->State().fieldY;
  CMapChip* map = root->CurrentMap();
  // Without a map the kind is 0, which is not a sea tile, so the land event starts.
  const int kindHere = map != nullptr ? map->GetChipAtPixel(2, x, y) : 0;
  // A mounted hero gets the land label even above the sea.
  const bool atSea = (kindHere == kTileSea || kindHere == kTileDeepSea) && !riding;
  root->StartLabel(atSea ? "SEA_MIGURUMI_HAG" : "MIGURUMI_HAG");
}

// --- Network command queue ---
// A fixed ring: peers feed it, so it must not grow without bound.

int CCharDori::PushNetCommand(const DoriNetCommand& command) {
  // When full, the new command is refused and those already waiting keep their places.
  if (netCount >= kNetQueueCapacity) {
    LogLine(ruk::kWarning, "net command queue full (%d): command dropped", kNetQueueCapacity);
    return -1;
  }
  // The write slot wraps round: with the head on the last slot and two commands queued, the next
  // goes to slot 1.
  netQueue[(netHead + netCount) % kNetQueueCapacity] = command;
  ++netCount;
  return 0;
}

// Takes the oldest command. The output is reset first, so it holds a default command when the
// queue is empty; a null output discards the oldest one.
bool CCharDori::PopNetCommand(DoriNetCommand* out) {
  if (out != nullptr) *out = DoriNetCommand{};
  if (netCount == 0) return false;
  if (out != nullptr) *out = netQueue[netHead];
  netHead = (netHead + 1) % kNetQueueCapacity;
  --netCount;
  return true;
}
