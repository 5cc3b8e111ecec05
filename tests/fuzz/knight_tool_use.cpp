// Fuzzes the knight's tool use: tool rows taken from the input, then taken in hand, used, switched, dropped and their animation events run, whatever ids, use kinds, names and slash indexes the rows hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/KnightSaveRecord.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"
#include "world/unit/UnitNameTables.h"

namespace {

// Input: up to kRows tool rows of 112 bytes, then one byte per step of the
// run (what the knight does with them); what is missing is zero.
constexpr size_t kRows = 6;
// Each table row occupies exactly one struct's worth of input, so rows can move by memcpy. With
// 112-byte rows the six slots fill bytes 0 to 671 and the step bytes start at 672.
constexpr size_t kRowBytes = sizeof(tagKnightToolBox);
constexpr size_t kSteps = 48;
constexpr const char* kMapName = "res/fuzz.smp";

// The zeroed row and the copy limit of one byte less than the field leave a terminator even after
// a long name. Ids 1 and 2 get carriedKind 1, larger ids get 0.
tagKnightToolBox Row(int32_t id, const char* name, int32_t useKind, int32_t unitId, int32_t slash) {
  tagKnightToolBox row{};
  row.id = id;
  std::strncpy(row.name, name, sizeof row.name - 1);
  row.speedFactor = 1.0f;
  row.useKind = useKind;
  row.unitId = unitId;
  row.slashIndex = slash;
  row.carriedKind = id <= 2 ? 1 : 0;
  return row;
}

// All six slots are written even when fewer rows are given, because the step bytes are found by
// their fixed offset. Unused slots stay zero, and rows past the sixth are dropped.
std::vector<uint8_t> Input(const std::vector<tagKnightToolBox>& rows, const std::vector<uint8_t>& steps) {
  std::vector<uint8_t> out(kRows * kRowBytes);
  for (size_t i = 0; i < rows.size() && i < kRows; ++i) std::memcpy(out.data() + i * kRowBytes, &rows[i], kRowBytes);
  out.insert(out.end(), steps.begin(), steps.end());
  return out;
}

// A step byte holds its action in the low three bits and a row or index above them. In the first
// seed, 8 is action 0 on row 1, 12 is action 4 on row 1, and 19 is action 3 with index 2, which
// runs event 3.
fuzzseeds::Seeds MakeSeeds() {
  const std::vector<tagKnightToolBox> rows = {
      Row(1, "Sage", tagKnightToolBox::kLetGo, 0, 0), Row(2, "SageCarried", tagKnightToolBox::kCarriedSage, 0, 0),
      Row(3, "Sword", tagKnightToolBox::kLightSwing, 256, 1), Row(4, "Scarecrow", tagKnightToolBox::kSet, 700, 0),
      Row(5, "Spear", tagKnightToolBox::kThrowOne, 715, 7), Row(6, "Bag", tagKnightToolBox::kDropUnit, 704, -3)};
  tagKnightToolBox strange = Row(9, "", 77, 0x7FFFFFFF, 0x40000000);
  // Overwriting the whole field removes the terminator that Row leaves, so this seed covers a name
  // that runs to the field's last byte.
  std::memset(strange.name, 'n', sizeof strange.name);
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("tools", Input(rows, {0, 8, 17, 25, 3, 10, 1, 2, 33, 41, 19, 5, 4, 12, 27, 6, 7}));
  seeds.emplace_back("strange", Input({strange, rows[4]}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  return seeds;
}

hgtools::UnitSpec FuzzUnit(int32_t id, int32_t kind, const char* name) {
  hgtools::UnitSpec unit;
  unit.id = id;
  unit.kind = kind;
  unit.name = name;
  unit.maxHp = 5;
  unit.box = {8, 8, 32};
  unit.named = {{knightunit::kWaitFrames, -1}, {knightunit::kSuccessorUnitId, -1}, {knightunit::kTriggerValue, -1}};
  return unit;
}

// These are built once in LLVMFuzzerInitialize and shared by all inputs. The root keeps a pointer
// to g_progress, so changes made to the record in one run are still there in the next unless they
// are rewritten.
CMapChip* g_map = nullptr;
CUnitTblReader* g_units = nullptr;
CKnightZemra* g_root = nullptr;
KnightSaveRecord g_progress;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  static hgtools::ScratchGameFolder folder;
  folder.Write(kMapName, hgtools::TileMapWriter(8, 8).Bytes());
  hgtools::UnitTableWriter units;
  // Knight, sage, slashes, traps and the tools' ground forms (kind indexes of the knight's keyword list).
  for (const hgtools::UnitSpec& unit :
       {FuzzUnit(0, 1, "Knight"), FuzzUnit(1, 2, "Sage"), FuzzUnit(256, 21, "SlashA"), FuzzUnit(257, 21, "SlashB"),
        FuzzUnit(700, 19, "Scare"), FuzzUnit(701, 13, "Fence"), FuzzUnit(704, 20, "Meat"), FuzzUnit(715, 14, "Tack"),
        FuzzUnit(500, 18, "Sword"), FuzzUnit(501, 18, "Spear"), FuzzUnit(502, 18, "Scarecrow")}) {
    units.Add(unit);
  }
  // The unit table has to be in the global container before g_units loads it by name below. In the
  // same way, the map file is written to the scratch folder before g_map loads it.
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("KnightUnitTbl", "", units.Bytes()).Bytes());
  Global* global = Global::GetInstance();
  global->drawMgr = new CDrawMgr();
  global->eventFlags = new FlagSet();
  g_units = new CUnitTblReader();
  g_units->SetNameTables(KnightUnitNames());
  g_units->Load("KnightUnitTbl.dat");
  g_map = new CMapChip();
  g_map->Init(CMapChip::kStyleBattle);
  g_map->Load(kMapName, 32, 32, CMapChip::kKnight, 23, 24);
  g_root = new CKnightZemra();
  g_root->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
  g_root->progress = &g_progress;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The rows as the tool table.
  const size_t rowBytes = std::min(size, kRows * kRowBytes);
  // Working from a zero-filled copy lets a short input still give six full rows. The later reads
  // at row offsets then stay inside this buffer whatever the input size.
  std::vector<uint8_t> rows(kRows * kRowBytes, 0);
  std::memcpy(rows.data(), data, rowBytes);
  hgtools::TableWriter table(kRowBytes);
  for (size_t i = 0; i < kRows; ++i) {
    tagKnightToolBox row;
    std::memcpy(&row, rows.data() + i * kRowBytes, kRowBytes);
    table.AddRecord(row);
  }
  CCscvTable& tools = g_root->tables[CKnightZemra::kToolTable];
  // The table object lives on between inputs, so the previous rows are released before new bytes
  // are assigned and loaded.
  tools.Release();
  tools.Storage().Assign(hgtools::ContainerWriter().Add("knightToolTbl", "", table.Bytes()).Bytes());
  tools.LoadChecked("knightToolTbl.dat", tagKnightToolBox::kRecordSize, tagKnightToolBox::kStructTag);
  // The made tools are named after the rows (unterminated names included).
  for (int i = 0; i < CKnightZemra::kTools; ++i) {
    std::memcpy(g_root->toolNames[i], rows.data() + static_cast<size_t>(i) * kRowBytes + offsetof(tagKnightToolBox, name),
                CKnightZemra::kToolNameSize);
  }
  g_root->toolCount = CKnightZemra::kTools;
  // Gives the levels a fixed start for each input with both signs present: -40, -3, 34 and so on.
  // Action 6 may overwrite them later.
  for (int i = 0; i < KnightSaveRecord::kTraps; ++i) g_progress.trapLevels[i] = static_cast<int32_t>(i * 37) - 40;

  auto engine = std::make_unique<CToviActionEngine>();
  engine->Setup(CToviActionEngine::kKnightOwner, g_map);
  ActionActor* actor = engine->Spawn(g_units->FindUnit(0), 128.0f, 128.0f, 0.0f, 0);
  if (actor == nullptr) return 0;
  actor->facingY = 1.0f;
  auto knight = std::make_unique<KnightCtrl>();
  Knight_LoadParam(knight.get(), g_units, g_root, engine.get(), nullptr, actor, nullptr, 1.0f);
  // Set after Knight_LoadParam so that these values are the ones in place when the first step
  // runs.
  knight->stamina = knight->staminaMax = 1000.0f;

  const uint8_t* steps = data + rowBytes;
  // rowBytes never exceeds size, so the subtraction cannot wrap. An input that ends within the
  // rows gives no steps at all, and bytes after the 48th step are ignored.
  const size_t stepCount = std::min(size - rowBytes, kSteps);
  static constexpr int kEvents[] = {1, 2, 3, 4, 5, 100, 101};
  for (size_t s = 0; s < stepCount; ++s) {
    const uint8_t b = steps[s];
    // The upper five bits give 0 to 31, folded onto the six rows. For b = 60 that is 7 % 6 = row
    // 1, with action 4.
    const uint32_t row = static_cast<uint32_t>(b >> 3) % kRows;
    switch (b & 7) {
      case 0:
        if (const tagKnightToolBox* tool = Knight_ToolRow(knight.get(), row)) {
          // The extra zeroed byte ends the copy even when the row's name fills its whole field.
          char name[sizeof tool->name + 1] = {};
          std::memcpy(name, tool->name, sizeof tool->name);
          // Bit 3 is also the lowest bit of the row number, and folding by six keeps odd and even
          // apart. The flag is therefore true for odd rows and false for even ones.
          Knight_EquipTool(knight.get(), name, (b & 8) != 0);
        }
        break;
      case 1: Knight_UseTool(knight.get()); break;
      case 2: Knight_Drop(knight.get()); break;
      case 3: Knight_AnimEvent(knight.get(), kEvents[(b >> 3) % std::size(kEvents)]); break;
      case 4: Knight_SwitchToolType(knight.get(), static_cast<int32_t>(row)); break;
      case 5: knight->hitCount = (b & 8) != 0 ? 1000 : 1; break;
      case 6:
        knight->durability = b >> 4;
        // The product of a byte and this factor fits in 32 unsigned bits, and the cast makes it
        // negative from b = 128 on. So b = 6 stores 100663554, while b = 134 stores a negative
        // level.
        g_progress.trapLevels[(b >> 3) % KnightSaveRecord::kTraps] = static_cast<int32_t>(b * 16777259u);
        break;
      default: Knight_Update(knight.get()); break;
    }
    engine->Step(1);
  }
  // The tool in hand is a row of the table (or none), and the reserve never leaves the made-tool list.
  if (knight->toolReserve < 0 || knight->toolReserve > CKnightZemra::kTools) __builtin_trap();
  if (knight->tool != nullptr) {
    // Knight_ToolRow for row 0 gives the start of the table's rows, and the held pointer must lie
    // within six row lengths of it. A pointer left over from other storage would fall outside and
    // trap.
    const auto* first = reinterpret_cast<const uint8_t*>(Knight_ToolRow(knight.get(), 0));
    const auto* held = reinterpret_cast<const uint8_t*>(knight->tool);
    if (first == nullptr || held < first || held >= first + kRows * kRowBytes) __builtin_trap();
  }
  // The knight was handed raw pointers to the engine and its actor, so it goes first. Clearing the
  // effects last keeps them from reaching the next input.
  knight.reset();
  engine.reset();
  EffectClearAll();
  return 0;
}
