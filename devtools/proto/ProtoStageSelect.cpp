// The prototype stage select: three items from the hero root's stage table, the hand items cut from the first one's start text.
#include "devtools/proto/ProtoStageSelect.h"

#include <cstring>
#include <string_view>

#include "compat/Log.h"
#include "devtools/proto/PrototypeTexts.h"
#include "modes/dori/root/CDoriZemra.h"
#include "devtools/DevToolKeys.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/MapSetting.h"

namespace protostageselect {

using prototypetexts::Text;

constexpr Text kTitle = {"STAGE SELECT", "\x83\x58\x83\x65\x81\x5B\x83\x57\x83\x5A\x83\x8C\x83\x4E\x83\x67"};
constexpr const char* kHandKeys[] = {"handR=", "handL="};

// A Shift-JIS lead byte: it and the byte after it make one character.
bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Removes the double-byte run that starts at value, within the text's first length bytes.
void CutRun(char* text, size_t length, size_t value) {
  size_t end = value;
  while (end + 1 < length && LeadByte(static_cast<unsigned char>(text[end])) && text[end + 1] != '\0') end += 2;
  if (end == value) return;
  std::memmove(text + value, text + end, length - end);
  std::memset(text + length - (end - value), 0, end - value);
}

}  // namespace protostageselect

ProtoStageSelect::ProtoStageSelect() {
  root_ = dynamic_cast<CDoriZemra*>(scenes::SceneOn(1, kSceneDoriZemra));
  if (root_ != nullptr) CDoriZemra::ReleaseDoriTextures();
}

CDoriZemra* ProtoStageSelect::Root() const {
  // The root seen at construction, while layer 1 still runs it: a root that
  // went (an error scene, the title) leaves nothing to start or read from.
  return root_ != nullptr && scenes::SceneOn(1, kSceneDoriZemra) == root_ ? root_ : nullptr;
}

int ProtoStageSelect::Init(int, const char*) {
  if (root_ == nullptr) compat::LogLine("prototype stage select: layer 1 runs no hero mode; no stage is offered");
  itemCount_ = kItems;
  return 0;
}

void ProtoStageSelect::CutHandItems(char* text, size_t size) {
  if (text == nullptr || size == 0) return;
  for (const char* key : protostageselect::kHandKeys) {
    // The text's own length: never past its size, whether or not a zero ends it.
    const size_t length = strnlen(text, size);
    const size_t at = std::string_view(text, length).find(key);
    if (at == std::string_view::npos) continue;
    protostageselect::CutRun(text, length, at + std::strlen(key));
  }
}

const tagCscvMapSetting* ProtoStageSelect::ItemRow(int item) const {
  CDoriZemra* root = Root();
  if (item < 0 || item >= kItems || root == nullptr) return nullptr;
  const int32_t index = kItemStageIds[item] - 1;
  return MapSettingAt(&root->StageTable(), static_cast<uint32_t>(index));
}

int ProtoStageSelect::Update() {
  using namespace devtoolkeys;
  prototypetexts::StepCursor(cursor_, itemCount_, Pressed(kUp), Pressed(kDown));
  if (Pressed(kDecide)) Decide();
  if (Pressed(kCancel)) {
    scenes::RequestMainScene(kMenuSceneId);
  }
  return 0;
}

void ProtoStageSelect::Decide() {
  const tagCscvMapSetting* row = ItemRow(cursor_);
  CDoriZemra* root = Root();
  if (row == nullptr || root == nullptr) {
    PlaySE(prototypetexts::kRefusedSound);
    return;
  }
  PlaySE(prototypetexts::kDecideSound);
  if (Global* global = Global::Existing()) global->Progress().worldMapCursor = kItemStageIds[cursor_] - 1;
  // The stage starts from a copy, so the table keeps its hand items for the quest's own starts.
  tagCscvMapSetting record = *row;
  if (cursor_ == 0) CutHandItems(record.startText, sizeof record.startText);
  root->StartStage(record, 0, 0);
  scenes::RequestSubScene(kFieldSceneId);
}

int ProtoStageSelect::Draw() {
  using namespace prototypetexts;
  DrawCentred(kTitleSlot, Pick(protostageselect::kTitle), kTitleY, kTitleColour);
  const int top = kItemsCentreY - (itemCount_ - 1) * 16;
  for (int item = 0; item < itemCount_ && item < kItems; ++item) {
    const tagCscvMapSetting* row = ItemRow(item);
    if (row == nullptr) continue;
    // The row's name, ended within its field whatever the file held.
    char name[sizeof row->name + 1] = {};
    std::memcpy(name, row->name, sizeof row->name);
    DrawCentred(kFirstItemSlot + item, name, top + kItemStep * item, item == cursor_ ? kCursorColour : kItemColour);
  }
  return 0;
}
