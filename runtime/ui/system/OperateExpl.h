// OperateExpl and OperateWarning: the on-screen button guide, one shown at a time, the one activated last.
#pragma once

#include <cstdint>
#include <vector>

class OperateExpl {
 public:
  static constexpr int kKinds = 65;
  static constexpr int kPlainBar = 65;
  static constexpr int kNone = -1;

  struct Item {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t bits = 0;
    const char* text = nullptr;
  };

  // Mode 0, or 1 in the classic look.
  OperateExpl(int kind, float depth);
  OperateExpl(int mode, int kind, float depth);
  virtual ~OperateExpl();
  OperateExpl(const OperateExpl&) = delete;
  OperateExpl& operator=(const OperateExpl&) = delete;

  virtual void Build();
  virtual void Draw();
  // Makes this the guide drawn this frame (owners call it every frame).
  virtual void Activate();
  virtual void SetKind(int kind, int mode);
  virtual void SetDepth(float depth);
  virtual void Clear();
  virtual int GetKind() const { return kind_; }

  int Mode() const { return mode_; }
  int Rows() const { return rows_; }
  float Depth() const { return depth_; }
  const std::vector<Item>& Items() const { return items_; }

 protected:
  // For subclasses that build their own items.
  explicit OperateExpl(float depth, int mode);

  int kind_ = kNone;
  float depth_ = 0.0f;
  int mode_ = 0;
  int rows_ = 0;
  std::vector<Item> items_;
};

// A guide of four texts of the caller's choice, one glyph each.
class OperateWarning : public OperateExpl {
 public:
  OperateWarning(const int32_t textIds[4], float depth);

  void Build() override;
  void SetKind(int, int) override {}
  virtual void SetTexts(const int32_t textIds[4], int mode);

 private:
  int32_t textIds_[4] = {-1, -1, -1, -1};
};

// The per-frame draw of the active guide and its fading backdrop (the fade
// layer's end of frame).
void UpdateOperateExpl();
// The evil-lord, knight and princess roots darken the backdrop while they run.
void SetGuideBackdropDark(bool dark);
// The shared state, for tests and the fade layer.
const OperateExpl* ActiveOperateExpl();
int GuideBackdropAlpha();
