// The shared tables as the game state holds them.
#include "runtime/sound/CSoundMgr.h"
#include "runtime/tables/TextureFiles.h"

int LoadTextureFile(const char* path, int slot) { return LoadTextureFileFor(path, slot, 0); }

int GetTextureIdByFile(const char* path) { return GetTextureIdByFileFor(path, 0); }

void LoadModeSEList(const char*) {}
