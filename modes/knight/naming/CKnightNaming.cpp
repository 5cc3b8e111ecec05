// The knight naming scene: the knight's picture and name, the first-start values and the way into the first battle.
#include "modes/knight/naming/CKnightNaming.h"

#include <cstring>

#include "modes/knight/root/CKnightZemra.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/BalanceTables.h"

// The knight root has switched the layout already.
CKnightNaming::CKnightNaming()
    : CSatanNaming(CKnightZemra::kOwnerId, kKnightPictureTexture, false), knightRoot_(CKnightZemra::Running()) {}

char* CKnightNaming::NameField(SaveData& save) { return save.knightName; }

void CKnightNaming::FirstStart(SaveData& save) {
  // Only a new game's first naming: naming again keeps the progress.
  if (save.knightPlayed != 0) return;
  const Global* global = Global::Existing();
  const uint8_t* row = global != nullptr ? global->FindKnightBallance(kGutsRow) : nullptr;
  save.knight.guts = static_cast<int32_t>(BalanceTables::ModeRowValue(row, kGutsValue));
  save.knight.trapLevels[0] = 1;
  save.knight.stages[0].state = KnightStageEntry::kOpen;
  save.knightPlayed = 1;
}

void CKnightNaming::ResetRoot() {
  if (knightRoot_ == nullptr) return;
  std::memset(knightRoot_->toolNames, 0, sizeof knightRoot_->toolNames);
  knightRoot_->toolCount = 0;
  knightRoot_->currentStage = knightRoot_->StageRow(0);
}

void CKnightNaming::Leave() { scenes::RequestSubScene(CKnightZemra::kBattleSceneId, 0, ""); }
