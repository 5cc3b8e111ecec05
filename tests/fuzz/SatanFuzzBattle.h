// The evil-lord battle as the fuzz targets hold it: made once on a small map with its engine, a few units, the event designs and the root's tables, and set back before each input.
#pragma once

#include <memory>

#include "modes/dori/root/CEventReserver.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace satanfuzz {

class Battle {
  // Made before the battle and gone after it: the map's folder and the draw manager's texture manager.
  hgtools::ScratchGameFolder folder_;
  CWin32Graphics graphics_;

 public:
  Battle() {
    Global* global = Global::GetInstance();
    global->eventFlags = new FlagSet();
    global->drawMgr = new CDrawMgr(&graphics_);
    // Units of each side, one without HP; a map whose layer 0 names triggers 1 and 2.
    hgtools::UnitTableWriter units;
    units.Add({.id = 1, .name = "enemy", .kind = 5})
        .Add({.id = 2, .name = "minister", .kind = 12, .maxHp = 0})
        .Add({.id = 3, .name = "ally", .kind = 2});
    hgtools::ContainerWriter dictionary;
    dictionary.Add("LIST_UI_DESIGN", "",
                   hgtools::UIDesignListWriter().Add(hgtools::kSampleSatanEventDesignFile).Bytes());
    dictionary.Add("UI_SatanEvent", "", hgtools::SampleSatanEventDesigns());
    dictionary.Add("Units", "", units.Bytes());
    GlobalCscv().Assign(dictionary.Bytes());
    global->LoadUIDesignList();
    folder_.Write("res/map.smp", hgtools::TileMapWriter(8, 6).Set(0, 1, 1, 1).Set(0, 6, 4, 2).Bytes());

    root = std::make_unique<CSatanZemra>();
    root->tables = std::make_unique<CCscvTable[]>(CSatanZemra::kTableCount);
    root->rtt = std::make_unique<CSatanZemra::RttHolder>();
    root->commonUtt = std::make_unique<CUnrealTimeTable>();
    root->stageUtt = std::make_unique<CUnrealTimeTable>();
    root->unitTable = std::make_unique<CUnitTblReader>();
    root->unitTable->SetNameTables(EvilLordUnitNames());
    root->unitTable->Load("Units.dat");

    battle = std::make_unique<CSatanBattle>();
    battle->root = root.get();
    battle->unitTable = root->unitTable.get();
    battle->timer = std::make_unique<CGameTimer>();
    battle->reserver = std::make_unique<CEventReserver>();
    battle->maps[0] = std::make_unique<CMapChip>();
    battle->maps[0]->Init(CMapChip::kStyleBattle);
    battle->maps[0]->Load("res/map.smp", 32, 32, CMapChip::kEvilLord, 22, 23);
    battle->engine = std::make_unique<CToviActionEngine>();
    battle->InitEventWindows();
  }

  // Play as at the start of a battle: the map as loaded, no actors, flags clear, the countdown half run.
  void Reset() {
    Global::GetInstance()->eventFlags->Clear();
    battle->maps[0]->Restore(true);
    battle->engine->Release();
    battle->engine->Setup(CToviActionEngine::kEvilLordOwner, battle->maps[0].get());
    battle->reserver->Bind(root->stageUtt.get(), Global::GetInstance()->eventFlags);
    battle->timer->SetRemain(15000);
    battle->state = 2;
    battle->flagWord = CSatanBattle::kPlayRunning;
    battle->enemiesPlaced = battle->bossesPlaced = battle->ministersPlaced = 0;
    battle->events.windowOpen = 0;
    battle->events.skipOn = 0;
  }

  // Whatever ran, the countdown, the counters and the image moves stay whole.
  bool Whole() const {
    const int remain = battle->timer->GetRemain();
    if (remain < 0 || remain > CGameTimer::kLimitMs) return false;
    if (battle->enemiesPlaced < 0 || battle->ministersPlaced < 0 || battle->bossesPlaced < 0) return false;
    if (battle->state != 2 && battle->state != 7) return false;
    for (const SatanEventState::ImageAnim& image : battle->events.images) {
      if (image.framesLeft < 0) return false;
    }
    return true;
  }

  std::unique_ptr<CSatanZemra> root;
  std::unique_ptr<CSatanBattle> battle;
};

}  // namespace satanfuzz
