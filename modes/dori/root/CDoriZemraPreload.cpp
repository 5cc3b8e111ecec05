// The stage's pictures loaded ahead of play by what its tables name, and the equipment and key items the stage offers.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"

#include "modes/dori/root/EncounterRecords.h"
#include "modes/dori/root/EventListRecord.h"
#include "modes/dori/root/PictureGeometry.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CharRecords.h"

namespace {

constexpr int kItemKindKey = 8;
constexpr int kItemKindBattleHand = 9;
constexpr int kEventTypeItems = 3;
constexpr int kEventTypeRide = 13;
constexpr int kTownWagonCells = 3;
constexpr int kBackLayerStep = 64;

// The cell of that name in the slot is built when it is not built yet; a
// slot without it is passed over.
void LoadCell(int slot, const char* name) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  CatEntry* entry = graphics->FindCatEntry(slot, name);
  if (entry != nullptr && entry->texture == nullptr) graphics->BuildCat(*entry);
}

bool Listed(const std::vector<int32_t>& list, int32_t id) {
  for (const int32_t listed : list) {
    if (listed == id) return true;
  }
  return false;
}

// The first item row whose id is that id.
const DoriItemRow* ItemWithId(const CCscvTable* items, int32_t id) {
  int32_t count = 0;
  const DoriItemRow* rows = ItemRows(items, &count);
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i].id == id) return &rows[i];
  }
  return nullptr;
}

// One step of the walk: an object to load or an action pattern to walk.
struct PreloadStep {
  bool object;
  int32_t id;
};

// The objects and patterns link each other freely (a pattern may lead back
// to itself), and only the table size bounds the chain; so the walk keeps
// its own stack instead of recursing, in the order a depth-first walk meets
// them.
class PreloadWalk {
 public:
  PreloadWalk(CDoriZemra& root, CCscvTable* objects) : root_(root), objects_(objects) {}

  void Run(PreloadStep first) {
    pending_.push_back(first);
    while (!pending_.empty()) {
      const PreloadStep step = pending_.back();
      pending_.pop_back();
      if (step.object) {
        LoadObject(step.id);
      } else {
        WalkPattern(step.id);
      }
    }
  }

 private:
  // Steps run in the order given: pushed last to first.
  void Then(std::initializer_list<PreloadStep> steps) {
    for (auto it = std::rbegin(steps); it != std::rend(steps); ++it) {
      if (it->id >= 0) pending_.push_back(*it);
    }
  }

  void LoadObject(int32_t id) {
    int32_t count = 0;
    const OBJECT_TBL* rows = ObjectRows(objects_, &count);
    const OBJECT_TBL* row = nullptr;
    for (int32_t i = 0; i < count && row == nullptr; ++i) {
      if (rows[i].id == id) row = &rows[i];
    }
    if (row == nullptr || Listed(root_.loadedObjects, id)) return;
    const ObjectFrameCells cells = FrameCellsOf(*row);
    LoadCell(row->textureSlot, cells.first);
    if (cells.second[0] != '\0') LoadCell(row->textureSlot, cells.second);
    root_.loadedObjects.push_back(id);
    Then({Pattern(row->actions[0]), Pattern(row->actions[1]), Pattern(row->actions[2])});
  }

  void WalkPattern(int32_t id) {
    int32_t count = 0;
    const ActionRecord* rows = ActionRows(root_.Table(CDoriZemra::kActionPatternSlot), &count);
    const ActionRecord* row = nullptr;
    for (int32_t i = 0; i < count && row == nullptr; ++i) {
      if (rows[i].actionId == id) row = &rows[i];
    }
    if (row == nullptr) {
      if (!Listed(root_.unknownPatterns, id)) root_.unknownPatterns.push_back(id);
      return;
    }
    if (Listed(root_.loadedPatterns, id)) return;
    root_.loadedPatterns.push_back(id);
    // p[n] is the int32 at 40 + 4n.
    const int32_t* p = row->p;
    switch (row->type) {
      case 0:
        Then({Object(p[1]), Pattern(p[6]), Pattern(p[7]), Pattern(p[8])});
        break;
      case 1: {
        // A treasure: the items it gives are rows of the item table by index.
        const CCscvTable* items = root_.Table(CDoriZemra::kItemSlot);
        root_.MarkStageItem(ItemRowOf(items, p[1]));
        root_.MarkStageItem(ItemRowOf(items, p[5]));
        Then({Object(p[3]), Object(p[7]), Pattern(p[4]), Pattern(p[8])});
        break;
      }
      case 3:
        Then({Object(p[1]), Pattern(p[7]), Pattern(p[8])});
        break;
      case 2:
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 10:
      case 11:
      case 12:
        Then({Pattern(p[7]), Pattern(p[8])});
        break;
      case 9:
        Then({Pattern(p[1]), Pattern(p[2]), Pattern(p[3]), Pattern(p[4])});
        break;
      default:
        break;
    }
  }

  static PreloadStep Object(int32_t id) { return {true, id}; }
  static PreloadStep Pattern(int32_t id) { return {false, id}; }

  CDoriZemra& root_;
  CCscvTable* objects_;
  std::vector<PreloadStep> pending_;
};

}  // namespace

void CDoriZemra::PreloadObject(CCscvTable* objects, int32_t id) {
  if (objects == nullptr || id < 0) return;
  PreloadWalk(*this, objects).Run({true, id});
}

void CDoriZemra::PreloadActionPattern(CCscvTable* objects, int32_t id) {
  // Characters take patterns all through play: a walked one costs no walk.
  if (id < 0 || Listed(loadedPatterns, id) || Listed(unknownPatterns, id)) return;
  if (objects == nullptr) objects = &tables[kObjectSlot];
  PreloadWalk(*this, objects).Run({false, id});
}

void CDoriZemra::MarkStageItem(const DoriItemRow* item) {
  if (item == nullptr) return;
  if ((item->kind >= kItemKindFirstEquip && item->kind < kItemKindRide) || item->kind == kItemKindKey) {
    SetItemFlag(&stageItems, item->id, true);
  }
}

void CDoriZemra::PreloadEventList(CCscvTable* events, CCscvTable* objects) {
  if (events == nullptr || events->GetRecordSize() != sizeof(tagCscvEventList)) return;
  const CCscvTable* items = &tables[kItemSlot];
  for (uint32_t i = 0; i < events->GetNum(); ++i) {
    const auto* row = reinterpret_cast<const tagCscvEventList*>(events->GetData(i));
    if (row->type == kEventTypeItems) {
      for (const float value : {row->value[0], row->value[1]}) {
        const DoriItemRow* item = ItemWithId(items, Whole(value));
        if (item == nullptr) continue;
        MarkStageItem(item);
        if (item->kind == kItemKindKey || item->kind == kItemKindBattleHand) PreloadObject(objects, item->look);
      }
    } else if (row->type == kEventTypeRide) {
      const DoriItemRow* ride = ItemNamed(items, row->text1, sizeof row->text1, kItemKindRide);
      if (ride == nullptr) continue;
      char name[16];
      std::snprintf(name, sizeof name, "ride%02d", static_cast<int>(ride->look));
      LoadCell(kRideSheetSlot, name);
      std::snprintf(name, sizeof name, "%03d", static_cast<int>(ride->look));
      LoadCell(kRideIconSlot, name);
    }
  }
}

void CDoriZemra::PreloadTowns(CCscvTable* towns) {
  if (towns == nullptr || towns->GetRecordSize() != tagCscvTownTable::kRecordSize) return;
  for (uint32_t i = 0; i < towns->GetNum(); ++i) {
    const auto* row = reinterpret_cast<const tagCscvTownTable*>(towns->GetData(i));
    char name[32];
    if (row->kind == 4) {
      for (int c = 0; c < kTownWagonCells; ++c) {
        std::snprintf(name, sizeof name, "%d_%d", static_cast<int>(row->picture), c);
        LoadCell(kTownWagonSlot, name);
      }
      continue;
    }
    if (row->kind != 1 && row->kind != 2 && row->kind != -1 && row->kind != 3) continue;
    // The picture in both looks' sheets.
    for (const bool secondLook : {false, true}) {
      const int slot = picture::TownPictureSlot(row->picture, secondLook, 0, name, sizeof name);
      LoadCell(slot, name);
    }
    // A shop of an object, or of an object with a news marker (which may
    // also talk), sells the item its first entry names.
    const int32_t entryKind = row->entries[0].kind;
    const bool sells = (row->kind == 1 && entryKind == 1) || (row->kind == 3 && (entryKind == 1 || entryKind == 2));
    if (!sells) continue;
    const auto& label = row->entries[0].label;
    const DoriItemRow* item = ItemNamed(&tables[kItemSlot], label, sizeof label);
    if (item == nullptr) continue;
    MarkStageItem(item);
    if (item->kind == kItemKindBattleHand) PreloadObject(&tables[kObjectSlot], item->look);
  }
}

void CDoriZemra::PreloadEnemyTeams(CCscvTable* teams, CCscvTable* objects) {
  loadedObjects.clear();
  loadedPatterns.clear();
  unknownPatterns.clear();
  if (teams == nullptr || teams->GetRecordSize() != MONSTERTEAM_TBL::kRecordSize) return;
  for (uint32_t i = 0; i < teams->GetNum(); ++i) {
    const auto* team = reinterpret_cast<const MONSTERTEAM_TBL*>(teams->GetData(i));
    for (const int32_t id : team->objects) PreloadObject(objects, id);
  }
}

void CDoriZemra::PreloadBackground(int picture) {
  char name[24];
  std::snprintf(name, sizeof name, "%lld", static_cast<long long>(picture) * kBackLayerStep);
  LoadCell(kBackLayerSlot, name);
}
