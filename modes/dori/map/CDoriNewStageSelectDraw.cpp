// The world map's picture: the map, the stages with their routes and markers, the hero, the arrows, and the information box's rows.
#include <cmath>
#include <cstdio>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriText.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/map/WorldMapRoutes.h"
#include "modes/dori/menu/ReadyStage.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "modes/dori/menu/StageSystemMenu.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/data/DataContext.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/save/SaveData.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"

namespace {

// Paints the world map and fills the information box's text slots. Draw lays down the map picture,
// then the stages with their routes and the hero, and last the arrows, the guide, the box and the
// open panel. The save decides what is shown: route bits draw dots, a nonzero equipmentMarker
// draws a stage's icon, and the clear state picks its marker. FillStageInfo works on the cursor
// stage and copies titles out of resultRow_, so that row must already be picked when it is called.
constexpr int kMapLayer = 1;
constexpr int kStageLayer = 2;
constexpr int kWorld = DrawPacket::kWorldSprite;
constexpr int32_t kMapSheet = 64;
using dori::kWhite;
constexpr uint32_t kArrowColour = 0x9FFFFFFFu;
constexpr float kMapDepth = 10.0f;
constexpr float kIconDepth = 11.0f;
constexpr float kMarkerDepth = 12.0f;
constexpr float kArrowDepth = 10.0f;
constexpr float kDotDepth = 0.0f;
constexpr float kDotSpacing = 13.0f;
constexpr float kFallbackPictureSize = 512.0f;
// Following stages whose routes are never drawn.
constexpr int32_t kHiddenRouteTargets[] = {20, 51, 100, -1};
// Out of 30 frames the first 16 show one marker cell and the other 14 the second.
constexpr int kBlinkPeriod = 30;
constexpr int kBlinkOn = 16;
// Text numbers of the information box.
constexpr int kStageText = 254;
constexpr int kGradeCaption = 234;
constexpr int kNotClearedText = 220;
constexpr int kTimeCaption = 235;
constexpr int kCompleteText = 186;
constexpr int kIncompleteText = 247;
constexpr int kChecklistLabels[StageBaseInfo::kOptionalRows] = {244, 245, 246};
constexpr int kGrades = 5;

// An arrow per direction: its cell in the sheet and where it sits beside the walker.
struct Arrow {
  float u, v, w, h, dx, dy;
};
// Indexed by direction, so the order must match worldmap::kLetters. Cells are drawn at twice their
// size around the 32 by 32 icon whose corner is the walker's point: the up arrow becomes 64 by 32
// and spans x -16 to 48, centred on the icon's middle at 16.
constexpr Arrow kArrows[worldmap::kDirections] = {
    {0.0f, 448.0f, 32.0f, 16.0f, -16.0f, -32.0f},
    {48.0f, 448.0f, 16.0f, 32.0f, 32.0f, -16.0f},
    {0.0f, 464.0f, 32.0f, 16.0f, -16.0f, 32.0f},
    {32.0f, 448.0f, 16.0f, 32.0f, -32.0f, -16.0f},
};

using dori::SetSlotText;

// Besides the listed stages this refuses any number outside 0 to 60, so a target that passes can
// index the save's stages.
bool RouteDrawn(int32_t target) {
  for (int32_t hidden : kHiddenRouteTargets) {
    if (target == hidden) return false;
  }
  return worldmap::IsStage(target);
}

}  // namespace

int CDoriNewStageSelect::Draw() {
  compat::d3d9::SurfaceDesc desc{};
  // Without a usable texture size the source rectangle falls back to 512 by 512. Either way the
  // picture is stretched to kMapSize, so map points do not depend on the file's resolution.
  const bool sized = GetTextureDesc(kMapTextureSlot, &desc) && desc.width > 0 && desc.height > 0;
  const float pictureWidth = sized ? static_cast<float>(desc.width) : kFallbackPictureSize;
  const float pictureHeight = sized ? static_cast<float>(desc.height) : kFallbackPictureSize;
  DrawSprite(kMapLayer, kMapTextureSlot, 0.0f, 0.0f, kMapDepth, 0.0f, 0.0f, worldmap::kMapSize, worldmap::kMapSize,
             0.0f, 0.0f, pictureWidth, pictureHeight, kWhite, kWorld);
  DrawStages();
  DrawDori();
  // An open status window leaves only the map, stages and hero behind it; arrows, guide, box and
  // panels are skipped.
  if (hero_ != nullptr && hero_->statusWindow != nullptr) return 0;
  if (mode_ == kMapControl && GetRouteMask() != 0) DrawArrows();
  if (guide_ != nullptr) guide_->Activate();
  if (info_ != nullptr) info_->Draw();
  if (mode_ == kPanel && panelKind_ == kReadyPanel && ready_ != nullptr) ready_->Draw();
  if (mode_ == kPanel && panelKind_ == kSystemMenu && systemMenu_ != nullptr) systemMenu_->Draw();
  return 0;
}

// Complete means cleared, with no collection left unfinished and each valid following stage
// opened. A collection value of 0 counts as nothing to collect, 1 fails and 2 or 3 passes, because
// bit 2 marks it finished.
bool CDoriNewStageSelect::StageComplete(int32_t stage) const {
  const SaveData* save = Save();
  const StageRecord* saved = save != nullptr ? worldmap::SavedStage(*save, stage) : nullptr;
  if (saved == nullptr || !saved->IsCleared()) return false;
  for (uint8_t collection : {saved->itemCompletion, saved->specialCompletion}) {
    if (collection != 0 && (collection & 2) == 0) return false;
  }
  const tagCscvMapSetting* row = StageRow(stage);
  if (row == nullptr) return true;
  for (int32_t next : {row->nextStageA, row->nextStageB}) {
    if (worldmap::IsStage(next) && save->stages[next].equipmentMarker == 0) return false;
  }
  return true;
}

void CDoriNewStageSelect::DrawStages() {
  const SaveData* save = Save();
  if (save == nullptr) return;
  const bool classic = IsClassicLook();
  const bool blinkOn = frameCount % kBlinkPeriod < kBlinkOn;
  for (int32_t stage = 0; stage < worldmap::kStageCount; ++stage) {
    const tagCscvMapSetting* row = StageRow(stage);
    if (row == nullptr) continue;
    const StageRecord& saved = save->stages[stage];
    const Vec2 point = worldmap::MapPoint(row->mapPosition);
    // The last stage, 60, draws no routes of its own, whatever its saved bits say.
    if (stage != worldmap::kStageCount - 1) {
      if ((saved.routes & 1) != 0 && RouteDrawn(row->nextStageA)) DrawRoute(point, GetWalkerPos(row->nextStageA));
      if ((saved.routes & 2) != 0 && RouteDrawn(row->nextStageB)) DrawRoute(point, GetWalkerPos(row->nextStageB));
    }
    // Routes come before this test because they depend on their own bits; only the icon and marker
    // need the stage to be opened.
    if (saved.equipmentMarker == 0) continue;
    const bool complete = StageComplete(stage);
    DrawSprite(kStageLayer, kMapSheet, point.x, point.y, kIconDepth, 0.0f, 0.0f, 32.0f, 32.0f, complete ? 96.0f : 64.0f,
               complete ? 416.0f : 448.0f, 32.0f, 32.0f, kWhite, kWorld);
    if (saved.IsCleared()) continue;
    if (classic) {
      DrawSprite(kStageLayer, kMapSheet, point.x - 14.0f, point.y - 24.0f, kMarkerDepth, 0.0f, 0.0f, 60.0f, 28.0f,
                 blinkOn ? 130.0f : 66.0f, 482.0f, 60.0f, 28.0f, kWhite, kWorld);
    } else {
      DrawSprite(kStageLayer, kMapSheet, point.x - 16.0f, point.y - 64.0f, kMarkerDepth, 0.0f, 0.0f, 64.0f, 64.0f,
                 blinkOn ? 448.0f : 384.0f, 448.0f, 64.0f, 64.0f, kWhite, kWorld);
    }
  }
}

// Places n - 1 dots evenly between the ends, leaving both ends to the icons. A route 130 long
// gives n = 10 and nine dots 13 apart. Below n = 2 there is no room for a dot, and the return also
// keeps two equal points from dividing by zero.
void CDoriNewStageSelect::DrawRoute(const Vec2& from, const Vec2& to) const {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const int n = Whole(std::sqrt(dx * dx + dy * dy) / kDotSpacing);
  if (n < 2) return;
  for (int k = 1; k < n; ++k) {
    const float x = from.x + static_cast<float>(k) * dx / static_cast<float>(n);
    const float y = from.y + static_cast<float>(k) * dy / static_cast<float>(n);
    // The camera is subtracted only for this visibility test; the sprite itself is given map
    // coordinates. The margin of 32 on the left and top is the dot's own size, so partly visible
    // dots stay.
    const float sx = x - camera_.x;
    const float sy = y - camera_.y;
    if (sx > 1280.0f || sy > 724.0f || sx < -32.0f || sy < -32.0f) continue;
    DrawSprite(kStageLayer, kMapSheet, x, y, kDotDepth, 0.0f, 0.0f, 32.0f, 32.0f, 96.0f, 448.0f, 32.0f, 32.0f, kWhite,
               kWorld);
  }
}

void CDoriNewStageSelect::DrawDori() {
  if (hero_ == nullptr) return;
  hero_->SetColor(kWhite);
  hero_->SetScale(1.0f);
  hero_->SetAnimationMode(1);
  // The walk advances one step per call, so its pace follows how often the map is drawn.
  if (walking_) hero_->StepWalkAnimation();
  // The figure stands where Update put it (16 left of and 32 above the
  // walker), drawn through its drawer: the battle's pivot is not the map's.
  hero_->PlaceMenu();
}

void CDoriNewStageSelect::DrawArrows() {
  for (int d = 0; d < worldmap::kDirections; ++d) {
    // This is the same test that decides a hop, so a direction named in the route text gets no
    // arrow while its target or route is closed.
    if (MoveTarget(d) < 0) continue;
    const Arrow& arrow = kArrows[d];
    DrawSprite(kStageLayer, kMapSheet, walker_.x + arrow.dx, walker_.y + arrow.dy, kArrowDepth, 0.0f, 0.0f,
               arrow.w * 2.0f, arrow.h * 2.0f, arrow.u, arrow.v, arrow.w, arrow.h, kArrowColour, kWorld);
  }
}

void CDoriNewStageSelect::FillStageInfo() {
  const SaveData* save = Save();
  const tagCscvMapSetting* row = StageRow(cursor_);
  if (save == nullptr) return;
  const int difficulty = save->hard_mode != 0 ? 1 : 0;
  // cursor_ indexes the save directly here and at the best records, so it must already be a stage
  // from 0 to 60.
  const StageRecord& saved = save->stages[cursor_];
  char line[128];
  const int32_t place = row != nullptr ? CDoriZemra::StagePlace(*row) : cursor_ + 1;
  std::snprintf(line, sizeof line, "%s %02d", GetTextById(kStageText), place);
  SetSlotText(0, line);
  SetSlotText(1, row != nullptr ? row->name : "");
  SetSlotText(2, GetTextById(kGradeCaption));
  const bool cleared = (difficulty == 0 ? saved.normalClear : saved.hardClear) != 0;
  int32_t medal = StageBaseInfo::kNoMedal;
  if (cleared) {
    // The stored grade is outside input: kept to the five grades.
    const int grade = std::clamp<int>(saved.bestGrade[difficulty], 0, kGrades - 1);
    SetSlotText(3, resultRow_.gradeTitle[kGrades - 1 - grade]);
    // Titles run from best to worst while grades run upwards: grade 4 takes title 0 and medal 0,
    // grade 3 takes title 1 and medal 1, and grades 2, 1 and 0 share medal 2.
    medal = std::min(kGrades - 1 - grade, 2);
  } else {
    SetSlotText(3, GetTextById(kNotClearedText));
  }
  SetSlotText(4, GetTextById(kTimeCaption));
  const StageBest& best = save->bestRecords[difficulty][cursor_];
  const char* language = DataLanguageSuffix();
  const bool apostrophe = language == nullptr || std::strcmp(language, "eng") == 0 || std::strcmp(language, "jpn") == 0;
  if (best.set != 0) {
    // Widened to 64 bits before the multiplication: a stored 300000000 becomes 3000000000, which a
    // 32-bit value could not hold.
    CDoriResult::FormatClearTime(line, sizeof line, ClampToInt32(static_cast<int64_t>(best.bestTime) * 10), language);
  } else {
    // No record: bars of "―", a glyph every page holds, in the time's places.
    std::snprintf(line, sizeof line, "%s",
                  apostrophe ? "|\x81\x5c\x81\x5c\x81\x66\x81\x5c\x81\x5c\x81\x66\x81\x5c\x81\x5c|"
                             : "|\x81\x5c\x81\x5c\x81\x46\x81\x5c\x81\x5c\x81\x46\x81\x5c\x81\x5c|");
  }
  SetSlotText(5, line);
  SetSlotText(6, resultRow_.condition1Name);
  SetSlotText(7, resultRow_.condition2Name);
  // The texts above are set even without a box. FillChecklist uses info_ untested, so this return
  // has to stay ahead of it.
  if (info_ == nullptr) return;
  info_->medal = medal;
  info_->rowActive[0] = (saved.conditionBits[difficulty] & 1) != 0;
  info_->rowActive[1] = (saved.conditionBits[difficulty] & 2) != 0;
  FillChecklist(*save, saved, cursor_, IsClassicLook());
}

void CDoriNewStageSelect::FillChecklist(const SaveData& save, const StageRecord& saved, int32_t stage, bool classic) {
  const tagCscvMapSetting* row = StageRow(stage);
  bool routesPresent = false;
  bool routesComplete = true;
  if (saved.IsCleared() && row != nullptr) {
    // The routes row appears only for a cleared stage with two valid followers. With nextStageB at
    // -1 it stays hidden, though StageComplete still requires the single follower to be opened.
    routesPresent = worldmap::IsStage(row->nextStageA) && worldmap::IsStage(row->nextStageB);
    for (int32_t next : {row->nextStageA, row->nextStageB}) {
      if (worldmap::IsStage(next) && save.stages[next].equipmentMarker == 0) routesComplete = false;
    }
  }
  const bool present[StageBaseInfo::kOptionalRows] = {saved.itemCompletion != 0, routesPresent,
                                                      saved.specialCompletion != 0};
  const bool complete[StageBaseInfo::kOptionalRows] = {(saved.itemCompletion & 2) != 0, routesComplete,
                                                       (saved.specialCompletion & 2) != 0};
  char line[128];
  // Hidden rows get their text and icon state too, so nothing from the previously shown stage
  // lingers in the slots.
  for (int i = 0; i < StageBaseInfo::kOptionalRows; ++i) {
    info_->optionalShown[i] = present[i];
    info_->iconComplete[i] = complete[i];
    const char* status = GetTextById(complete[i] ? kCompleteText : kIncompleteText);
    // Only the classic look writes the row's label into the slot; otherwise the slot holds the
    // status alone.
    if (classic) {
      std::snprintf(line, sizeof line, "%s \x81\x46 %s", GetTextById(kChecklistLabels[i]), status);
    } else {
      std::snprintf(line, sizeof line, "%s", status);
    }
    SetSlotText(StageBaseInfo::kFirstOptionalSlot + i, line);
  }
}
