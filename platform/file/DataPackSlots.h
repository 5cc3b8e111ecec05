// The four data-pack slots and the pack index: packs whose entries stand in for loose files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "compat/win32/File.h"
#include "platform/file/DataPack.h"
#include "platform/file/FileLoader.h"

class DataPackSlots {
 public:
  static constexpr int kSlotCount = 4;

  // Maps the path of every pack and index read (the game installs the look's
  // "texture" or "classic" folder choice); the identity until one is set.
  using PathMapper = std::function<std::string(std::string_view path)>;
  void SetPathMapper(PathMapper mapper) { mapper_ = std::move(mapper); }

  // Reads a pack whole into a slot (0-3), replacing what the slot held;
  // entries found in that slot before are invalid from here on. A bad slot or
  // an empty path changes nothing; an unreadable file leaves the slot empty.
  void Load(int slot, std::string_view path);
  // Starts an overlapped read of a pack into a slot. Returns the open file
  // while the read is pending (finish it with CompleteRead); otherwise the
  // slot is parsed from whatever was read at once and no file is returned.
  compat::File LoadAsync(bool& completed, ReadRequest& request, int slot, std::string_view path);
  // Polls a slot's overlapped read without waiting: false while it is
  // pending or for a bad slot; true when there was nothing to wait for or it
  // finished, in which case the file is closed and the slot parsed. A read
  // that failed finishes too, leaving the slot empty.
  bool CompleteRead(compat::File& file, int slot, ReadRequest& request);

  // The pack index: read the same way, not searched by Find.
  compat::File StartIndexRead(ReadRequest& request, std::string_view path, bool& completed);
  bool CompleteIndexRead(ReadRequest& request, compat::File& file);
  void FreeIndex() { index_.Release(); }

  // Frees slots 0-3.
  void ReleaseAll();

  // The entry standing in for a file: the file name of path (after its last
  // '\' or '/'), with the text after its last '.' replaced by type when one
  // is given, compared exactly with "name.type" of each entry, slots 0 to 3
  // in order and entries in list order. A name without a dot never matches.
  const BlobEntry* Find(std::string_view path, const char* type = nullptr) const;

  // A slot's pack; an empty pack for a number outside 0-3.
  const DataPack& Slot(int slot) const;
  const DataPack& Index() const { return index_; }

 private:
  static bool IsSlot(int slot);
  compat::File Start(DataPack& pack, std::string_view path, bool& completed, ReadRequest& request);
  bool Complete(DataPack& pack, compat::File& file, ReadRequest& request);
  static void Finish(DataPack& pack, ReadRequest& request);
  std::string Map(std::string_view path) const;

  DataPack slots_[kSlotCount];
  DataPack index_;
  PathMapper mapper_;
};

// The process's one set of pack slots.
DataPackSlots& DataPacks();

// The game's flat interface over DataPacks().
void LoadDataPack(int slot, std::string_view path);
compat::File LoadDataPackAsync(bool& completed, ReadRequest& request, int slot, std::string_view path);
bool CompleteDataPackRead(compat::File& file, int slot, ReadRequest& request);
compat::File StartPackIndexRead(ReadRequest& request, std::string_view path, bool& completed);
bool CompletePackIndexRead(ReadRequest& request, compat::File& file);
void FreePackIndex();
void ReleaseDataPacks();
const BlobEntry* FindPackEntry(std::string_view path, const char* type = nullptr);
