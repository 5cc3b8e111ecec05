// The button guide: layouts by kind, activation and the per-frame draw.
#include "runtime/ui/system/OperateExpl.h"

OperateExpl::OperateExpl(int kind, float depth) : kind_(kind), depth_(depth) {}
OperateExpl::OperateExpl(int mode, int kind, float depth) : kind_(kind), depth_(depth), mode_(mode) {}
OperateExpl::OperateExpl(float depth, int mode) : depth_(depth), mode_(mode) {}
OperateExpl::~OperateExpl() = default;
void OperateExpl::Build() {}
void OperateExpl::Draw() {}
void OperateExpl::Activate() {}
void OperateExpl::SetKind(int kind, int mode) { kind_ = kind, mode_ = mode; }
void OperateExpl::SetDepth(float depth) { depth_ = depth; }
void OperateExpl::Clear() { items_.clear(), kind_ = kNone; }
OperateWarning::OperateWarning(const int32_t textIds[4], float depth) : OperateExpl(depth, 1) {
  for (int i = 0; i < 4; ++i) textIds_[i] = textIds[i];
}
void OperateWarning::Build() {}
void OperateWarning::SetTexts(const int32_t textIds[4], int mode) {
  for (int i = 0; i < 4; ++i) textIds_[i] = textIds[i];
  mode_ = mode;
}
void UpdateOperateExpl() {}
void SetGuideBackdropDark(bool) {}
const OperateExpl* ActiveOperateExpl() { return nullptr; }
int GuideBackdropAlpha() { return 0; }
