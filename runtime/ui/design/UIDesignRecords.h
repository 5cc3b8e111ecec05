// The records of the design list and of the design tables, as the files hold them.
#pragma once

#include <cstddef>
#include <cstdint>

// The node kinds a design record names.
enum UINodeKind : int32_t {
  kUIKindWindow = 0,
  kUIKindFont = 1,
  kUIKindTex = 2,
  kUIKindSound = 3,
  kUIKindOffset = 4,
  kUIKindEvent = 5,
  kUIKindMove = 6,
  kUIKindEffect = 7,
  kUIKindCall = 8,
  kUIKindAnime = 9,
  kUIKindAnchor = 10,
  kUIKindCount = 11,
};

// "LIST_UI_DESIGN": one design table of the design list.
struct LIST_UI_DESIGN {
  static constexpr uint32_t kRecordSize = 72;
  static constexpr const char* kStructTag = "LIST_UI_DESIGN";
  static constexpr const char* kFileName = "LIST_UI_DESIGN.dat";

  int32_t value;  // not read by the game
  char file[64];  // the design table's name
  // Where the row's manager was kept; the managers live beside the table
  // (runtime/ui/design/UIDesignList.h) and this word stays as the file had it.
  uint32_t managerSlot;
};
static_assert(sizeof(LIST_UI_DESIGN) == 72);
static_assert(offsetof(LIST_UI_DESIGN, managerSlot) == 68);

// "UI_DESIGN": one record of a design table, a design's root or one of its nodes.
struct UI_DESIGN {
  static constexpr uint32_t kRecordSize = 416;
  static constexpr const char* kStructTag = "UI_DESIGN";
  static constexpr int kParams = 5;
  static constexpr int kTextSize = 64;

  int32_t id;
  // -1, or the record's own id, makes the record a root; else the root's id.
  int32_t parentId;
  char name[kTextSize];
  int32_t kind;  // UINodeKind
  // "|"-separated numbers or texts; "-" or empty means none where a kind says so.
  char param[kParams][kTextSize];
  // Read and written at run time: a cursor, a count, a countdown.
  int32_t workNum;
  // Filled at load.
  uint32_t nameHash;
  int32_t rootIndex;  // the design's root record in the table; -1 in no design
  // The chain's next record and the open node are held by the manager beside
  // the table; these words are cleared at load and stay 0.
  uint32_t nextSlot;
  uint32_t nodeSlot;

  bool IsRoot() const { return parentId == -1 || parentId == id; }
};
static_assert(sizeof(UI_DESIGN) == 416);
static_assert(offsetof(UI_DESIGN, kind) == 72);
static_assert(offsetof(UI_DESIGN, param) == 76);
static_assert(offsetof(UI_DESIGN, workNum) == 396);
static_assert(offsetof(UI_DESIGN, nameHash) == 400);
static_assert(offsetof(UI_DESIGN, nodeSlot) == 412);
