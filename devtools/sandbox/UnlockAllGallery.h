// UnlockAllGallery: every entry of the gallery list unlocked in the save block.
#pragma once

class SettingList;
struct SaveData;

// For each of the four categories with n entries in the list, bits 0 to n-1 of
// the category's unlock field; bits past the field's size are skipped.
void UnlockAllGallery(SaveData& save, const SettingList* gallery);
// The same on the running game's save block and gallery list.
void UnlockAllGallery();
