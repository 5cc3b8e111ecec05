// CUIWindow: a design node that draws a system UI window frame and opens the content origin for the nodes after it.
#pragma once

#include "runtime/ui/design/CBaseUI.h"

class CSystemUI;

class CUIWindow : public CBaseUI {
 public:
  // Windows wider or higher than this many cells are refused the extra cells.
  static constexpr int kMaxCells = 512;
  // Styles outside 0..3 draw no frame; a negative one is read as this.
  static constexpr int kFramelessStyle = 4;

  explicit CUIWindow(bool unscaled) : CBaseUI(unscaled) {}

  // Style, position, width and height in cells, colour. A scaled window's
  // size becomes pixels of the 1280-wide layout, and it moves to keep its
  // cells centred where the 480-wide layout put them.
  void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
             int size2) override;
  // While visible, draws the frame; its content origin becomes the running
  // offset. Gate 1 becomes the visible flag.
  void Update() override;
  void SetActive(int flag) override { visible_ = static_cast<uint8_t>(flag & 0xFF); }
  // Back to the position and size the design authored.
  void Reparse() override;
  void SetPosition(float x, float y, float z) override { position_ = {x, y, z}; }
  // Places and sizes the frame: width and height in the window's own units
  // (cells unscaled, pixels scaled).
  void SetRect(float x, float y, float width, float height);
  // Lays the frame out as the design would at another place (layout units)
  // and size (cells, clamped to 0..512), keeping the authored values for Reparse.
  void PlaceCells(float x, float y, float columns, float rows);
  Vec3 GetDrawPosition() const override { return GetPosition(); }
  Vec3 GetPosition() const { return position_; }

  int Style() const { return style_; }
  // Cells for an unscaled window, pixels for a scaled one.
  float Width() const { return width_; }
  float Height() const { return height_; }
  uint32_t Colour() const { return colour_; }
  void SetColour(uint32_t colour) { colour_ = colour; }
  bool Visible() const { return visible_ != 0; }
  const Vec3& AuthoredPosition() const { return authored_; }

 private:
  // The frame's place and size from the authored values.
  void Layout();
  void LayOut(const Vec3& at, float columns, float rows);

  CSystemUI* systemUI_ = nullptr;
  Vec3 authored_;
  float authoredWidth_ = 0.0f;
  float authoredHeight_ = 0.0f;
  int style_ = 0;
  float width_ = 0.0f;
  float height_ = 0.0f;
  uint32_t colour_ = 0xFFFFFFFFu;
  uint8_t visible_ = 0;
};
