// The texture-list rows the front end rewrites before loading: the title's sky and the hero's model names.
#include "frontend/TexListPatches.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/tables/TexList.h"

namespace {

// A text field as far as it goes inside its bytes; a field without an end
// stops at its size.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

// A file name without its extension (cut at the last '.').
std::string_view Stem(std::string_view file) { return file.substr(0, file.rfind('.')); }

// The last directory of a folder path, with either slash.
std::string_view LastDirectory(std::string_view folder) {
  const size_t cut = folder.find_last_of("/\\");
  return cut == std::string_view::npos ? folder : folder.substr(cut + 1);
}

// The row's file name becomes "<name>.bin"; a name that does not fit in the
// field leaves the row as it was.
bool SetPackedFileName(TEX_LIST& row, std::string_view name) {
  char packed[sizeof row.file];
  const int length = std::snprintf(packed, sizeof packed, "%.*s.bin", static_cast<int>(name.size()), name.data());
  if (length < 0 || static_cast<size_t>(length) >= sizeof packed) return false;
  std::memcpy(row.file, packed, static_cast<size_t>(length) + 1);
  return true;
}

TEX_LIST* RowAt(CCscvTable* texList, uint32_t i) { return reinterpret_cast<TEX_LIST*>(texList->GetData(i)); }

constexpr int32_t kSkyWord = 0x1004E;  // packed, slot 78
constexpr int32_t kSkippedWord = -1;

// Parts of the second model set, which the packs do not carry.
constexpr std::array<std::string_view, 4> kSecondModelParts = {"head02", "body02", "rhand02", "foot02"};

struct PackedModel {
  std::string_view folder;
  std::string_view file;    // without extension
  std::string_view packed;  // the name inside the packs
};

// Looked up in order; the first match wins.
constexpr PackedModel kPackedModels[] = {
    {"monsters", "sougen", "sougen"},        {"monsters", "sabaku", "sabaku"},
    {"monsters", "kouya", "kouya"},          {"monsters", "dokunuma", "dokunuma"},
    {"monsters", "setugen", "setugen"},      {"monsters", "mori", "mori"},
    {"monsters", "hamabe", "hamabe"},        {"monsters", "umi", "umi"},
    {"monsters", "fune", "fune"},            {"monsters", "sora", "sora"},
    {"monsters", "kazan", "kazan"},          {"monsters", "hakaba", "hakaba"},
    {"monsters", "dokutu", "dokutu"},        {"monsters", "maojo", "maojo"},
    {"monsters", "mao_00", "mao_00"},        {"monsters", "mao_01", "mao_01"},
    {"monsters", "mao_02", "mao_02"},        {"monsters", "mao_03", "mao_03"},
    {"beltbg", "sky", "sky"},                {"townobj", "machi", "machi"},
    {"townobj", "machi_hit", "machi_hit"},   {"townobj", "machi01", "machi01"},
    {"townobj", "machi01_hit", "machi01_hit"}, {"townobj", "party00", "party00"},
    {"townobj", "party00_hit", "party00_hit"}, {"townobj", "party01", "party01"},
    {"townobj", "party01_hit", "party01_hit"}, {"townobj", "caravan", "caravan"},
    {"character", "head01", "head"},         {"character", "body01", "body"},
    {"character", "rhand01", "rhand"},       {"character", "lhand", "lhand"},
    {"character", "foot01", "foot"},         {"character", "ride01", "ride"},
    {"character", "party", "party"},
};
static_assert(std::size(kPackedModels) == 35);

const PackedModel* FindPackedModel(std::string_view folder, std::string_view file) {
  for (const PackedModel& model : kPackedModels) {
    if (model.folder == folder && model.file == file) return &model;
  }
  return nullptr;
}

bool IsSecondModelPart(std::string_view file) {
  for (std::string_view part : kSecondModelParts) {
    if (file.find(part) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

void PatchSkyEntry(CCscvTable* texList) {
  for (uint32_t i = 0; i < TexList::Count(texList); ++i) {
    TEX_LIST& row = *RowAt(texList, i);
    if (Stem(FieldText(row.file)) != "Sky") continue;
    if (SetPackedFileName(row, "Sky")) row.slotAndFlags = kSkyWord;
  }
}

void PatchModelNames(CCscvTable* texList) {
  for (uint32_t i = 0; i < TexList::Count(texList); ++i) {
    TEX_LIST& row = *RowAt(texList, i);
    const std::string_view file = FieldText(row.file);
    if (IsSecondModelPart(file)) {
      row.slotAndFlags = kSkippedWord;
      continue;
    }
    const PackedModel* model = FindPackedModel(LastDirectory(FieldText(row.folder)), Stem(file));
    if (model == nullptr) continue;
    if (SetPackedFileName(row, model->packed)) {
      row.slotAndFlags = static_cast<int32_t>(static_cast<uint32_t>(row.slotAndFlags) | TEX_LIST::kPackedBit);
    }
  }
}
