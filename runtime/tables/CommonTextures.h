// CommonTextures: the textures every scene shares, from texture list 0 and the built-in table of 13 sheets and packs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "runtime/data/CCscvTable.h"

struct CommonTextures {
  // Loader in the low 16 bits.
  static constexpr uint32_t kImageFile = 0;
  static constexpr uint32_t kPacked = 1;
  static constexpr uint32_t kLoaderMask = 0xFFFF;
  // The last "?" of the path is the language letter.
  static constexpr uint32_t kLocalized = 0x10000;
  // Every sub-texture is built right after loading.
  static constexpr uint32_t kBuildAll = 0x20000;

  struct Row {
    const char* path;
    int slot;
    uint32_t flags;
  };
  static const std::span<const Row> Rows();

  // "e", "j", "f", "g", "i", "s" by the language index 0-5; null otherwise.
  static const char* LanguageLetter(int languageIndex);
  // The path with its last "?" replaced by the language letter (no settings
  // record counts as English); a language without a letter keeps the "?".
  static std::string LocalizedPath(const char* path, std::optional<int> languageIndex);

  // Texture list 0, then every built-in row in order.
  static void Load(const CCscvTable* list0, int controllerType, std::optional<int> languageIndex);
};
