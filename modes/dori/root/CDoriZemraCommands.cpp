// The quest root's own event commands: messages and the talk window, tiles, the quest timer and its time, windows and pictures, scene jumps, encounters, the hero, the skip switch and the back layer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriText.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/anim/CAnimeSlot.h"
#include "world/effect/EffectPool.h"
#include "world/chars/CCharDori.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kBigPicture = 11;
// The field's enter reason for a scripted jump.
constexpr int kFieldJumpReason = 9;
// Talk lines: text slots and typing.
constexpr int kSpeakerSlot = 6;
constexpr int kTalkTextSize = 128;
constexpr float kTypingSpeed = 2.0f;
constexpr float kTypingLeadPerByte = 0.25f;
constexpr int kMaxDroppedBlanks = 128;
constexpr int kTalkSound = 8;
constexpr int kCaptionEffect = 109;
using dori::kWhite;
using dori::kBlack;
constexpr int kScriptFadeFrames = 30;
// Shift-JIS: the full-width asterisk that opens a narrator's line, and the full-width blank.
constexpr const char* kNarratorMark = "\x81\x96";
using dori::kFullWidthBlank;
constexpr int kLogOnly = 3;

bool Equals(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

using dori::Label;

bool LayerHoldsPlace(int layer) {
  return scenes::LayerHolds(layer, CDoriZemra::kTownSceneId) || scenes::LayerHolds(layer, kDoriDungeonSceneId) ||
         scenes::LayerHolds(layer, kDoriBattleSceneId);
}

// Layer 2 frozen under a scripted battle or dungeon, or running again.
void SetFieldLayerRunning(bool on) { scenes::SetLayerPasses(2, kSeqUpdate | kSeqDraw, on); }

// The first node after `from` in its design of the kind, or null.
CBaseUI* FindNodeOfKind(CBaseUI* from, int32_t kind) {
  if (from == nullptr || from->Manager() == nullptr) return nullptr;
  CBaseUI* found = nullptr;
  // The design's root may be of the kind itself; only the nodes it holds count.
  from->Manager()->WalkChain(from->Manager()->Next(from->Record()), [&](UI_DESIGN* record) {
    if (record->kind != kind) return true;
    found = from->Manager()->NodeOf(record);
    return found == nullptr;
  });
  return found;
}

// Drops the talk line's leading blanks one at a time while the text left is
// longer than the blanks dropped so far: a centred line keeps a short word's
// indentation.
const char* DropLeadingBlanks(const char* text) {
  int dropped = 0;
  while (dropped < kMaxDroppedBlanks && static_cast<int>(std::strlen(text)) > dropped) {
    if (text[0] == ' ') {
      text += 1;
    } else if (std::strncmp(text, kFullWidthBlank, 2) == 0) {
      text += 2;
    } else {
      break;
    }
    ++dropped;
  }
  return text;
}

struct TalkLine {
  const char* text;
  int slot;
  float speed;
  float start;
  int font;
  bool centred;
};

// Whether the window has the line's font node to take it.
bool FillTalkLine(CBaseUI* window, const char* nodeName, const TalkLine& line) {
  CBaseUI* node = CBaseUI::FindChild(window, nodeName);
  if (node == nullptr || node->Record()->kind != kUIKindFont) return false;
  auto* font = static_cast<CUIFont*>(node);
  font->SetText(line.text);
  font->slot = line.slot;
  font->layout0 = line.speed;
  font->layout1 = static_cast<int>(line.start);
  font->font = line.font;
  font->centre = line.centred ? 1 : 0;
  return true;
}

}  // namespace

// ---- Kind 0: messages, the talk window and the caption ----

bool CDoriZemra::CmdMessage(const DoriEventCommand& command) {
  switch (command.sub) {
    case 0:
    case 1:
      for (int n = 1; n <= DoriEventCommand::kTexts; ++n) {
        const char* text = Label(command.Text(n));
        if (text[0] != '\0') AddMessage(Label(text), command.sub);
      }
      break;
    case 5:
    case 11:
      FillTalkWindow(command);
      break;
    case 6: {
      captionCountdown = -1;
      const char* caption = command.Text(2);
      if (caption[0] != '\0') {
        std::snprintf(captionText, sizeof captionText, "%s", caption);
        captionCountdown = kCaptionFrames;
        if (CCharDori* hero = state_.ownHero; hero != nullptr) {
          const Vec2 at = hero->GetPos();
          EffectEntry(1, 4, at.x, at.y, 50.0f, kCaptionEffect, 0, 20.0f, 0.0f);
        }
        AddMessage(caption, 0);
        AddMessage("", 0);
      }
      SetTextSlot(0, caption, kCaptionTextSlot, 0, 0.0f, 0);
      break;
    }
    default:
      break;
  }
  return true;
}

void CDoriZemra::FillTalkWindow(const DoriEventCommand& command) {
  CBaseUI* window = FindMessageWindow(ParseInt32(command.Text(1)));
  char speaker[kTalkTextSize];
  std::snprintf(speaker, sizeof speaker, "%s", Label(command.Text(2)));
  const char* body = Label(command.Text(3));
  const char* last = Label(command.Text(4));
  const bool wholeFont = command.sub == 11;
  const float speakerBytes = static_cast<float>(std::strlen(speaker));

  TalkLine lines[3] = {
      {speaker, kSpeakerSlot, 0.0f, 0.0f, 0, false},
      {body, kSpeakerSlot + 1, kTypingSpeed, -speakerBytes * kTypingLeadPerByte, 0, false},
      {last, kSpeakerSlot + 2, kTypingSpeed,
       -(speakerBytes + static_cast<float>(std::strlen(body))) * kTypingLeadPerByte, 0, false},
  };
  // The new look centres a speaker's name in its own font; a narrator's line starts with the mark.
  if (!LookFlag() && std::strncmp(speaker, kNarratorMark, 2) != 0) {
    lines[0].font = 1;
    lines[0].centred = true;
  }
  if (speaker[0] == '\0' && last[0] == '\0') {
    lines[1].text = DropLeadingBlanks(body);
    lines[1].centred = true;
  }
  for (TalkLine& line : lines) {
    if (wholeFont) line.font = 1;
    if (skipping != 0) line.speed = line.start = 0.0f;
  }
  static constexpr const char* kNodes[3] = {"font1", "font2", "font3"};
  for (int i = 0; i < 3; ++i) {
    // An emptied slot takes the text afresh, so the typing starts over.
    if (window != nullptr && FillTalkLine(window, kNodes[i], lines[i])) BlankTextSlot(lines[i].slot);
    AddMessage(lines[i].text, kLogOnly);
  }
  PlaySE(kTalkSound);
}

// ---- Kind 3: one tile of the current map ----

bool CDoriZemra::CmdSetTile(const DoriEventCommand& command) {
  CTextSplitter splitter;
  splitter.SetText(command.Text(1));
  if (splitter.Split("_") < 3) return true;
  const int x = ParseInt32(splitter.GetToken(0));
  const int y = ParseInt32(splitter.GetToken(1));
  const int layer = ParseInt32(splitter.GetToken(2));
  if (CMapChip* map = CurrentMap(); map != nullptr) {
    // The map refuses a cell outside it, negative numbers included.
    map->SetShownChip(x, y, layer, static_cast<uint8_t>(ParseInt32(command.Text(2))));
  }

  float heroX = state_.fieldX;
  float heroY = state_.fieldY;
  if (scenes::LayerHolds(2, kDoriFieldSceneId)) {
    if (state_.ownHero != nullptr) {
      const Vec2 at = state_.ownHero->GetPos();
      heroX = at.x;
      heroY = at.y;
    }
    RefreshMinimap();
  }
  if (Whole(heroX) / kTileSize != x || Whole(heroY) / kTileSize != y) return true;
  if (Equals(command.Text(3), "Dead")) state_.questState = kQuestDeath;
  if (command.Text(4)[0] != '\0') AddMessage(Label(command.Text(4)), 0);
  return true;
}

// ---- Kinds 5, 17 and 18: the quest timer ----

void CDoriZemra::StartQuestTimer(const char* text1, const char* text2) {
  SetQuestFlags(kQuestTimerOn, true);
  if (text1 != nullptr && Equals(text1, "TRUE")) timerAutoStart = 1;
  questTimer_.running = timerAutoStart;
  questTimer_.countingTotal = text2 != nullptr && Equals(text2, "FALSE") ? 0 : 1;
}

bool CDoriZemra::CmdQuestTimer(const DoriEventCommand& command) {
  if (command.sub == DoriEventCommand::kOn) {
    StartQuestTimer(command.Text(1), command.Text(2));
  } else if (command.sub == DoriEventCommand::kOff) {
    SetQuestFlags(kQuestTimerOn, false);
    timerAutoStart = questTimer_.running;  // a later "on" counts again as before
    questTimer_.running = 0;
    // The versus game ended: the owner's stopped time is everyone's.
    SendHostTimeOnFlag();
  }
  return true;
}

bool CDoriZemra::EventTimerShowCommand(const DoriEventCommand& command) {
  if (command.sub == DoriEventCommand::kOn) questTimer_.running2 = 1;
  if (command.sub == DoriEventCommand::kOff) questTimer_.running2 = 0;
  return true;
}

bool CDoriZemra::EventTimeCommand(const DoriEventCommand& command) {
  const int64_t n = ParseInt32(command.Text(1));
  const int64_t remaining = questTimer_.GetRemain();
  const int64_t limit = questTimer_.limit;
  // The script sets a time of its choosing, but never one below nothing left.
  const auto set = [this](int64_t ms) { questTimer_.SetRemain(static_cast<int>(std::clamp<int64_t>(ms, 0, INT32_MAX))); };
  if (command.sub == 9) {
    set(n);
  } else if (command.sub == 10) {
    set(remaining + n);
  } else if (n < 0) {
    // Time taken: never more than is left.
    const int64_t taken = n + remaining < 0 ? -remaining : n;
    questTimer_.AddTime(static_cast<int>(taken));
  } else if (n > 0) {
    // Time given always fills the timer, and the time tables start over.
    set(limit);
    stageTimeTable.Rewind();
    commonTimeTable.Rewind();
  }
  return true;
}

// ---- Kinds 6, 10 and 24: message windows and pictures ----

void CDoriZemra::OpenEventWindow(CBaseUI* node, const DoriEventCommand& command) {
  if (node == nullptr || node->Record()->kind != kUIKindWindow) return;
  auto* window = static_cast<CUIWindow*>(node);
  window->SetActive(1);
  CTextSplitter splitter;
  splitter.SetText(command.Text(2));
  const RectF place = splitter.ParseRect("_");  // x, y, width, height
  window->Record()->workNum = ParseInt32(command.Text(3));
  float x = place.left;
  float columns = place.right;
  // The long talk window of 21 x 3 cells spans the wide screen instead.
  if (place.right == 21.0f && place.bottom == 3.0f) {
    x = 96.0f * CBaseUI::kLayoutScale;
    columns = 25.5f;
  }
  window->PlaceCells(x, place.top, columns, place.bottom);

  // The page mark sits at the window's lower right corner.
  if (CBaseUI* mark = FindNodeOfKind(cursorDesignRoot, kUIKindOffset); mark != nullptr) {
    const Vec3 at = window->GetPosition();
    mark->SetPosition(window->Width() + at.x - 48.0f, window->Height() + at.y - 32.0f, mark->Position().z);
  }
  for (const char* name : {"font1", "font2", "font3"}) {
    CBaseUI* line = CBaseUI::FindChild(window, name);
    if (line != nullptr && line->Record()->kind == kUIKindFont) BlankTextSlot(static_cast<CUIFont*>(line)->slot);
  }
}

bool CDoriZemra::EventWindowCommand(const DoriEventCommand& command) {
  CBaseUI* window = FindMessageWindow(ParseInt32(command.Text(1)));
  if (command.sub == DoriEventCommand::kOn) {
    OpenEventWindow(window, command);
    messageCountdown = -1;
  } else if (command.sub == DoriEventCommand::kOff) {
    if (window != nullptr) window->SetActive(0);
  }
  return true;
}

bool CDoriZemra::EventPictureClearCommand(const DoriEventCommand& command) {
  const int number = command.sub;
  if (number == kPortraitPicture) {
    heroPortrait = nullptr;
    return true;
  }
  // Picture numbers come from data: only pictures 1 to 11 exist.
  if (number < 1 || number > kEventPictures) return true;
  if (CBaseUI* picture = FindPicture(number)) picture->SetActive(0);
  if (CAnimeSlot* slot = imagePool.Slot(number - 1)) slot->SetFlags(slot->GetFlags() & ~CAnimeSlot::kActive);
  pictureMoveFrames[number - 1] = 0;
  for (float& step : pictureMoveSteps[number - 1]) step = 0.0f;
  RemovePendingId(number);
  return true;
}

bool CDoriZemra::EventBigPictureCommand(const DoriEventCommand& command) {
  CBaseUI* node = FindPicture(kBigPicture);
  if (node == nullptr || node->Record()->kind != kUIKindTex) return true;
  auto* picture = static_cast<CUITex*>(node);
  if (command.sub == DoriEventCommand::kOff) {
    picture->SetActive(0);
    return true;
  }
  if (command.sub != DoriEventCommand::kOn) return true;
  CTextSplitter splitter;
  splitter.SetText(command.Text(1));
  const RectF place = splitter.ParseRect("_");  // x, y, width, height
  const float scale = CBaseUI::kLayoutScale;
  picture->SetPosition(place.left / scale, place.top / scale, picture->Position().z);
  picture->SetSrc({0.0f, 0.0f, picture->Src().width, picture->Src().height});
  picture->SetDest({0.0f, 0.0f, place.right / scale, place.bottom / scale});
  if (CDrawTex* drawable = picture->Drawable()) {
    // A scale that is no number leaves the picture at its size.
    const float size = std::strtof(command.Text(2), nullptr);
    drawable->packet.scaleX = drawable->packet.scaleY = std::isfinite(size) ? size : 1.0f;
    CTextSplitter colour;
    colour.SetText(command.Text(3));
    drawable->packet.SetColour(colour.ParseByte4("_"));
  }
  picture->SetActive(1);
  return true;
}

// ---- Kind 11, 26, 35 and 38: the hero and the HUD ----

bool CDoriZemra::CmdDoriActive(const DoriEventCommand& command) {
  CCharDori* hero = state_.ownHero;
  if (hero == nullptr) return true;
  if (command.sub == DoriEventCommand::kOn) hero->SetActive(true);
  if (command.sub == DoriEventCommand::kOff) hero->SetActive(false);
  return true;
}

bool CDoriZemra::CmdHudShown(const DoriEventCommand& command) {
  if (command.sub == DoriEventCommand::kOn) hudShown = 1;
  if (command.sub == DoriEventCommand::kOff) hudShown = 0;
  return true;
}

bool CDoriZemra::EventDoriCommand(const DoriEventCommand& command) {
  CCharDori* hero = state_.ownHero;
  if (hero == nullptr) return true;
  if (command.sub == 2) {
    int32_t* hp = hero->GetHpPtr();
    const int64_t changed = int64_t{*hp} + ParseInt32(command.Text(1));
    *hp = static_cast<int32_t>(std::clamp<int64_t>(changed, 0, std::max(hero->GetMaxHp(), 0)));
  } else if (command.sub == 4) {
    static constexpr const char* kDirections[] = {"Up", "Right", "Down", "Left"};
    for (int direction = 0; direction < 4; ++direction) {
      if (Equals(command.Text(1), kDirections[direction])) hero->SetDirection(direction);
    }
  }
  return true;
}

bool CDoriZemra::CmdNoEscape(const DoriEventCommand& command) {
  if (command.sub == DoriEventCommand::kOn) noEscape = 1;
  if (command.sub == DoriEventCommand::kOff) noEscape = 0;
  return true;
}

// ---- Kinds 13 and 37: labels and the skip switch ----

bool CDoriZemra::EventLabelCommand(const DoriEventCommand& command) {
  StartEventLabel(command.Text(1));
  return true;
}

bool CDoriZemra::EventEnableCommand(const DoriEventCommand& command) {
  if (command.sub != 0) return true;
  if (Equals(command.Text(1), "Enable")) {
    skipAllowed = 1;
  } else if (Equals(command.Text(1), "Disable")) {
    if (skipping != 0) SetEventMode(false);
    skipAllowed = 0;
  }
  return true;
}

// ---- Kind 20: scene jumps ----

bool CDoriZemra::EventSceneJump(const DoriEventCommand& command) {
  switch (command.sub) {
    case 0: {
      if (LayerHoldsPlace(3)) {
        scenes::EmptyLayer(4);
        scenes::EmptyLayer(3);
        SetFieldLayerRunning(true);
      }
      if (LayerHoldsPlace(2)) {
        scenes::EmptyLayer(3);
        scenes::EmptyLayer(4);
        scenes::RequestScene(2, kDoriFieldSceneId, kFieldJumpReason, command.Text(1));
        encounterCountdown = encounterInterval;
      } else if (command.Text(1)[0] != '\0') {
        CTextSplitter splitter;
        splitter.SetText(command.Text(1));
        const Vec2 tile = splitter.ParseVec2("_");
        state_.fieldX = tile.x * kTileSize;
        state_.fieldY = tile.y * kTileSize;
        if (state_.ownHero != nullptr) state_.ownHero->SetPos(state_.fieldX, state_.fieldY);
      }
      break;
    }
    case 1: {
      const int32_t encounter = ParseInt32(command.Text(2));
      const int32_t team = PickMonsterTeam(encounter);
      if (team < 0) {
        // Nothing to fight is a battle won at once: the script waiting on the
        // battle's label goes on, and the field keeps running.
        compat::LogLine("[EVENT] scripted battle: encounter %d picks no monster team; counted as won", encounter);
        state_.skipCounter = 0;
        if (command.Text(3)[0] != '\0') StartEventLabel(command.Text(3));
        break;
      }
      const int32_t terrain = ParseInt32(command.Text(1));
      scenes::EmptyLayer(4);
      scenes::RequestScene(3, kDoriBattleSceneId, static_cast<int32_t>(static_cast<uint32_t>(team) +
                                                                       65536u * static_cast<uint32_t>(terrain)),
                           command.Text(3));
      SetFieldLayerRunning(false);
      break;
    }
    case 2: {
      char request[CSeqManager::kRequestTextSize];
      std::snprintf(request, sizeof request, "%s_%s//%s", command.Text(2), command.Text(1), command.Text(3));
      scenes::EmptyLayer(4);
      scenes::RequestScene(3, kDoriDungeonSceneId, 0, request);
      SetFieldLayerRunning(false);
      break;
    }
    case 4:
      ReturnToWorldMap();
      PrepareWindows();
      break;
    default:
      break;
  }
  return true;
}

// ---- Kind 22: trump, stripping and the online results ----

bool CDoriZemra::CmdQuestControl(const DoriEventCommand& command) {
  CCharDori* hero = state_.ownHero;
  switch (command.sub) {
    case 0:
      PayTrump();
      break;
    case 1:
      CPostSeq::SetFade(kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kScriptFadeFrames);
      if (hero != nullptr) {
        for (int part = 0; part < kWornParts; ++part) hero->SetEquip(part, -1);
        hero->CalcStatus();
      }
      break;
    case 2:
      if (hero != nullptr) {
        hero->SetActive(scenes::LayerHolds(2, kDoriBattleSceneId) || scenes::LayerHolds(2, kDoriFieldSceneId));
      }
      break;
    case 3:
      // The versus session's own report; no session answers offline.
      if (state_.online) timeOverReportRequest = 1;
      break;
    case 4:
      if (!state_.online) break;
      CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kScriptFadeFrames);
      scenes::RequestSubScene(kOnlineClearSceneId);
      break;
    case 5:
      sceneReportRequest = 1;
      break;
    case 6:
      commonTimeTable.SeekEnd();
      if (totalTimeTable != nullptr) totalTimeTable->SeekEnd();
      ClearMessageWindow();
      sceneReportRequest = 0;
      scenes::RequestSubScene(kOnlineGameOverSceneId);
      break;
    default:
      break;
  }
  return true;
}

// ---- Kind 33: the encounter interval ----

bool CDoriZemra::EventEncounterCommand(const DoriEventCommand& command) {
  const int64_t n = ParseInt32(command.Text(1));
  int64_t interval = encounterInterval;
  if (command.sub == DoriEventCommand::kAdd) interval += n;
  if (command.sub == DoriEventCommand::kSubtract) interval -= n;
  if (interval < 0) {
    encounterInterval = 0;
    encounterCountdown = 0;
    return true;
  }
  encounterInterval = static_cast<int32_t>(std::min<int64_t>(interval, INT32_MAX));
  encounterCountdown = encounterInterval;
  return true;
}

// ---- Kind 36: the back-layer picture ----

bool CDoriZemra::CmdBackground(const DoriEventCommand& command) {
  if (command.sub != 10) return true;
  const int32_t picture = ParseInt32(command.Text(1));
  if (picture == skyIndex) return true;
  // Back-layer picture n is the sub-texture named n x 64 in its slot.
  const auto nameOf = [](int32_t n, char (&out)[16]) {
    std::snprintf(out, sizeof out, "%lld", static_cast<long long>(n) * 64);
  };
  if (CWin32Graphics* graphics = CWin32Graphics::Instance(); graphics != nullptr) {
    char name[16];
    nameOf(skyIndex, name);
    if (CatEntry* old = graphics->FindCatEntry(kBackLayerSlot, name)) graphics->ReleaseCatEntry(*old);
    nameOf(picture, name);
    if (CatEntry* entry = graphics->FindCatEntry(kBackLayerSlot, name)) graphics->BuildCat(*entry);
  }
  skyIndex = picture;
  return true;
}
