// OperateExpl and OperateWarning: the on-screen button guide, one shown at a time, the one activated last.
#pragma once

#include <cstdint>
#include <vector>

class OperateExpl {
 public:
  static constexpr int kKinds = 65;
  static constexpr int kPlainBar = 65;
  static constexpr int kNone = -1;
  // The text slot every guide lays its texts out in, one after the other.
  static constexpr int kTextSlot = 19;
  // Rows are right-aligned at this x; row 0 at the bottom y, row 1 above it.
  static constexpr int kRightEdge = 1152;
  static constexpr int kBottomRowY = 652;
  static constexpr int kRowStep = 32;
  static constexpr int kGlyphStep = 32;
  static constexpr float kTextScale = 0.8f;
  static constexpr uint32_t kTextColour = 0xBCFFFFFFu;
  static constexpr int kFullAlpha = 127;

  struct Item {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t bits = 0;
    const char* text = nullptr;
  };

  // Mode 0, or 1 in the classic look.
  OperateExpl(int kind, float depth);
  OperateExpl(int mode, int kind, float depth);
  // Forgets itself as the active guide.
  virtual ~OperateExpl();
  OperateExpl(const OperateExpl&) = delete;
  OperateExpl& operator=(const OperateExpl&) = delete;

  // Lays the kind's entries out into items (kind 65: a plain bar, no items).
  virtual void Build();
  virtual void Draw();
  // Makes this the guide drawn this frame (owners call it every frame); a
  // guide without items cannot be activated.
  virtual void Activate();
  // Rebuilds unless the kind is the current one and has items.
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

  // Cursor steps of the current look.
  static int FirstGlyphStep();
  static int ItemGap();
  // A guide text by id: the text table's, or the built-in one; "" for none.
  static const char* GuideText(int32_t id);
  // Adds an item of these bits and text at the row's cursor, moving it left.
  void AddItem(float& cursor, int row, uint32_t bits, const char* text);
  // Centres each row on the screen unless the mode keeps them right-aligned.
  void CentreRows(const float cursors[2]);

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
