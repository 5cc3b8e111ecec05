// The field's tile events (towns, dungeons, items, warps, time, messages, fixed encounters, slides, music) and its encounters.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "modes/dori/DoriText.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "modes/dori/root/FieldTokens.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/QuestServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/util/cMovableNode.h"
#include "runtime/util/OneStringFormat.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/map/CMapChip.h"

namespace {

using dori::kFullWidthBlank;
// Added to the tile number to form a fixed encounter's battle id, so tiles 0 to 255 give 500000 to
// 500255. The ids made in SetupEncounter stay below that up to player number 3, whose range ends
// at 499999.
constexpr int32_t kFixedEncounterIds = 500000;
constexpr int kTileIds = 256;  // layer-0 tiles are bytes
constexpr int kCastleGhostEvent = 2;

}  // namespace

// Rows are read by casting the table's bytes to the record type, so a table with another record
// size is refused like one that is not loaded. Callers take null as a field without events.
CCscvTable* CDoriField::EventTable() const {
  CCscvTable* table = root != nullptr ? root->Table(CDoriZemra::kFieldEventSlot) : nullptr;
  if (table == nullptr || !table->IsLoaded() || table->GetRecordSize() != sizeof(tagCscvFieldEvent)) return nullptr;
  return table;
}

// Both conditions must hold, and -1 stands for no condition. A row requiring flag 12 and
// forbidding flag 30 is allowed only while 12 is on and 30 is off.
bool CDoriField::RowAllowed(const tagCscvFieldEvent& row) const {
  return (row.requiredFlag == -1 || EventFlagOn(row.requiredFlag)) &&
         (row.forbiddenFlag == -1 || !EventFlagOn(row.forbiddenFlag));
}

// Returns the numbers of a tile's rows as a slice of one array grouped by tile. For rows with
// tiles 5, 7, 5 that array is 0, 2, 1: tile 5 gets the first two entries, tile 7 the last. The
// pointer holds only until the index is built again; a tile or table that cannot be used gives
// null and a count of 0.
const uint32_t* CDoriField::RowsOfTile(int tile, uint32_t* count) {
  *count = 0;
  CCscvTable* table = EventTable();
  if (table == nullptr || tile < 0 || tile >= kTileIds) return nullptr;
  const uint32_t rows = table->GetNum();
  const uint8_t* data = table->GetData(0);
  // A table of another address or length is indexed again (entries drop the
  // index too); a row's tile outside the byte range never matches a map tile.
  if (data != indexedData_ || rows != indexedRows_) {
    indexedData_ = data;
    indexedRows_ = rows;
    uint32_t perTile[kTileIds] = {};
    for (uint32_t i = 0; i < rows; ++i) {
      const int32_t t = reinterpret_cast<const tagCscvFieldEvent*>(table->GetData(i))->tile;
      if (t >= 0 && t < kTileIds) ++perTile[t];
    }
    tileStart_[0] = 0;
    // Each tile's slice ends where the next one starts. The extra entry at the end lets the last
    // tile be read the same way and holds the total number of indexed rows.
    for (int t = 0; t < kTileIds; ++t) tileStart_[t + 1] = tileStart_[t] + perTile[t];
    rowsByTile_.assign(tileStart_[kTileIds], 0);
    uint32_t next[kTileIds];
    // The fill positions move on with each row, so they are a copy; tileStart_ must keep the
    // starts for later calls.
    std::copy(std::begin(tileStart_), std::begin(tileStart_) + kTileIds, next);
    // Going through the table in order keeps a tile's rows in table order, which is also the order
    // in which RunTileEvents runs them.
    for (uint32_t i = 0; i < rows; ++i) {
      const int32_t t = reinterpret_cast<const tagCscvFieldEvent*>(table->GetData(i))->tile;
      if (t >= 0 && t < kTileIds) rowsByTile_[next[t]++] = i;
    }
  }
  *count = tileStart_[tile + 1] - tileStart_[tile];
  return rowsByTile_.data() + tileStart_[tile];
}

// A table reloaded at the same address with the same number of rows would look unchanged to
// RowsOfTile. Dropping both values makes it build the index again.
void CDoriField::ForgetTileIndex() {
  indexedData_ = nullptr;
  indexedRows_ = 0;
}

void CDoriField::AddLine(const char* text, int kind) { root->AddMessage(text, kind); }

// Works in two passes: the first picks the rows that apply, the second runs them. A flag changed
// by one row therefore neither adds nor removes another row in the same call. Returns true as soon
// as a row was picked, even if its action was then refused.
bool CDoriField::RunTileEvents(int tile) {
  if (root == nullptr) return false;
  const int32_t questState = root->State().questState;
  if (questState >= 13 && questState <= 15) return false;
  CCharDori* hero = Hero();
  if (hero == nullptr) return false;
  const cMovableNode* node = hero->GetNode();
  const int tileX = static_cast<int>(node->x / kGrid);
  const int tileY = static_cast<int>(node->y / kGrid);
  // The exact comparison holds only when the hero stands precisely on a tile's corner, so arrival
  // rows wait until a step is finished.
  const bool onGrid = node->x == static_cast<float>(tileX) * kGrid && node->y == static_cast<float>(tileY) * kGrid;
  uint32_t tileRows = 0;
  const uint32_t* rows = RowsOfTile(tile, &tileRows);
  CCscvTable* table = EventTable();
  if (table == nullptr) return false;

  uint32_t picked[kMaxRowsPerTile];
  int count = 0;
  for (uint32_t n = 0; n < tileRows && count < kMaxRowsPerTile; ++n) {
    const auto* row = reinterpret_cast<const tagCscvFieldEvent*>(table->GetData(rows[n]));
    // An index left from another table never runs another tile's rows.
    if (row == nullptr || row->tile != tile || !RowAllowed(*row)) continue;
    bool accepts = true;
    if (row->trigger == tagCscvFieldEvent::kOnDecide) {
      // Running such a row clears decideRearmed, so no decide row is accepted again until it has
      // been set anew.
      accepts = CGameTimer::Round10(root->QuestTimer().shownRemaining) >= 16 && decideRearmed &&
                CWin32Input::Instance().GetKeyState(kDecideKey) < 2;
    } else if (row->trigger == tagCscvFieldEvent::kOnArrival) {
      // A hero standing still would otherwise run the same arrival rows on each call.
      accepts = onGrid && (tileX != lastEventTile[0] || tileY != lastEventTile[1]);
    }
    if (accepts) picked[count++] = rows[n];
  }
  if (count == 0) return false;

  bool arrived = false;
  bool town = false;
  for (int n = 0; n < count; ++n) {
    // A row's actions may reload the table, so each row is copied before it runs.
    const auto* stored = reinterpret_cast<const tagCscvFieldEvent*>(table->GetData(picked[n]));
    // If the table was reloaded by an earlier row and this row can no longer be read, the
    // remaining ones are dropped.
    if (stored == nullptr) break;
    // The root's loader ended every row's texts inside their fields.
    const tagCscvFieldEvent row = *stored;
    if (row.trigger == tagCscvFieldEvent::kOnDecide) {
      decideRearmed = 0;
    } else if (row.trigger == tagCscvFieldEvent::kOnArrival) {
      // A step already requested is dropped, so that it does not carry the hero on past the tile
      // that has just acted.
      moveRequested = 0;
      arrived = true;
    }
    bool skipRest = false;
    RunRowKind(row, static_cast<int>(picked[n]), &skipRest, &town);
    // A refused row changes no flags and runs no action, so it can be tried again later. An item
    // left behind for lack of room, for example, does not set the flag that would mark it as
    // taken.
    if (skipRest) continue;
    // A negative number means no flag. Setting comes before clearing, so a row naming the same
    // flag in both ends with it off. Online, only flags below 100 are sent to the other players.
    if (row.setFlag >= 0) {
      // The root is told before the change, while the flag still has its old value.
      root->OnEventFlagSet(row.setFlag);
      SetEventFlag(row.setFlag, true);
      if (Online() && row.setFlag < 100) root->SendFlagControl(row.setFlag, true);
    }
    if (row.clearFlag >= 0) {
      SetEventFlag(row.clearFlag, false);
      if (Online() && row.clearFlag < 100) root->SendFlagControl(row.clearFlag, false);
    }
    // RunEventActions does the work of the action and must stay ahead of the countdown test; the
    // other way round, a running countdown would keep the actions from being carried out.
    if (row.action != -1 && root->RunEventActions(row.action) && root->encounterCountdown <= 0) {
      root->encounterCountdown += 1;
    }
  }
  if (arrived) {
    // These are the coordinates from before the rows ran. After a warp they still name the tile
    // left behind, so the arrival rows of the destination can run.
    lastEventTile[0] = tileX;
    lastEventTile[1] = tileY;
  }
  // Getting off the mount waits until the tile's other rows have run.
  if (town) StepOffRide();
  return true;
}

// Carries out what is particular to the row's kind; flags and action are left to RunTileEvents.
// skipRest tells it to leave those out for this row. town is only ever set, never reset, so one
// town row among several is enough.
void CDoriField::RunRowKind(const tagCscvFieldEvent& row, int index, bool* skipRest, bool* town) {
  const bool pauseOpen = root->onlinePauseMenu != nullptr;
  switch (row.kind) {
    case kMessage:
      // One filled text is enough for both lines to be added, the empty one included.
      if (row.text1[0] != '\0' || row.text2[0] != '\0') {
        AddLine(row.text1, row.parameter);
        AddLine(row.text2, row.parameter);
      }
      return;
    case kTown:
      if (pauseOpen) return;
      // The town scene is handed the row's number in the table, not the tile number.
      scenes::RequestSubScene(CDoriZemra::kTownSceneId, index, "");
      *town = true;
      return;
    case kDungeon:
    case kCastle: {
      if (pauseOpen) {
        *skipRest = true;
        return;
      }
      // Room for two full text fields, the slash between them and the closing zero. The precision
      // in the format keeps each text within its field's length.
      char text[2 * tagCscvFieldEvent::kTextSize + 2] = {};
      std::snprintf(text, sizeof text, "%.*s/%.*s", tagCscvFieldEvent::kTextSize, row.text1, tagCscvFieldEvent::kTextSize,
                    row.text2);
      scenes::RequestSubScene(kDoriDungeonSceneId, row.kind == kCastle ? 1 : 0, text);
      // The ghost run keeps the latest time the castle was entered.
      if (row.kind == kCastle) {
        AddQuestGhostEvent(Whole(root->QuestTimer().total), kCastleGhostEvent, true);
      }
      return;
    }
    case kTimeLoss:
    case kTimeGain:
      ChangeTime(row, row.kind == kTimeGain);
      return;
    case kItem:
      *skipRest = !GiveItem(row);
      return;
    case kWarp:
      if (!pauseOpen) Warp(row);
      return;
    case kFixedEncounter: {
      CCharDori* hero = Hero();
      if (hero == nullptr || (Online() && battlePending)) return;
      const int tileX = static_cast<int>(hero->GetNode()->x / kGrid);
      const int tileY = static_cast<int>(hero->GetNode()->y / kGrid);
      // The mask keeps the zone between 0 and 255: -1 becomes 255. SetupEncounter therefore never
      // sees a negative zone here, which it would replace with the zone from the map.
      const int zone = ReadClampedNumber(row.text1) & 0xFF;
      if (SetupEncounter(static_cast<float>(tileX) * kGrid, static_cast<float>(tileY) * kGrid, zone, row.parameter)) {
        // This replaces the id that SetupEncounter has just written, so it must come after it.
        // Tile 37 gives 500037, the same for every player who meets the encounter there.
        hero->battle.battleId = row.tile + kFixedEncounterIds;
        AddLine(row.text2, row.parameter);
        AddLine(kFullWidthBlank, 0);
      }
      return;
    }
    case kSlide:
      Slide(row);
      return;
    case kMusic:
      if (!pauseOpen) PlayBGM(row.text1);
      return;
    default:
      return;
  }
}

// Moves the timer by changing elapsed and then derives the shown time from it. A gain starts from
// the rounded shown time and stops at the limit: with a limit of 300, 250 left and a gain of 80,
// the 330 is cut to 300 and elapsed becomes 0.
void CDoriField::ChangeTime(const tagCscvFieldEvent& row, bool gain) {
  CGameTimer& timer = root->QuestTimer();
  const int32_t amount = ReadClampedNumber(row.text1);
  // The old value has to be kept before shownRemaining is overwritten below.
  timer.previousShownRemaining = timer.shownRemaining;
  if (gain) {
    // The sum is formed in 64 bits so that a very large amount cannot overflow before it is cut to
    // the limit.
    int64_t value = static_cast<int64_t>(CGameTimer::Round10(timer.shownRemaining)) + amount;
    if (value > timer.limit) value = timer.limit;
    timer.elapsed = static_cast<float>(timer.limit - value);
  } else {
    timer.elapsed += static_cast<float>(amount);
  }
  timer.shownRemaining = static_cast<float>(CGameTimer::Round10(static_cast<float>(timer.limit) - timer.elapsed));
  AddLine(row.text2, row.parameter);
  AddLine(kFullWidthBlank, 0);
}

// Returns false only for result 6, on which the caller leaves out the row's flags and action. A
// missing hero, table or item counts as done, so the row's flags are still changed.
bool CDoriField::GiveItem(const tagCscvFieldEvent& row) {
  CCharDori* hero = Hero();
  CCscvTable* items = root->State().itemTable;
  if (hero == nullptr || items == nullptr) return true;
  const DoriItemRow* found = hero->FindItemRow(row.text1);
  if (found == nullptr) return true;
  // The row number comes from the distance in bytes to the table's start, divided by the row size.
  // This needs FindItemRow to return a row inside this same table.
  const int index = static_cast<int>((reinterpret_cast<const uint8_t*>(found) - items->GetData(0)) / sizeof(DoriItemRow));
  const int result = root->ObtainItem(nullptr, items, index, hero);
  // The label texts carry the item's name through one text conversion.
  char line[256] = {};
  // Results without a label, such as 4 or a negative one, add no line at all.
  const char* label = nullptr;
  if (result >= 0 && result <= 3) {
    label = "GetItem";
    root->State().tileFlash->Add(found->id, hero->GetNode()->x, hero->GetNode()->y - 32.0f);
  } else if (result == 5) {
    label = "Possessed";
  } else if (result == 6) {
    label = "PocketMax";
  }
  if (label != nullptr) {
    FormatOneString(line, sizeof line, GetLabelText(label), row.text1);
    AddLine(line, 0);
    AddLine(kFullWidthBlank, 0);
  }
  return result != 6;
}

// The second text names the destination as two numbers joined by an underscore: "12_7" is column
// 12, row 7. With any other number of parts the hero stays and only the fade plays; a tile off the
// map ends the call before the fade.
void CDoriField::Warp(const tagCscvFieldEvent& row) {
  if (row.text1[0] != '\0') AddLine(row.text1, 0);
  AddLine(kFullWidthBlank, 0);
  FieldTokens<tagCscvFieldEvent::kTextSize> tokens(row.text2, "_");
  CCharDori* hero = Hero();
  if (tokens.Count() == 2 && hero != nullptr) {
    const int x = ReadClampedNumber(tokens.Token(0));
    const int y = ReadClampedNumber(tokens.Token(1));
    if (!TileOnMap(x, y, "warp")) return;
    DoriRootState& shared = root->State();
    shared.fieldX = static_cast<float>(x) * kGrid;
    shared.fieldY = static_cast<float>(y) * kGrid;
    cMovableNode* node = hero->GetNode();
    node->SetPos(shared.fieldX, shared.fieldY);
    hero->fieldTileX = x;
    hero->fieldTileY = y;
    // A step still under way is ended here, and its target moved along; otherwise it would go on
    // pulling the hero towards a tile near the old place.
    node->framesLeft = 0;
    node->targetX = node->x;
    node->targetY = node->y;
    moveRequested = 0;
    if (Online()) SendPlace(0);
  }
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeFrames);
}

// Pushes the hero one step in the direction given by the first part of the second text, 0 to 3.
void CDoriField::Slide(const tagCscvFieldEvent& row) {
  CCharDori* hero = Hero();
  if (hero == nullptr) return;
  cMovableNode* node = hero->GetNode();
  // A slide begun in the middle of a step would start between two tiles and end off the grid.
  if (node->IsMoving()) return;
  if (row.text1[0] != '\0') AddLine(row.text1, 0);
  AddLine(kFullWidthBlank, 0);
  FieldTokens<tagCscvFieldEvent::kTextSize> tokens(row.text2, "_");
  const int wanted = tokens.Count() > 0 ? ReadClampedNumber(tokens.Token(0)) : -1;
  const bool known = wanted >= 0 && wanted <= 3;
  // Without a usable direction the hero turns to 2 and spends the eight frames on the spot, as
  // both distances are 0.
  const int direction = known ? wanted : 2;
  const float dx = known ? kStepOf[direction][0] : 0.0f;
  const float dy = known ? kStepOf[direction][1] : 0.0f;
  moveDirection = direction;
  hero->SetDirection(direction);
  constexpr int kSlideFrames = 8;
  node->targetX = node->x + dx;
  node->targetY = node->y + dy;
  node->framesLeft = kSlideFrames;
  // The speed is the distance spread over the frames, so the target is reached just as framesLeft
  // runs out: a step of 64 moves 8 per frame.
  node->velocityX = dx / kSlideFrames;
  node->velocityY = dy / kSlideFrames;
  if (root->encounterCountdown <= 0) root->encounterCountdown += 1;
  // Sliding off a flying mount's ground onto the hero's own lands it at once.
  hero->CheckRideAhead(dx, dy);
  // The slide cannot be steered; nothing in this method switches the input on again.
  inputEnabled = 0;
}

// Prepares a battle at a place given in field pixels. A negative zone means the one stored in
// layer 1 of the map. Returns false if a battle is already pending or the zone yields no team.
bool CDoriField::SetupEncounter(float x, float y, int zone, int32_t labelNumber) {
  if (battlePending || root == nullptr) return false;
  CMapChip* map = Map();
  if (map == nullptr) return false;
  if (zone < 0) zone = map->GetChip(static_cast<int>(x / kGrid), static_cast<int>(y / kGrid), 1);
  const int32_t team = root->PickMonsterTeam(zone);
  if (team < 0) return false;
  // Everything that can fail lies above this line, so a refused encounter leaves no half-prepared
  // battle behind.
  battlePending = 1;
  terrain = TerrainAt(x, y);
  battleLabel = labelNumber;
  monsterTeam = team;
  if (CCharDori* hero = Hero()) {
    const int32_t player = MyPlayerNumber();
    hero->battle.kind = 0;
    hero->battle.monsterTeam = static_cast<int16_t>(team);
    // Each player number has its own range of 100000 ids, so two players' encounters do not share
    // one: player 1 at frame 730045 gets 230045.
    hero->battle.battleId = (player + 1) * 100000 + frameCount % 100000;
    // One bit per player, so player 2 gives 4. The mask keeps the shift within the eight bits that
    // are stored.
    hero->battle.participants = static_cast<uint8_t>(1u << (player & 7));
  }
  return true;
}
