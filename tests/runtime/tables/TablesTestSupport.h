// Shared pieces of the table and load-queue tests: a recording stand-in for the texture manager and a scratch game folder with a global dictionary.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/tables/TextureService.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"

namespace tablestest {

// The calls a RecordingTextures saw, one line each, in order.
using Calls = std::vector<std::string>;

// Records every call as one line ("CreateTex 5 res/a.png"); images and packs
// listed as loaded answer 0, everything else 1 (or the answer set for it).
class RecordingTextures : public TextureService {
 public:
  RecordingTextures() { SetTextureService(this); }
  ~RecordingTextures() override { SetTextureService(nullptr); }

  int CreateTex(int slot, const char* path) override {
    calls.push_back("CreateTex " + std::to_string(slot) + " " + path);
    return Answer(path);
  }
  int LoadSlot(const char* path, int slot) override {
    calls.push_back("LoadSlot " + std::to_string(slot) + " " + path);
    return Answer(path);
  }
  int LoadSlotAsync(const char* path, int slot) override {
    calls.push_back("LoadSlotAsync " + std::to_string(slot) + " " + path);
    const auto answer = asyncAnswers.find(path);
    if (answer == asyncAnswers.end()) return Answer(path);
    if (answer->second == kReadStarted) pendingPolls = pollsPerRead;
    return answer->second;
  }
  bool PollSlotLoad(int slot, bool wait) override {
    calls.push_back("PollSlotLoad " + std::to_string(slot) + (wait ? " wait" : ""));
    if (wait) pendingPolls = 0;
    if (pendingPolls <= 0) return false;
    --pendingPolls;
    return true;
  }
  void ReleaseSlot(int slot, bool resetNames) override {
    calls.push_back("ReleaseSlot " + std::to_string(slot) + (resetNames ? " names" : ""));
  }
  void BuildAllCats(int slot) override { calls.push_back("BuildAllCats " + std::to_string(slot)); }
  int FindSlotByName(const char* file) override {
    calls.push_back(std::string("FindSlotByName ") + file);
    const auto found = slotsByName.find(file);
    return found == slotsByName.end() ? -1 : found->second;
  }

  int Answer(const char* path) const {
    if (loaded.count(path) != 0) return kAlreadyLoaded;
    const auto answer = answers.find(path);
    return answer == answers.end() ? kLoaded : answer->second;
  }

  Calls calls;
  std::set<std::string> loaded;
  std::map<std::string, int> answers;
  std::map<std::string, int> asyncAnswers;
  std::map<std::string, int> slotsByName;
  int pollsPerRead = 2;
  int pendingPolls = 0;
};

// Fixed-size record helpers.
template <class Row>
std::vector<uint8_t> TableOf(const std::vector<Row>& rows) {
  hgtools::TableWriter table(sizeof(Row));
  for (const Row& row : rows) table.AddRecord(row);
  return table.Bytes();
}

template <size_t N>
void Text(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

inline TEX_LIST TexRow(int32_t slotAndFlags, const std::string& folder, const std::string& file) {
  TEX_LIST row{};
  row.slotAndFlags = slotAndFlags;
  Text(row.folder, folder);
  Text(row.file, file);
  return row;
}

// A scratch game folder whose global dictionary holds the tables given by file name.
class DataFolderTest : public ::testing::Test {
 protected:
  ~DataFolderTest() override { FreeCscvDictionary(); }

  void AddTable(const std::string& fileName, std::vector<uint8_t> payload) {
    tables_.emplace_back(fileName.substr(0, fileName.rfind('.')), std::move(payload));
  }
  // Writes the dictionary and reads it as the global one.
  void LoadTables() {
    hgtools::ContainerWriter dictionary;
    for (const auto& [name, payload] : tables_) dictionary.Add(name, "", payload);
    folder_.Write("res/cscv/cscv_eng.dct", dictionary.Bytes());
    LoadCscvDictionary();
  }

  hgtools::ScratchGameFolder folder_;
  hgtools::LogCapture log_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tables_;
};

}  // namespace tablestest
