// The node base: initialisation, parameter readers and one node's step of a design's run.
#include "runtime/ui/design/CBaseUI.h"

#include <cstring>

#include "runtime/ui/design/CUIManager.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/Crc32.h"

// Ties a node to its record, the text splitter and two scratch buffers, then lets the derived
// class parse its parameters. Each reader loads one parameter into the splitter and parses it at
// once, because the next reader reuses the same buffers. When the design runs, RunNode gives the
// node the running block, whose gates and offset steer the callback and Update.
void CBaseUI::Init(CUIManager* manager, UI_DESIGN* record, CTextSplitter* splitter, char* buffer1, char* buffer2) {
  manager_ = manager;
  record_ = record;
  splitter_ = splitter;
  buffer1_ = buffer1;
  buffer2_ = buffer2;
  size1_ = CUIManager::kScratchSize;
  size2_ = CUIManager::kScratchSize;
  std::memcpy(name_, record->name, sizeof name_);
  // A name filling all 64 bytes loses its last one; the hash is taken after the cut and so agrees
  // with Name().
  name_[kNameSize - 1] = '\0';
  nameHash_ = CalcCrc32String(name_);
  // Comes last because the parameter readers need the members set above.
  Parse(*record, *splitter, buffer1, buffer2, size1_, size2_);
}

void CBaseUI::RunNode(CBaseUI* node, int message, int32_t argument, CSeqSkeleton* owner, UIRunBlock* run) {
  if (node == nullptr || run == nullptr) return;
  node->run_ = run;
  if (node->callback_ != nullptr && run->GatesOpen()) node->callback_(message, argument, owner, node);
  if (message == kUIMessageClose) return;
  const bool offset = node->record_ != nullptr && node->record_->kind == kUIKindOffset;
  // The gates are read again after the callback, so a change it makes counts in this same step.
  if (offset || (run->GatesOpen() && node->IsActive())) node->Update();
}

void CBaseUI::SetCallback(CBaseUI* node, UINodeCallback callback) {
  if (node != nullptr) node->callback_ = callback;
}

const char* CBaseUI::Param(int i) const {
  // An empty string instead of null lets the readers pass the result straight on.
  if (record_ == nullptr || i < 0 || i >= UI_DESIGN::kParams) return "";
  return record_->param[i];
}

Vec3 CBaseUI::ParsePosition(int param) {
  splitter_->SetTextBuf(buffer1_, Param(param), buffer2_, static_cast<uint16_t>(size1_), static_cast<uint16_t>(size2_));
  return splitter_->ParseVec3(kSeparators);
}

TexRect CBaseUI::ParseRect(int param) {
  splitter_->SetTextBuf(buffer1_, Param(param), buffer2_, static_cast<uint16_t>(size1_), static_cast<uint16_t>(size2_));
  const RectF rect = splitter_->ParseRect(kSeparators);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

uint32_t CBaseUI::ParseColour(int param) { return ParseColourText(Param(param)); }

uint32_t CBaseUI::ParseColourText(const char* text) {
  splitter_->SetTextBuf(buffer1_, text, buffer2_, static_cast<uint16_t>(size1_), static_cast<uint16_t>(size2_));
  return splitter_->ParseByte4(kSeparators);
}

void CBaseUI::ScalePosition(Vec3& position) const {
  if (unscaled_ != 0) return;
  // An authored x of 120 becomes 120 / 0.375 = 320; z is left alone.
  position.x /= kLayoutScale;
  position.y /= kLayoutScale;
}

Vec3 CBaseUI::RunOffset() const { return run_ != nullptr ? Vec3{run_->x, run_->y, run_->z} : Vec3{}; }
