// Image files into texture slots by path: the pad look of the system UI sheets and the lookup of a slot by file.
#pragma once

#include <string>
#include <string_view>

// The save block's controller type of a game pad.
inline constexpr int kControllerTypePad = 1;

// With a game pad, the system UI sheets "SystemUI_base.bmp" and
// "SystemUI_base02.bmp" are read from their "_ctrlr" twins in the same
// folder; any other path, or another controller type, is kept.
std::string PadTexturePath(std::string_view path, int controllerType);

// The system UI sheet where the common texture list puts it: reloads name its
// folder, or the slot would remember none and a later look switch would look
// for the sheet outside the game folder.
inline constexpr const char* kSystemSheetPath = "res/texture/commonTex/SystemUI_base.bmp";

// CreateTex of the pad-substituted path; -1 without loading for a path that
// leaves the game folder.
int LoadTextureFileFor(const char* path, int slot, int controllerType);
// The texture id of the slot holding the pad-substituted file, or -1.
int GetTextureIdByFileFor(const char* path, int controllerType);

// The same with the controller type of the game's save block.
int LoadTextureFile(const char* path, int slot);
int GetTextureIdByFile(const char* path);
