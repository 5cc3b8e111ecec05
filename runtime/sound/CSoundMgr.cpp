// The sound manager: effect lists with their buffers, effects by number and name, and the music by name.
#include "runtime/sound/CSoundMgr.h"

#include <cstring>

#include "platform/sound/CDirectShowMp3.h"
#include "platform/sound/CDirectSound.h"
#include "platform/sound/RvwParser.h"
#include "runtime/Global.h"
#include "runtime/tables/DataPath.h"
#include "runtime/tables/TableRecords.h"

namespace {

// Plays effects from two lists, common and mode, and music from a third table. Loading an effect
// list follows a fixed order: drop the old buffers and table, read the new table, end the rows'
// texts inside their fields, then open buffers from those texts. A buffer sits at the index of its
// row, so a row found by number or name leads straight to its sound. Music has no buffers here: a
// row yields a path, and the platform's current streamer plays it.
constexpr uint32_t kSERowSize = sizeof(tagCscvSEList);
constexpr uint32_t kMusicRowSize = sizeof(tagCscvBGMList);
constexpr int kStoppedNumber = 20;

template <class Row>
Row* RowOf(CCscvTable* table, uint32_t rowSize, int i) {
  // The size check is what makes the cast below valid. A negative i is turned away before the
  // conversion to unsigned, where -1 would become 4294967295.
  if (table == nullptr || i < 0 || table->GetRecordSize() != rowSize) return nullptr;
  return reinterpret_cast<Row*>(table->GetData(static_cast<uint32_t>(i)));
}

// Every text of a row ends inside its field before anything reads it.
void Terminate(tagCscvSEList& row) {
  TerminateField(row.name);
  TerminateField(row.folder);
  TerminateField(row.file);
}

}  // namespace

int CSoundMgr::SEList::Count() const {
  return table != nullptr && table->GetRecordSize() == kSERowSize ? static_cast<int>(table->GetNum()) : 0;
}

tagCscvSEList* CSoundMgr::SEList::Row(int i) const { return RowOf<tagCscvSEList>(table.get(), kSERowSize, i); }

CSoundBuffer* CSoundMgr::SEList::Buffer(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= buffers.size()) return nullptr;
  return buffers[static_cast<size_t>(i)].get();
}

CSoundMgr::CSoundMgr() = default;

CSoundMgr::~CSoundMgr() {
  // The music stops before its list is freed. Rows handed out by FindBGM and PlayBGM point into
  // that list and end with it.
  StopBGM();
  if (music_) music_->Release();
  music_.reset();
  ReleaseSEList(common_);
  ReleaseSEList(mode_);
}

void CSoundMgr::LoadList(SEList& list, const char* file) {
  // The old list goes before the new file is read, so a refused file leaves the list without
  // buffers rather than with its former sounds.
  ReleaseSEList(list);
  list.table = std::make_unique<CCscvTable>();
  if (!list.table->LoadChecked(file, kSERowSize, "tagCscvSEList")) return;
  for (int i = 0; i < list.Count(); ++i) {
    tagCscvSEList* row = list.Row(i);
    Terminate(*row);
    row->bufferSlot = 0;
  }
  CreateSEBuffers(list);
}

void CSoundMgr::LoadCommonSE() { LoadList(common_, kCommonFile); }

void CSoundMgr::LoadSEList(const char* file) { LoadList(mode_, file); }

void CSoundMgr::CreateSEBuffers(SEList& list) {
  list.buffers.clear();
  // Sized to the whole table so that indexes match: with 3 rows, entry 0 stays null and entries 1
  // and 2 belong to rows 1 and 2.
  list.buffers.resize(static_cast<size_t>(list.Count()));
  for (int i = 1; i < list.Count(); ++i) {
    const tagCscvSEList* row = list.Row(i);
    const std::string path = JoinDataPath(row->folder, '\\', row->file);
    // A refused path leaves a null entry in place instead of shifting the later buffers; playing
    // that row gives 0.
    if (!AcceptDataPath(path, "sound-effect list")) continue;
    list.buffers[static_cast<size_t>(i)].reset(CreateSoundEffect(path));
  }
}

void CSoundMgr::ReleaseSEList(SEList& list) {
  list.buffers.clear();
  if (list.table) list.table->Release();
  list.table.reset();
}

void CSoundMgr::LoadBGMList() {
  if (music_) music_->Release();
  music_ = std::make_unique<CCscvTable>();
  if (!music_->LoadChecked(kMusicFile, kMusicRowSize, "tagCscvBGMList")) return;
  for (uint32_t i = 0; i < music_->GetNum(); ++i) {
    if (tagCscvBGMList* row = RowOf<tagCscvBGMList>(music_.get(), kMusicRowSize, static_cast<int>(i))) {
      PrepareMusicRow(*row);
    }
  }
}

void CSoundMgr::PrepareMusicRow(tagCscvBGMList& row) {
  TerminateField(row.name);
  TerminateField(row.folder);
  TerminateField(row.file);
  TerminateField(row.title);
  TerminateField(row.text);
  row.runtimeWord = 0;
}

int CSoundMgr::Play(const SEList& list, int row) {
  CSoundBuffer* buffer = list.Buffer(row);
  return buffer != nullptr ? static_cast<int>(buffer->Play()) : 0;
}

int CSoundMgr::PlaySE(int number) {
  // Number 19 looks in the common list, 20 in the mode list; neither falls back to the other.
  const SEList& list = number < kCommonNumbers ? common_ : mode_;
  if (list.table == nullptr) return 0;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Row(i)->number == number) return Play(list, i);
  }
  return list.Count();
}

int CSoundMgr::PlaySEByName(const char* name) {
  for (const SEList* list : {&common_, &mode_}) {
    const int i = FindIndex(name, *list);
    // The first list that holds the name decides: a common row without a buffer gives 0, and the
    // mode list is not tried.
    if (i >= 0) return Play(*list, i);
  }
  return 0;
}

int CSoundMgr::FindIndex(const char* name, const SEList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    if (FieldEquals(list.Row(i)->name, name)) return i;
  }
  return -1;
}

// A name that is not found gives index -1, which Row turns into null.
tagCscvSEList* CSoundMgr::FindSE(const char* name, const SEList& list) { return list.Row(FindIndex(name, list)); }

const tagCscvBGMList* CSoundMgr::FindBGM(const char* name) const {
  if (music_ == nullptr) return nullptr;
  for (uint32_t i = 0; i < music_->GetNum(); ++i) {
    const tagCscvBGMList* row = RowOf<tagCscvBGMList>(music_.get(), kMusicRowSize, static_cast<int>(i));
    // With a wrong record size RowOf refuses all rows alike, so the search ends at the first.
    if (row == nullptr) return nullptr;
    if (FieldEquals(row->name, name)) return row;
  }
  return nullptr;
}

void CSoundMgr::StopSE20() {
  for (int i = 0; i < mode_.Count(); ++i) {
    // Finds the same row that PlaySE(20) plays, since 20 already belongs to the mode list.
    if (mode_.Row(i)->number != kStoppedNumber) continue;
    if (CSoundBuffer* buffer = mode_.Buffer(i)) buffer->Stop();
    return;
  }
}

void CSoundMgr::SetSEVolume(int level) {
  for (const SEList* list : {&common_, &mode_}) {
    for (const auto& buffer : list->buffers) {
      // The level is not stored here, so buffers opened by a later load are not reached by this
      // call.
      if (buffer) buffer->SetVolume(level);
    }
  }
}

std::string CSoundMgr::MusicPath(const tagCscvBGMList& row) {
  // Folder "bgm" and file "a.wav" give "bgm/a.rvw".
  return ReplaceExtension(JoinDataPath(row.folder, '/', row.file), "rvw");
}

const tagCscvBGMList* CSoundMgr::PlayBGM(const char* name) {
  const tagCscvBGMList* row = FindBGM(name);
  if (row == nullptr) return nullptr;
  const std::string path = MusicPath(*row);
  // Both refusals come before the streamer is replaced, which is why the current music plays on
  // after them.
  if (!AcceptDataPath(path, "music list")) return nullptr;
  CreateBGMStreamer(path);
  // The row is returned even when no streamer came of it, so a non-null answer does not prove that
  // music is playing.
  if (CDirectShowMp3* streamer = CurrentBGMStreamer()) streamer->Play();
  return row;
}

// The leading :: picks the platform function; without it the method would call itself.
void CSoundMgr::SetBGMVolume(int level) { ::SetBGMVolume(level); }

void CSoundMgr::StopBGM() { StopBGMStreamer(); }

void LoadModeSEList(const char* path) {
  Global* global = Global::Existing();
  if (global != nullptr && global->soundMgr != nullptr) global->soundMgr->LoadSEList(path);
}
