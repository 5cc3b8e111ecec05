// The quest root's event presentation commands: pictures, camera, fades, sound, flags with their notices, branches, captions and the quest's end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "compat/Log.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/PictureGeometry.h"
#include "modes/dori/root/TimeColor.h"
#include "modes/dori/telop/CTelop.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/GameContext.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/tables/DataPath.h"
#include "runtime/tables/TexList.h"
#include "runtime/tables/TextureService.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/services/QuestServices.h"
#include "runtime/tables/TableRecords.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"

namespace {

using dori::kLayoutScale;
// Flags above this one carry no event meaning for kinds 4 and 39.
constexpr int32_t kLastEventFlag = 199;
constexpr int32_t kQuestEndFlag = 199;
constexpr int32_t kQuestEndFlagMode5 = 198;
constexpr int kGameMode5 = 5;
// The event-picture list and the folder of pictures it does not name.
constexpr int kEventTexList = 8;
constexpr const char* kEventPictureFolder = "res/texture/yushaTex/Event/";
constexpr const char* kStageMusicWord = "STAGE";
constexpr int kCaptionInteger = 3;
constexpr int kCaptionTextLimit = 256;
// The save block's event counter, in the reserved run before the saved equipment.
constexpr size_t kSaveCounterOffset = 2432;
static_assert(kSaveCounterOffset + sizeof(int32_t) <= offsetof(SaveData, savedEquipment));
constexpr size_t kClearCountOffset = offsetof(SaveData, doriClearCnt);
constexpr uint32_t kNoTextureColour = 0xFF000000u;
using dori::kScreenWidth;
using dori::kScreenHeight;
// The scripted camera keeps its target this far from the view's corner.
constexpr float kCameraOffsetX = 608.0f;
constexpr float kCameraOffsetY = 328.0f;
// A scripted camera zooms about the middle of the screen.
constexpr float kScriptedViewX = 640.0f;
constexpr float kScriptedViewY = 360.0f;
// The ghost run's event for a start moved on the first extra stage.
constexpr int kStartMovedGhostEvent = 30;

FlagSet* EventFlags() {
  Global* global = Global::Existing();
  return global != nullptr ? global->eventFlags : nullptr;
}

bool FlagOn(int32_t flag) {
  const FlagSet* flags = EventFlags();
  return flags != nullptr && flag >= 0 && flag < FlagSet::kFlags && flags->Test(flag);
}

// An event flag number from a row: 0..199 count; anything else is logged
// when the flag set could not even hold it, and ignored.
int32_t EventFlagOf(const char* text) {
  const int32_t flag = ParseInt32(text);
  if (flag < 0 || flag >= FlagSet::kFlags) {
    compat::LogLine("event command: flag %d is outside 0..%d; ignored", static_cast<int>(flag), FlagSet::kFlags - 1);
    return -1;
  }
  return flag <= kLastEventFlag ? flag : -1;
}

// A duration authored at 60 frames per second at the running rate; 0 (or
// less) is no duration at all.
int FramesOf(const char* text) {
  const int32_t authored = ParseInt32(text);
  return authored > 0 ? ScaleFramesToRate(authored) : 0;
}

// A colour authored as "a_r_g_b"; missing channels are 0xFF, each taken to one byte.
uint32_t ArgbOf(const char* text) {
  CTextSplitter splitter;
  splitter.SetText(text);
  const int count = splitter.Split("_");
  uint32_t colour = 0;
  for (int c = 0; c < 4; ++c) {
    const uint32_t channel = c < count ? static_cast<uint32_t>(ParseInt32(splitter.GetToken(c))) & 0xFFu : 0xFFu;
    colour = (colour << 8) | channel;
  }
  return colour;
}

// Channel c (0 alpha, 1 red, 2 green, 3 blue) of an ARGB colour.
int32_t Channel(uint32_t colour, int c) { return static_cast<int32_t>((colour >> (24 - 8 * c)) & 0xFFu); }

bool AllFlagsOn(std::initializer_list<int32_t> flags) {
  return std::all_of(flags.begin(), flags.end(), [](int32_t flag) { return FlagOn(flag); });
}

int32_t ReadBlockInt(const SaveData& data, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&data) + offset, sizeof value);
  return value;
}

void WriteBlockInt(SaveData& data, size_t offset, int32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&data) + offset, &value, sizeof value);
}

// The file of an event picture: its row in the event-picture list, under the
// game folder like every data path, else the event folder.
std::string EventPicturePath(const char* name) {
  const Global* global = Global::Existing();
  const CCscvTable* list = global != nullptr ? global->texLists[kEventTexList] : nullptr;
  for (uint32_t i = 0; i < TexList::Count(list); ++i) {
    const TEX_LIST* row = TexList::Row(list, i);
    if (row != nullptr && std::strcmp(row->file, name) == 0) return JoinDataPath(row->folder, '/', name);
  }
  return std::string(kEventPictureFolder) + name;
}

// The part kind of a texture's sheet: the kind code its slot snaps with.
// The bare slot id and an empty rectangle leave every sub-texture as it is.
int PartKindOf(int32_t texture) {
  int32_t slot = texture & (kSubTextureBit - 1);
  RectF none{};
  return picture::SnapPictureToGrid(slot, none);
}

// The sub-texture of a sheet that an event picture's source rectangle names,
// by the sheet's part kind; -1 when the sheet lacks it. A pack loaded for the
// picture names its cell even by a single number.
int32_t SheetCell(int32_t texture, const char* text4, bool loadedPack, char* cellName, size_t cellSize) {
  cellName[0] = '\0';
  const int slot = texture & (kSubTextureBit - 1);
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  // Only a whole slot (or its first cell, as a pack found by name answers) is cut.
  if (graphics == nullptr || texture < 0 || (texture >> 16) != 0 || GetCatCount(slot) <= 0) return texture;
  CTextSplitter numbers;
  numbers.SetText(text4);
  if (numbers.Split("_") < 2 && !loadedPack) return texture;
  const RectF source = numbers.ParseRect("_");
  const int x = Whole(source.left);
  const int y = Whole(source.top);
  const int kind = PartKindOf(slot);
  switch (kind) {
    case picture::kSnapObjectSheet:
    case picture::kSnapFigureSheet:
    case picture::kSnapBackLayer:
    case picture::kSnapPortrait:
    case picture::kSnapWhole:
    case picture::kSnapEventPicture:
      std::snprintf(cellName, cellSize, "%d", y);
      break;
    case picture::kSnapCardSheet: {
      // Blocks of 96 x 64 pick one of the six mount sheets.
      const int64_t across = Whole(source.left / 96.0f * (source.left / 96.0f));
      const int64_t down = Whole(source.top / 64.0f);
      std::snprintf(cellName, cellSize, "ride%02d", static_cast<int>(std::min<int64_t>(5, across + down)));
      break;
    }
    case picture::kSnapFrameSheet: {
      // Two 32-px halves, a and b, share a 64-px column.
      const int column = x / 32;
      std::snprintf(cellName, cellSize, "%d_%d%c", column / 2 * 64, y, column % 2 == 0 ? 'a' : 'b');
      break;
    }
    default:
      std::snprintf(cellName, cellSize, "%d_%d", x, y);
      break;
  }
  int index = 0;
  const CatEntry* entry = graphics->FindCatEntry(slot, cellName, &index);
  if (entry == nullptr) return -1;
  if (kind == picture::kSnapEventPicture && entry->texture == nullptr) graphics->BuildCatAt(slot, index);
  return MakeSubTextureId(slot, index);
}

// Width and height of any loaded texture id.
bool LoadedSize(int32_t texture, picture::TextureSize& size) {
  const CWin32Graphics* graphics = CWin32Graphics::Instance();
  const compat::d3d9::Texture* loaded = graphics != nullptr && texture >= 0 ? graphics->GetTexture(texture) : nullptr;
  if (loaded == nullptr) return false;
  size = {static_cast<int>(loaded->Desc().width), static_cast<int>(loaded->Desc().height)};
  return true;
}

// Where and how a picture given by rectangles is drawn: its drawn and source
// rectangles and the node's position in screen pixels.
struct PicturePlacement {
  TexRect dest;
  TexRect src;
  Vec2 at;
};

// The general rule: sizes authored for the 480-wide layout doubled, standing
// on its bottom centre; a full-screen picture fills the screen.
PicturePlacement PlaceStanding(int32_t texture, const char* cellName, const RectF& d, const RectF& s, Vec2 at) {
  PicturePlacement out;
  const float w = 2.0f * d.right;
  const float h = 2.0f * d.bottom;
  out.dest = {d.left / kLayoutScale, d.top / kLayoutScale, w, h};
  out.src = {s.left, s.top, s.right, s.bottom};
  // A cell named by its column and row starts there on the sheet.
  int column = 0;
  int row = 0;
  char tail = 0;
  if (std::sscanf(cellName, "%d_%d%c", &column, &row, &tail) == 2) {
    out.src.x -= static_cast<float>(column);
    out.src.y -= static_cast<float>(row);
  }
  Vec2 foot{at.x / kLayoutScale, at.y / kLayoutScale};
  picture::TextureSize size;
  if (LoadedSize(texture, size) && size.width == kScreenWidth && size.height == kScreenHeight) {
    foot = {kScreenWidth / 2.0f, static_cast<float>(kScreenHeight)};
  }
  out.at = {foot.x - w / 2.0f, foot.y - h};
  return out;
}

// The root's layout callbacks for the band, mount and figure sheets.
PicturePlacement PlaceByLayout(int kind, int32_t texture, const RectF& d, const RectF& s, Vec2 at) {
  picture::PictureLayout layout;
  layout.rect = d;
  layout.source = {s.left, s.top, s.right, s.bottom};
  layout.x = at.x;
  layout.y = at.y;
  layout.textureId = texture;
  picture::TextureSize size;
  const picture::TextureSize* loaded = picture::LoadedSubTexture(texture, &size);
  if (kind == picture::kSnapFigureSheet && !LookFlag()) {
    picture::ScaleWindowLayout(layout);
  } else if (kind == picture::kSnapCardSheet) {
    picture::ScalePictureCentred(layout, loaded);
  } else {
    picture::ScalePictureLayout(layout, loaded);
  }
  return {{layout.rect.left, layout.rect.top, layout.rect.right, layout.rect.bottom}, layout.source, {layout.x, layout.y}};
}

PicturePlacement PlaceByKind(int kind, int32_t texture, const char* cellName, const RectF& d, const RectF& s, Vec2 at) {
  switch (kind) {
    case picture::kSnapPlain:
    case picture::kSnapWhole:
    case picture::kSnapEventPicture:
      return PlaceStanding(texture, cellName, d, s, at);
    case picture::kSnapObjectSheet:
    case picture::kSnapFigureSheet:
    case picture::kSnapBackLayer:
    case picture::kSnapCardSheet:
    case picture::kSnapPortrait:
      return PlaceByLayout(kind, texture, d, s, at);
    default:
      break;
  }
  PicturePlacement out{{d.left, d.top, d.right, d.bottom},
                       {s.left, s.top, s.right, s.bottom},
                       {at.x / kLayoutScale, at.y / kLayoutScale}};
  const size_t length = std::strlen(cellName);
  if (kind == picture::kSnapFrameSheet && length > 0) {
    // The cell is the whole column; its name's last letter picks the half.
    out.src.x = cellName[length - 1] == 'b' ? 32.0f : 0.0f;
    out.src.y = 0.0f;
  }
  return out;
}

// Sheets cut on the object, figure and back-layer grids take their moves in
// plain layout units.
bool OnGridSheet(int32_t textureId) {
  if (textureId < 0) return false;
  const int slot = textureId & (kSubTextureBit - 1);
  return slot == 21 || (slot >= 24 && slot <= 37);
}

// The probing effect walks layer 4 from its tile at most seven tiles.
constexpr int kProbedEffect = 12;
constexpr int kProbeSteps = 7;
constexpr int kProbeLayer = 4;
constexpr float kFarTile = 65536.0f;

// What a tile met by the probe says, going in a direction (0 up, 1 right,
// 2 down, 3 left): 1 or -1 shift the effect half a tile right or left, 2 or
// -2 end the walk without a shift, 0 walks on.
int ProbeMark(int tile, int direction) {
  const auto in = [tile](std::initializer_list<int> tiles) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
  };
  const bool vertical = direction == 0 || direction == 2;
  if (in({10, 12, 14, 93, 96})) return vertical ? 1 : 0;
  if (in({11, 13, 15, 94, 97})) return vertical ? -1 : 0;
  if (in({26, 28, 30, 79})) return vertical ? 0 : 2;
  if (in({27, 29, 31, 95})) return vertical ? 0 : -2;
  if (in({110, 160, 162, 166, 196, 198, 226})) return vertical ? 1 : 2;
  if (in({111, 161, 163, 167, 197, 199, 227})) return vertical ? -1 : 2;
  if (in({126, 176, 178, 182, 212, 214, 242})) return vertical ? 1 : -2;
  if (in({127, 177, 179, 183, 213, 215, 243})) return vertical ? -1 : -2;
  return 0;
}

// A big-font glyph's advance and lead by the cell of its sheet it shows:
// the column of 64 px, and whether it is the sheet's first row.
struct BigFontCell {
  float advance = 0.0f;
  float lead = 0.0f;
};

BigFontCell BigFontCellOf(const TexRect& source, bool classic) {
  const float columnF = std::floor(source.x / 64.0f);
  const int column = std::isfinite(columnF) && columnF >= 0.0f && columnF < 4.0f ? static_cast<int>(columnF) : -1;
  const bool firstRow = source.y == 0.0f;
  // {classic first row, classic other rows, new first row, new other rows}
  static constexpr BigFontCell kCells[4][4] = {
      {{30, 18}, {48, 8}, {22, 21}, {48, 8}},
      {{50, 6}, {0, 0}, {48, 8}, {32, 16}},
      {{58, 4}, {0, 0}, {64, 0}, {0, 0}},
      {{48, 8}, {0, 0}, {50, 8}, {0, 0}},
  };
  if (column < 0) return {};
  return kCells[column][(classic ? 0 : 2) + (firstRow ? 0 : 1)];
}

}  // namespace

// ---- Flags and their notices ----

void CDoriZemra::OnEventFlagSet(int32_t flag) {
  const Global* global = Global::Existing();
  const int32_t questEnd = global != nullptr && global->gameMode == kGameMode5 ? kQuestEndFlagMode5 : kQuestEndFlag;
  if (flag == questEnd) {
    if (QuestStatsSession* stats = OfflineStats()) stats->QueueUpload();
    // The same flag starts the stage's play: the ghost sets off with it.
    StartGhostPlayback();
  }
  // Flags that mark a stage's milestones in the ghost run.
  struct Milestone {
    int32_t stage;
    int32_t firstFlag;
    int32_t lastFlag;
    int ghostEvent;
  };
  static constexpr Milestone kMilestones[] = {
      {6, 105, 105, 19},  {9, 103, 103, 18},  {11, 105, 105, 23}, {12, 101, 101, 23}, {26, 102, 102, 29},
      {29, 178, 178, 17}, {35, 111, 111, 24}, {43, 113, 113, 25}, {46, 130, 132, 27},
  };
  for (const Milestone& milestone : kMilestones) {
    if (milestone.stage != stageRecord.id || flag < milestone.firstFlag || flag > milestone.lastFlag) continue;
    AddQuestGhostEvent(Whole(questTimer_.total), milestone.ghostEvent, false);
  }
}

bool CDoriZemra::CmdEventFlag(const DoriEventCommand& command) {
  const int32_t flag = SwitchEventFlag(command);
  if (flag < 0) return true;
  if (command.sub == DoriEventCommand::kOff) {
    SendFlagControl(flag, false);
    return true;
  }
  Global* global = Global::Existing();
  if (global != nullptr && ReadBlockInt(global->Progress(), kClearCountOffset) != 0 &&
      AllFlagsOn({80, 81, 82, 83, 84})) {
    UnlockAchievement(10);
  }
  if (FlagOn(4)) UnlockAchievement(13);
  if (AllFlagsOn({2, 4, 5, 6, 11, 12, 14, 15, 16, 20, 21, 22, 23})) UnlockAchievement(5);
  SendFlagControl(flag, true);
  return true;
}

bool CDoriZemra::CmdEventFlagLocal(const DoriEventCommand& command) {
  SwitchEventFlag(command);
  return true;
}

int32_t CDoriZemra::SwitchEventFlag(const DoriEventCommand& command) {
  const bool on = command.sub == DoriEventCommand::kOn;
  if (!on && command.sub != DoriEventCommand::kOff) return -1;
  const int32_t flag = EventFlagOf(command.Text(1));
  if (flag < 0) return -1;
  if (on) OnEventFlagSet(flag);
  if (FlagSet* flags = EventFlags()) flags->Set(flag, on ? 1 : 0);
  return flag;
}

// ---- Pictures ----

bool CDoriZemra::CmdPicture(const DoriEventCommand& command) {
  const int number = command.sub;
  if (number == kPortraitPicture) {
    heroPortrait = state_.ownHero != nullptr ? state_.ownHero->GetSprite() : nullptr;
    return true;
  }
  CBaseUI* node = FindPicture(number);
  if (node == nullptr) return true;
  float* frame = pictureFrames_[number - 1];
  std::fill(frame, frame + 4, 0.0f);
  node->Reparse();
  node->SetActive(1);
  RemovePendingId(number);

  std::string name = command.Text(1);
  if (name.find("ride01") != std::string::npos) {
    const size_t dot = name.rfind('.');
    name = "ride" + (dot != std::string::npos ? name.substr(dot) : std::string());
  }
  const bool bigFont = name.find("bigfont") != std::string::npos;
  if (bigFont && shownPictureCount < kShownPictureCapacity) {
    shownPictures[shownPictureCount++] = ShownPicture{.node = nullptr, .number = number};
  }

  int32_t texture = name.empty() ? -1 : Textures().FindSlotByName(name.c_str());
  bool loadedPack = false;
  if (texture < 0 && !name.empty()) {
    const std::string path = EventPicturePath(name.c_str());
    if (AcceptDataPath(path, "event picture")) {
      const int slot = kFirstEventPictureSlot + eventPictureSlot;
      eventPictureSlot = (eventPictureSlot + 1) % kEventPictureSlots;
      loadedPack = path.find(".bin") != std::string::npos;
      const int loaded = loadedPack ? Textures().LoadSlot(path.c_str(), slot) : Textures().CreateTex(slot, path.c_str());
      if (loaded != TextureService::kFailed) texture = slot;
    }
  }
  char cellName[32] = {};
  texture = SheetCell(texture, command.Text(4), loadedPack, cellName, sizeof cellName);
  const int kind = texture >= 0 ? PartKindOf(texture) : -1;

  CTextSplitter place;
  place.SetText(command.Text(2));
  const Vec2 authored = place.ParseVec2("_");
  Vec2 at{authored.x / kLayoutScale, authored.y / kLayoutScale};
  auto* picture = node->Record() != nullptr && node->Record()->kind == kUIKindTex ? static_cast<CUITex*>(node) : nullptr;
  CDrawTex* drawable = picture != nullptr ? picture->Drawable() : nullptr;
  CAnimeSlot* anime = picture != nullptr ? imagePool.Find(node->Name()) : nullptr;
  if (anime != nullptr && anime->SetAnime(command.Text(3))) {
    const TexRect size = picture->Dest();
    const float scale = std::strtof(command.Text(4), nullptr);
    const float s = std::isfinite(scale) ? scale : 0.0f;
    anime->scale = Whole(s);
    // The slot's sprite is the node's drawable: it shows the frames from now on.
    picture->SetTexture(texture);
    anime->ApplyFrame();
    if (drawable != nullptr) drawable->packet.scaleX = drawable->packet.scaleY = 1.0f;
    if (kind == picture::kSnapPlain || kind == picture::kSnapCardSheet) {
      // The picture stands on the bottom centre of the animation's frame.
      const tagAnimationTable* row = anime->CurrentRow();
      if (row != nullptr) {
        frame[0] = row->u;
        frame[1] = row->v;
        frame[2] = s * row->w;
        frame[3] = s * row->h;
      }
      at.x = (authored.x + (frame[2] - frame[0]) / 2.0f) / kLayoutScale - size.width / 2.0f;
      at.y = 2.5f * (authored.y + frame[3] - frame[1]) - size.height;
    }
  } else if (picture != nullptr) {
    CTextSplitter dest;
    dest.SetText(command.Text(3));
    CTextSplitter src;
    src.SetText(command.Text(4));
    const PicturePlacement placed = PlaceByKind(kind, texture, cellName, dest.ParseRect("_"), src.ParseRect("_"), authored);
    picture->SetPicture(texture, placed.src, placed.dest);
    at = placed.at;
    if (drawable != nullptr) {
      // A picture that could not be found shows as a black box; any other takes the time's tint.
      const uint32_t tint = GetTimeColor(questTimer_.GetRemain(), kTimeColorPale);
      const uint32_t alpha = drawable->packet.colour[0] & 0xFF000000u;
      drawable->packet.SetColour(texture < 0 ? kNoTextureColour : alpha | (tint & 0x00FFFFFFu));
    }
    picture->ScaleForTexture();
    if (drawable != nullptr) drawable->packet.scaleX = drawable->packet.scaleY = 1.0f;
  }
  node->SetPosition(at.x, at.y, node->Position().z);
  if (bigFont && shownPictureCount > 0) {
    shownPictures[shownPictureCount - 1].x = at.x;
  }
  return true;
}

bool CDoriZemra::CmdPictureColour(const DoriEventCommand& command) {
  // Only pictures 1 to 11 exist; other numbers come from bad data.
  CBaseUI* node = FindPicture(command.sub);
  auto* picture = dynamic_cast<CUITex*>(node);
  CDrawTex* drawable = picture != nullptr ? picture->Drawable() : nullptr;
  if (drawable == nullptr) return true;
  const uint32_t target = ArgbOf(command.Text(1));
  const int frames = FramesOf(command.Text(2));
  if (frames <= 0) {
    drawable->packet.SetColour(target);
    return true;
  }
  const uint32_t current = drawable->packet.colour[0];
  for (int c = 0; c < 4; ++c) pictureColourSteps[command.sub - 1][c] = (Channel(target, c) - Channel(current, c)) / frames;
  if (UI_DESIGN* record = picture->Record()) record->workNum = frames;
  return true;
}

bool CDoriZemra::CmdPictureMove(const DoriEventCommand& command) {
  CBaseUI* picture = FindPicture(command.sub);
  if (picture == nullptr) return true;
  const int i = command.sub - 1;
  CTextSplitter place;
  place.SetText(command.Text(1));
  const Vec3 target = place.ParseVec3("_");
  float* to = pictureTargets[i];
  const auto* tex = dynamic_cast<const CUITex*>(picture);
  if (tex == nullptr || OnGridSheet(tex->TextureId())) {
    to[0] = target.x / kLayoutScale;
    to[1] = target.y / kLayoutScale;
  } else {
    // The picture stands on the bottom centre of its animation frame.
    const float* frame = pictureFrames_[i];
    const TexRect& drawn = tex->Dest();
    to[0] = ((frame[2] - frame[0]) / 2.0f + target.x) / kLayoutScale - drawn.width / 2.0f;
    to[1] = 2.5f * (target.y + frame[3] - frame[1]) - drawn.height;
  }
  to[2] = target.z;
  Vec3 from = picture->Position();
  for (int n = 0; n < std::min(shownPictureCount, kShownPictureCapacity); ++n) {
    if (shownPictures[n].number == command.sub) {
      from.x = shownPictures[n].x;
      break;
    }
  }
  if (skipping != 0) {
    picture->SetPosition(to[0], to[1], to[2]);
    pictureMoveFrames[i] = 0;
    return true;
  }
  // A zero duration takes one frame: the steps never divide by nothing.
  const int frames = std::max(1, FramesOf(command.Text(2)));
  pictureMoveSteps[i][0] = (to[0] - from.x) / static_cast<float>(frames);
  pictureMoveSteps[i][1] = (to[1] - from.y) / static_cast<float>(frames);
  pictureMoveSteps[i][2] = (to[2] - from.z) / static_cast<float>(frames);
  pictureMoveFrames[i] = frames;
  return true;
}

void CDoriZemra::LayoutBigFont() {
  const int count = std::min(shownPictureCount, kShownPictureCapacity);
  if (count <= 0) return;
  std::stable_sort(shownPictures, shownPictures + count,
                   [](const ShownPicture& a, const ShownPicture& b) { return a.x < b.x; });
  const bool classic = LookFlag();
  float left = 0.0f;
  float right = 0.0f;
  float total = 0.0f;
  for (int i = 0; i < count; ++i) {
    ShownPicture& entry = shownPictures[i];
    const auto* picture = dynamic_cast<const CUITex*>(FindPicture(entry.number));
    const TexRect drawn = picture != nullptr ? picture->Dest() : TexRect{};
    const TexRect source = picture != nullptr ? picture->Src() : TexRect{};
    const float scale = source.width != 0.0f ? drawn.width / source.width : 0.0f;
    const BigFontCell cell = BigFontCellOf(source, classic);
    entry.advance = cell.advance * scale;
    entry.lead = cell.lead * scale;
    total += entry.advance;
    left = i == 0 ? entry.x : std::min(left, entry.x);
    right = i == 0 ? entry.x + drawn.width : std::max(right, entry.x + drawn.width);
  }
  // The run is centred where the pictures stood.
  float start = left + (right - left - total) / 2.0f;
  for (int i = 0; i < count; ++i) {
    ShownPicture& entry = shownPictures[i];
    entry.x = start - entry.lead;
    if (CBaseUI* picture = FindPicture(entry.number)) {
      const Vec3 at = picture->Position();
      picture->SetPosition(entry.x, at.y, at.z);
    }
    start += entry.advance;
  }
}

// ---- Camera, fade, shake, effect ----

bool CDoriZemra::CmdEffect(const DoriEventCommand& command) {
  CTextSplitter tile;
  tile.SetText(command.Text(1));
  const Vec3 at = tile.ParseVec3("_");
  float x = at.x * kTileSize + kTileSize / 2;
  const float y = at.y * kTileSize + kTileSize / 2;
  const CMapChip* map = CurrentMap();
  if (command.sub == kProbedEffect && map != nullptr && scenes::LayerHolds(2, kDoriFieldSceneId)) {
    // Walks from the tile toward the facing until a slope or a wall end
    // says which way a half-tile effect leans.
    const int direction = ParseInt32(command.Text(3));
    static constexpr int kStepX[4] = {0, 1, 0, -1};
    static constexpr int kStepY[4] = {-1, 0, 1, 0};
    if (direction >= 0 && direction < 4) {
      for (int step = 1; step <= kProbeSteps; ++step) {
        // Tiles from data far outside any map read as the map's edge.
        const int column = static_cast<int>(std::clamp(at.x, -kFarTile, kFarTile)) + kStepX[direction] * step;
        const int row = static_cast<int>(std::clamp(at.y, -kFarTile, kFarTile)) + kStepY[direction] * step;
        const int mark = ProbeMark(map->GetChip(column, row, kProbeLayer), direction);
        if (mark == 0) continue;
        if (mark == 1 || mark == -1) x += mark * kTileSize / 2;
        break;
      }
    }
  }
  const bool followsCamera = std::strcmp(command.Text(2), "CAMERA_OFF") != 0;
  const float a = std::strtof(command.Text(3), nullptr);
  const float b = std::strtof(command.Text(4), nullptr);
  EffectEntry(followsCamera ? 0 : 1, kEffectDrawGroup, x, y, at.z, command.sub, 0, std::isfinite(a) ? a : 0.0f,
              std::isfinite(b) ? b : 0.0f);
  return true;
}

bool CDoriZemra::CmdCamera(const DoriEventCommand& command) {
  if (command.sub == DoriEventCommand::kOff) {
    cameraOverride[0] = 0;
    camera = CameraAnimation{};
    return true;
  }
  if (command.sub != DoriEventCommand::kOn) return true;
  CTextSplitter tile;
  tile.SetText(command.Text(2));
  Vec2 target = tile.ParseVec2("_");
  if (std::strchr(command.Text(2), '_') == nullptr && state_.ownHero != nullptr) {
    float x = 0.0f, y = 0.0f;
    state_.ownHero->GetPosition(&x, &y);
    target = {x / kTileSize, y / kTileSize};
  }
  float zoom = std::strtof(command.Text(3), nullptr);
  if (!std::isfinite(zoom) || zoom == 0.0f || zoom == -1.0f) zoom = 1.0f;
  int frames = skipping != 0 ? 1 : FramesOf(command.Text(4));
  if (frames <= 0) frames = 1;
  // The view's corner, so the target stands where the hero would, kept inside the map.
  Vec2 corner{target.x * kTileSize - kCameraOffsetX, target.y * kTileSize - kCameraOffsetY};
  if (const CMapChip* map = CurrentMap()) {
    ClampCameraInMap(map->Extent().Pixels(), &corner, target.x * kTileSize, target.y * kTileSize, kCameraOffsetX,
                     kCameraOffsetY, false);
  }
  camera.targetX = corner.x;
  camera.targetY = corner.y;
  camera.viewX = kScriptedViewX;
  camera.viewY = kScriptedViewY;
  if (cameraOverride[0] == 0) {
    if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->GetCameraOffset(camera.x, camera.y);
    cameraOverride[0] = 1;
  }
  camera.targetZoom = zoom;
  camera.frames = static_cast<float>(frames);
  camera.stepX = (camera.targetX - camera.x) / camera.frames;
  camera.stepY = (camera.targetY - camera.y) / camera.frames;
  camera.zoomStep = (zoom - camera.zoom) / camera.frames;
  return true;
}

bool CDoriZemra::CmdFade(const DoriEventCommand& command) {
  const int frames = skipping != 0 ? 1 : std::max(1, ParseInt32(command.Text(2)));
  const int type = command.sub == 0 ? CPostSeq::kFadeIn : command.sub == 1 ? CPostSeq::kFadeOut : CPostSeq::kFadeNone;
  if (type != CPostSeq::kFadeNone) CPostSeq::SetFade(ArgbOf(command.Text(1)), type, CPostSeq::Current(), frames);
  return true;
}

bool CDoriZemra::CmdShake(const DoriEventCommand& command) {
  if (command.sub == DoriEventCommand::kOn) {
    StartScreenShake(ParseInt32(command.Text(2)), ParseInt32(command.Text(3)), ParseInt32(command.Text(4)));
  } else if (command.sub == DoriEventCommand::kOff) {
    StopScreenShake();
  }
  return true;
}

bool CDoriZemra::CmdGlobalCountdown(const DoriEventCommand& command) {
  if (command.sub == DoriEventCommand::kOn) SetCountdownReload(ParseInt32(command.Text(2)));
  if (command.sub == DoriEventCommand::kOff) SetCountdownReload(0);
  return true;
}

bool CDoriZemra::CmdDesign(const DoriEventCommand& command) {
  if (command.sub == DoriEventCommand::kOn) OpenUIWindow(command.Text(1), false);
  if (command.sub == DoriEventCommand::kOff) CloseUIWindow(command.Text(1));
  return true;
}

// ---- Sound ----

bool CDoriZemra::CmdSound(const DoriEventCommand& command) {
  Global* global = Global::Existing();
  const char* name = command.Text(2);
  switch (command.sub) {
    case 0:
      if (global != nullptr && name[0] != '\0') global->PlaySEByName(name);
      break;
    case 1:
      if (std::strcmp(name, kStageMusicWord) == 0) {
        PlayStageMusic();
      } else if (global != nullptr) {
        if (name[0] == '\0') {
          global->StopBgm();
        } else {
          global->PlayBgm(name);
        }
      }
      break;
    case 2:
      // A longer name is cut to what the field holds.
      std::snprintf(stageMusic, sizeof stageMusic, "%s", name);
      break;
    default: break;
  }
  return true;
}

// ---- Branches, counters, gallery, start position, caption, quest end ----

bool CDoriZemra::CmdBranch(const DoriEventCommand& command) {
  const int32_t value = ParseInt32(command.Text(2));
  CCharDori* hero = state_.ownHero;
  int64_t quantity = 0;
  switch (command.sub) {
    case 0: quantity = hero != nullptr ? hero->level : 0; break;
    case 1: quantity = hero != nullptr ? hero->GetGold() : 0; break;
    case 2: quantity = hero != nullptr ? *hero->GetHpPtr() : 0; break;
    case 3: quantity = FlagOn(value) ? 1 : 0; break;
    default: break;
  }
  bool taken = false;
  switch (command.Text(1)[0]) {
    case '<': taken = quantity <= value; break;
    case '=': taken = command.sub == 3 ? quantity == 1 : quantity == value; break;
    case '>': taken = quantity >= value; break;
    default: break;
  }
  const char* label = taken ? command.Text(3) : command.Text(4);
  if (label[0] == '\0') return true;
  StartEventLabel(label);
  return true;
}

bool CDoriZemra::CmdGalleryUnlock(const DoriEventCommand& command) {
  if (Global* global = Global::Existing()) global->SetGalleryFlagByName(command.Text(2));
  return true;
}

bool CDoriZemra::CmdSaveCounter(const DoriEventCommand& command) {
  Global* global = Global::Existing();
  if (global == nullptr) return true;
  const int64_t amount = ParseInt32(command.Text(2));
  const int64_t now = ReadBlockInt(global->Progress(), kSaveCounterOffset);
  int64_t next = now;
  if (command.sub == DoriEventCommand::kAdd) next = now + amount;
  if (command.sub == DoriEventCommand::kSubtract) next = now - amount;
  // The counter wraps as the stored int32 does, without overflowing here.
  WriteBlockInt(global->Progress(), kSaveCounterOffset, static_cast<int32_t>(static_cast<uint32_t>(next)));
  return true;
}

bool CDoriZemra::CmdMinimapRefresh(const DoriEventCommand&) {
  RefreshMinimap();
  return true;
}

bool CDoriZemra::CmdChoiceCaption(const DoriEventCommand& command) {
  char text[kCaptionTextLimit];
  const int written = std::snprintf(text, sizeof text, "%s\n%d\n%d", command.Text(1),
                                    static_cast<int>(ParseInt32(command.Text(2))),
                                    std::strcmp(command.Text(3), "True") == 0 ? 1 : 0);
  if (written < 0 || written >= kCaptionTextLimit) text[0] = '\0';
  scenes::EmptyLayer(4);
  scenes::RequestScene(3, CTelop::kSceneId, kCaptionInteger, text);
  return true;
}

bool CDoriZemra::CmdStartPosition(const DoriEventCommand& command) {
  CTextSplitter tile;
  tile.SetText(command.Text(1));
  const Vec2 at = tile.ParseVec2("_");
  const int map = state_.currentMap;
  const CMapChip* chip = map >= 0 && map < kMapCount ? state_.maps[map] : nullptr;
  const float w = chip != nullptr ? static_cast<float>(chip->TileWidth()) : static_cast<float>(kTileSize);
  const float h = chip != nullptr ? static_cast<float>(chip->Extent().tileHeight) : static_cast<float>(kTileSize);
  if (command.sub == 9) {
    startPos[0] = at.x * w;
    startPos[1] = at.y * h;
    if (stageRecord.id == kFirstExtraStage) AddQuestGhostEvent(Whole(questTimer_.total), kStartMovedGhostEvent, false);
  } else if (command.sub == 10) {
    startPos[0] += at.x * w;
    startPos[1] += at.y * h;
  }
  return true;
}

bool CDoriZemra::CmdQuestEnd(const DoriEventCommand& command) {
  if (command.sub == 0) {
    QuestClear();
  } else if (command.sub == 1) {
    RestoreSavedDori();
    PrepareWindows();
    scenes::RequestSubScene(kGameOverSceneId, 0, "");
  }
  StopGhostPlayback();
  return true;
}
