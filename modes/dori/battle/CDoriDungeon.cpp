// The dungeon and castle battle: reading its request, the follow-and-zoom camera, the end test with the castle's clear, and the warp back to the field.
#include "modes/dori/battle/CDoriDungeon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/FieldTokens.h"
#include "modes/dori/root/SkyBand.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/GlobalTables.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"

namespace {

// Hero balance row of the dungeon's zoom: column 1 zoom A, column 2 zoom B.
constexpr int kDungeonZoomRow = 24;
// A sky picture narrower than the screen holds its band at half the rows.
constexpr int kWideSkyPixels = 1280;
// Enemies this large keep the camera at its normal scale when close.
constexpr float kLargeEnemySize = 2.0f;

// A plain non-negative decimal up to `limit`; an empty or missing token is 0.
bool ReadIndex(const char* token, int32_t limit, int32_t* value) {
  *value = 0;
  if (token == nullptr || token[0] == '\0') return true;
  const char* end = token + std::strlen(token);
  int32_t number = 0;
  const auto [at, error] = std::from_chars(token, end, number);
  if (error != std::errc() || at != end || number < 0 || number > limit) return false;
  *value = number;
  return true;
}

// Zooms divide the view's width: one the data leaves at zero or below shows
// the arena at its normal scale instead.
float UsableZoom(float zoom) { return std::isfinite(zoom) && zoom > 0.0f ? zoom : 1.0f; }

}  // namespace

CDoriDungeon::CDoriDungeon() {
  arenaWidth_ = kArenaWidth;
  keepDashMarker_ = true;
  runLabel_ = false;
  label_[0] = '\0';
  groundBaseSlot_ = kGroundBaseSlot;
  terrainsPerTexture_ = kTerrainsPerTexture;
  groundNameStep_ = kGroundCellStep;
  groundPlace_.y = kGroundTop;
  groundPlace_.width = kArenaWidth;
  groundPlace_.height = 720.0f;
  groundPlace_.sourceHeight = kGroundSourceHeight;
}

bool CDoriDungeon::ReadEncounterAndTerrain(const char* part, int32_t* encounter, int32_t* terrain) const {
  char field[CSeqSkeleton::kRequestTextSize] = {};
  std::snprintf(field, sizeof field, "%s", part);
  FieldTokens<sizeof field> numbers(field, "_");
  return ReadIndex(numbers.Token(0), INT32_MAX, encounter) && ReadIndex(numbers.Token(1), kMaxTerrain, terrain);
}

int CDoriDungeon::Init(int requestInt, const char* requestText) {
  mode_ = requestInt;
  encounter_ = 0;
  warp_[0] = '\0';
  refused_ = false;
  castleCleared_ = false;

  // The request is data from the field's tiles and the event scripts: its
  // parts are copied, and its numbers read whole or not at all.
  char text[CSeqSkeleton::kRequestTextSize] = {};
  std::snprintf(text, sizeof text, "%s", requestText != nullptr ? requestText : "");
  FieldTokens<sizeof text> parts(text, "/");
  int32_t terrain = 0;
  const char* label = "";
  if (parts.Count() >= 2) {
    if (ReadEncounterAndTerrain(parts.Token(0), &encounter_, &terrain)) {
      std::snprintf(warp_, sizeof warp_, "%s", parts.Token(1));
      if (parts.Count() >= 3) label = parts.Token(2);
    } else {
      compat::LogLine("dungeon: \"%s\" is no encounter and terrain; the request is refused", parts.Token(0));
      refused_ = true;
      encounter_ = 0;
      terrain = 0;
    }
  }

  int32_t team = kNoTeam;
  if (!refused_ && root_ != nullptr) {
    team = root_->PickMonsterTeam(encounter_);
    // A team must fit the low half of the request; anything else fights nobody.
    if (team < 0 || team >= kNoTeam) team = kNoTeam;
  }
  CDoriBattle::Init(team | (terrain << 16), label);
  if (root_ == nullptr) return 0;
  // The recorded player's plate shows the dungeon's own ground.
  if (root_->ghostMarker != nullptr) root_->ghostMarker->SetLook(terrain_);

  // The dungeon's own zooms replace the open battle's.
  const Global* global = Global::Existing();
  tuning_.zoomA = UsableZoom(global != nullptr ? global->GetDoriBallanceValue1(kDungeonZoomRow) : 1.0f);
  tuning_.zoomB = UsableZoom(global != nullptr ? global->GetDoriBallanceValue2(kDungeonZoomRow) : 1.0f);
  if (largestEnemySize_ >= kLargeEnemySize) tuning_.zoomB = 1.0f;

  if (!refused_) {
    if (mode_ == kDungeon) AddSettingMessage("DungeonBattle", true);
    if (mode_ == kCastle) AddSettingMessage("SatanCastleBattle", true);
  }
  if (mode_ == kDungeon || mode_ == kCastle) zoomMode_ = 1;
  zoom_ = targetZoom_ = tuning_.zoomA;
  return 0;
}

int CDoriDungeon::Exit() {
  // Back on the field the stage's music plays again, unless an event runs
  // and chooses its own.
  if (root_ != nullptr && !root_->IsEventRunning()) root_->PlayStageMusic();
  return CDoriBattle::Exit();
}

void CDoriDungeon::ClearCastle() {
  if (castleCleared_ || root_ == nullptr) return;
  castleCleared_ = true;
  root_->QuestClear();
}

int CDoriDungeon::CheckEnd() {
  // An unreadable request goes straight back to the field.
  if (refused_) return kLost;
  // The edges and the enemies decide as in any battle; a dungeon keeps that
  // answer, the castle turns a win (its far gate or its last enemy) into the
  // stage clear, which replaces the scenes while the castle stays undecided.
  int result = CDoriBattle::CheckEnd();
  const bool online = online_ != nullptr;
  if (online && result == kWon) {
    // Online only the far gate ends the fight; the last enemy going does not.
    if (wonByElimination_) {
      wonByElimination_ = false;
      result = kUndecided;
    } else if (Hero().status[kStatSide] == 2) {
      // The far gate of a hero who came from the other side is no win over
      // the players it ran from.
      sideTwoWin_ = true;
    }
  }
  if (mode_ == kDungeon) return result;
  if (result == kWon && !online) {
    ClearCastle();
    result = kUndecided;
  }
  if (result != kUndecided) return result;

  // The last blow of the castle's fight never takes the hero with it.
  for (const BattleActor& actor : objects_) {
    if (actor.inUse && actor.status[kStatSide] == enemyTeam_ && !actor.Falling()) return result;
  }
  BattleActor& hero = Hero();
  if (online && hero.status[kStatSide] != 1) return result;
  if (hero.inUse && hero.status[kStatHp] <= 0) {
    hero.status[kStatHp] = 1;
    if (hero.character != nullptr) hero.character->GetAttributes()[kStatHp] = 1;
  }
  return result;
}

void CDoriDungeon::FinishBattle(int result) {
  if (root_ == nullptr) return;
  const bool overField = OverSuspendedField();
  if (result != kWon) {
    CDoriBattle::FinishBattle(result);
    if (!overField) EffectClearAll();
    return;
  }
  // A dungeon pays its whole purse, quietly.
  if (CCharDori* hero = root_->State().ownHero) {
    hero->AddExp(expSum_);
    hero->AddGold(goldSum_);
  }
  root_->encounterCountdown = root_->encounterInterval;
  if (overField) {
    ResumeSuspendedField();
  } else {
    scenes::RequestSubScene(kDoriFieldSceneId, kFieldAfterDungeon, warp_);
  }
  runLabel_ = true;
}

float CDoriDungeon::ZoomTarget(float zoomA, float zoomB, float heroX, float bossX, float arenaWidth) {
  if (!(arenaWidth > 0.0f)) return zoomA;
  return std::max(zoomB * (1.0f - (bossX - heroX) / arenaWidth), zoomA);
}

float CDoriDungeon::FollowX(float heroX, float bossX, float zoom, float arenaWidth) {
  const float view = kScreenWidthAuthored / UsableZoom(zoom) / kAuthoredScale;
  const float x = heroX + (bossX - heroX) * 0.5f - view * 0.5f;
  // A view wider than the arena would turn the clamp's range inside out.
  if (view >= arenaWidth) return (arenaWidth - view) * 0.5f;
  return std::clamp(x, 0.0f, arenaWidth - view);
}

void CDoriDungeon::UpdateCamera() {
  if (root_ == nullptr) return;
  targetZoom_ =
      zoomMode_ == 1 ? ZoomTarget(tuning_.zoomA, tuning_.zoomB, Hero().x, bossX_, arenaWidth_) : tuning_.zoomA;
  zoom_ += (targetZoom_ - zoom_) / kZoomSteps;
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetZoom(0.0f, kZoomCentreY, zoom_);
}

void CDoriDungeon::FollowCamera() {
  if (root_ == nullptr) return;
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->SetCameraOffset(FollowX(Hero().x, bossX_, zoom_, arenaWidth_), kCameraY);
  }
}

void CDoriDungeon::LoadGround() {
  // A dungeon's ground is always the only one built in its slots, label or not.
  const GroundCell cell = RequestedGround();
  if (cell.slot >= 0) BuildOnlyCat(cell.slot, cell.name);
}

int CDoriDungeon::Draw() {
  DrawFrame(true, false);
  return 0;
}

CDoriDungeon::SkyLayout CDoriDungeon::SkyLayoutOf(int width, int height, bool classic, int skyIndex) {
  SkyLayout layout;
  if (width > 0 && height > 0) {
    layout.imageWidth = static_cast<float>(width);
    layout.bandHeight = sky::BandHeightOf(height);
    if (width < kWideSkyPixels) layout.bandHeight *= 0.5f;
  }
  layout.tileHeight = layout.bandHeight * layout.tileWidth / layout.imageWidth;
  layout.fillSourceY = layout.bandHeight - 1.0f;
  if (classic) {
    if (skyIndex == 0 || skyIndex == 1) {
      // The classic pictures fade out towards their last rows: the fill takes a row above.
      layout.fillSourceY = layout.bandHeight - 10.0f;
      layout.fillSourceWidth = layout.imageWidth;
    } else {
      layout.fill = false;
      layout.tileWidth *= 2.0f;
      layout.tileHeight *= 2.0f;
    }
  }
  return layout;
}

void CDoriDungeon::BuildSky() {
  CDoriBattle::BuildSky();
  const int skyIndex = root_ != nullptr ? root_->skyIndex : 0;
  skyLayout_ = SkyLayoutOf(skyPicture_.width, skyPicture_.height, IsClassicLook(), skyIndex);
}

void CDoriDungeon::DrawSky() {
  CDrawTex* sky = backdrop_.sky[0];
  CDrawTex* fill = backdrop_.sky[1];
  if (root_ == nullptr || sky == nullptr) return;
  const SkyLayout& layout = skyLayout_;
  const int32_t remain = ShownRemainMs();
  const uint32_t colour = GetTimeColor(remain, kTimeColorStrong);

  const float fillTop = layout.tileHeight - 2.0f;
  if (layout.fill && fill != nullptr && fillTop < kSkyFillBottom) {
    fill->packet.SetColour(colour);
    fill->SetDestRect(0.0f, 0.0f, kArenaWidth, kSkyFillBottom - fillTop);
    fill->SetSrcRect(0.0f, layout.fillSourceY, layout.fillSourceWidth, 1.0f);
    fill->DrawAt(0.0f, fillTop, 0.0f);
  }

  const sky::Band band = sky::BandAt(remain, sky::PeriodMs(), layout.imageWidth, layout.tileWidth, kArenaWidth);
  sky->packet.SetColour(colour);
  sky->SetDestRect(0.0f, 0.0f, layout.tileWidth, layout.tileHeight);
  sky->SetSrcRect(0.0f, 0.0f, layout.imageWidth, layout.bandHeight);
  for (int i = 0; i < band.tiles; ++i) {
    sky->DrawAt(band.firstX + static_cast<float>(i) * layout.tileWidth, 0.0f, 0.0f);
  }
}
