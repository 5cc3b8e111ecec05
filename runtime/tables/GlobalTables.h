// The game's flat lookups over the shared tables of the game state: setting texts by name and the common textures.
#pragma once

// The string-list text of that name, or null.
const char* FindSettingText(const char* name);
// The string-list text of that name, or the name itself.
const char* GetLabelText(const char* name);
const char* GetSettingText(const char* name);
// Texture list 0, then the 13 built-in common sheets and packs.
void LoadCommonTextures();
