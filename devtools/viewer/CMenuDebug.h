// CMenuDebug: the design browser: the UI manager's designs listed table by table, opened and closed by name, the design tables reloaded, and one texture list reloaded behind a progress bar.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/scene/CSeqSkeleton.h"

class CToviInitializer;

class CMenuDebug : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 20;
  // The language-select picture the browser keeps loaded while it runs.
  static constexpr int kSelectSlot = 79;
  static constexpr const char* kLanguagePack = "res\\texture\\Adhoc\\SelectLang.bin";
  static constexpr const char* kSelectPicture = "res/texture/Adhoc/adhocselect.bmp";
  static constexpr int kTexLists = 9;
  // Designs at or above this id are the tables' working records, never listed.
  static constexpr int32_t kListedIdLimit = 500000000;
  // The texture lists the reload key swaps.
  static constexpr int kReleasedTexList = 6;
  static constexpr int kLoadedTexList = 7;
  // Entries shown above and below the cursor's.
  static constexpr int kRowsAbove = 7;
  static constexpr int kRowsBelow = 6;
  // The debug font's scale for the browser's lines.
  static constexpr float kTextScale = 0.45f;

  enum State : int32_t {
    kQueueTextures = 1,
    kLoadTextures = 2,
    kWaitFade = 3,
    kSettle = 4,
    kBrowse = 5,
    kCloseDesigns = 6,
  };

  struct Entry {
    int32_t id = 0;
    std::string name;
  };

  CMenuDebug();
  ~CMenuDebug() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;
  int PostDraw() override;

  // The display name of a texture list, empty for index 8 and outside 0-8.
  static const char* TexListName(int index);

  // The progress bar's fill width, or a negative width for no fill (nothing
  // queued or nothing left).
  static float FillWidth(int queued, int remaining);

  int32_t CurrentState() const { return state_; }
  int Cursor() const { return cursor_; }
  int GroupIndex() const { return group_; }
  int TexListIndex() const { return texList_; }
  int Queued() const { return queued_; }
  bool TextsOff() const { return textsOff_; }
  bool DesignsOff() const { return designsOff_; }
  bool Loading() const { return loader_ != nullptr; }
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  // The group's entries; an empty list for a group not there.
  const std::vector<Entry>& Entries(int group) const;
  const std::string& GroupName(int group) const;

 private:
  void BuildGroups();
  void FreeGroups();
  void StartTextureLoad();
  void StepTextureLoad();
  void Browse();
  void Reload();
  // The entry under the cursor, or null in an empty group.
  const Entry* CursorEntry() const;

  int32_t state_ = kSettle;
  std::unique_ptr<CToviInitializer> loader_;
  int32_t queued_ = 0;
  int32_t texList_ = 1;
  std::vector<std::vector<Entry>> groups_;
  std::vector<std::string> groupNames_;
  int32_t cursor_ = 0;
  int32_t group_ = 0;
  bool textsOff_ = false;
  bool designsOff_ = false;
};
