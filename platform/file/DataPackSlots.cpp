// Pack slots: whole and overlapped pack reads, and lookup of an entry by file name.
#include "platform/file/DataPackSlots.h"

#include "compat/Log.h"

// Fills four pack slots and an index from files, by blocking or overlapped reads, and finds slot
// entries by file name. An overlapped read begins in Start, is polled through Complete and ends in
// Finish, which moves the bytes from incoming into the pack and parses them. The pack's reader
// field holds the address of its latest request, so the caller must keep that request in place
// until the read ends. The free functions forward to one shared object.
bool DataPackSlots::IsSlot(int slot) {
  if (slot >= 0 && slot < kSlotCount) {
    return true;
  }
  compat::LogLine("data pack: no slot %d", slot);
  return false;
}

std::string DataPackSlots::Map(std::string_view path) const { return mapper_ ? mapper_(path) : std::string(path); }

void DataPackSlots::Load(int slot, std::string_view path) {
  if (!IsSlot(slot) || path.empty()) {
    return;
  }
  DataPack& pack = slots_[slot];
  pack.Release();
  if (LoadFile(Map(path), pack.buffer, pack.size) != kLoadFailed) {
    pack.Parse();
  }
}

compat::File DataPackSlots::Start(DataPack& pack, std::string_view path, bool& completed, ReadRequest& request) {
  pack.Release();
  pack.reader = &request;
  compat::File file = LoadFileAsync(path, completed, pack.incoming, request);
  // No file means nothing is left to poll: the read finished at once or failed, and Finish tells
  // which from the request's status.
  if (!file) {
    Finish(pack, request);
  }
  return file;
}

void DataPackSlots::Finish(DataPack& pack, ReadRequest& request) {
  pack.reader = nullptr;
  std::vector<uint8_t> bytes = std::move(pack.incoming);
  pack.incoming = {};
  switch (request.Status()) {
    case compat::ReadStatus::Complete:
      pack.Release();
      // Moving the vector keeps its storage, and Parse runs only afterwards, so the entries point
      // into the pack's own buffer.
      pack.buffer = std::move(bytes);
      // The buffer is padded to whole read units, so the true count comes from the request: a
      // 5,000-byte file sits in 6,144 bytes, and the padding must not be parsed as entries.
      pack.size = request.Transferred();
      pack.Parse();
      break;
    case compat::ReadStatus::Failed:
      pack.Release();  // nothing usable was read; the failure is already logged
      break;
    default:
      break;  // the read was dropped: the pack keeps what it holds
  }
}

bool DataPackSlots::Complete(DataPack& pack, compat::File& file, ReadRequest& request) {
  if (!file) {
    return true;
  }
  // The pack belongs to a newer request, so only this request and its file are cleaned up; the
  // pack is left for the newer read to fill.
  if (pack.reader != &request) {
    request.Reset();  // a later read into this pack took its place
    file.Close();
    return true;
  }
  // A failed read ends here too, rather than being polled as pending forever
  // by a loading screen that would never finish.
  if (request.Poll() == compat::ReadStatus::Pending) {
    return false;
  }
  file.Close();
  Finish(pack, request);
  return true;
}

compat::File DataPackSlots::LoadAsync(bool& completed, ReadRequest& request, int slot, std::string_view path) {
  if (!IsSlot(slot) || path.empty()) {
    // Returns before Start, so completed and request keep the values the caller gave them.
    return {};
  }
  return Start(slots_[slot], Map(path), completed, request);
}

bool DataPackSlots::CompleteRead(compat::File& file, int slot, ReadRequest& request) {
  if (!IsSlot(slot)) {
    return false;
  }
  return Complete(slots_[slot], file, request);
}

compat::File DataPackSlots::StartIndexRead(ReadRequest& request, std::string_view path, bool& completed) {
  if (path.empty()) {
    return {};
  }
  return Start(index_, Map(path), completed, request);
}

bool DataPackSlots::CompleteIndexRead(ReadRequest& request, compat::File& file) {
  return Complete(index_, file, request);
}

const DataPack& DataPackSlots::Slot(int slot) const {
  // One shared empty pack, so the returned reference stays valid for a bad number as well.
  static const DataPack none;
  return (slot >= 0 && slot < kSlotCount) ? slots_[slot] : none;
}

void DataPackSlots::ReleaseAll() {
  for (DataPack& pack : slots_) {
    // Release leaves incoming and reader alone, so a read still in flight can fill its slot again
    // when CompleteRead is next called. The index is not touched.
    pack.Release();
  }
}

const BlobEntry* DataPackSlots::Find(std::string_view path, const char* type) const {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which takes the whole
  // path.
  std::string name(path.substr(path.find_last_of("\\/") + 1));
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    return nullptr;  // every entry's key carries a dot
  }
  if (type != nullptr) {
    // Only the text after the last dot changes: "hero.v2.tga" with type "png" becomes
    // "hero.v2.png".
    name.replace(dot + 1, std::string::npos, type);
  }
  std::string key;
  for (const DataPack& pack : slots_) {
    for (const BlobEntry& entry : pack.entries.Entries()) {
      key.assign(entry.name).append(".").append(entry.TypeText());
      if (key == name) {
        // Points into the slot's entry list, so it is valid only until that slot is loaded again
        // or released.
        return &entry;
      }
    }
  }
  return nullptr;
}

DataPackSlots& DataPacks() {
  static DataPackSlots packs;
  return packs;
}

void LoadDataPack(int slot, std::string_view path) { DataPacks().Load(slot, path); }

compat::File LoadDataPackAsync(bool& completed, ReadRequest& request, int slot, std::string_view path) {
  return DataPacks().LoadAsync(completed, request, slot, path);
}

bool CompleteDataPackRead(compat::File& file, int slot, ReadRequest& request) {
  return DataPacks().CompleteRead(file, slot, request);
}

compat::File StartPackIndexRead(ReadRequest& request, std::string_view path, bool& completed) {
  return DataPacks().StartIndexRead(request, path, completed);
}

bool CompletePackIndexRead(ReadRequest& request, compat::File& file) {
  return DataPacks().CompleteIndexRead(request, file);
}

void FreePackIndex() { DataPacks().FreeIndex(); }

void ReleaseDataPacks() { DataPacks().ReleaseAll(); }

const BlobEntry* FindPackEntry(std::string_view path, const char* type) { return DataPacks().Find(path, type); }
