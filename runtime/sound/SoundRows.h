// The rows of the sound lists: sound-effect rows ("tagCscvSEList") and music rows ("tagCscvBGMList").
#pragma once

#include <cstddef>
#include <cstdint>

struct tagCscvSEList {
  int32_t number;
  char name[32];
  char folder[64];
  char file[128];
  // The row's buffer in the original layout; the sound manager keeps the
  // buffers beside the table, and the word is cleared at load.
  uint32_t bufferSlot;
};
static_assert(sizeof(tagCscvSEList) == 232);
static_assert(offsetof(tagCscvSEList, file) == 100);

struct tagCscvBGMList {
  int32_t number;
  char name[32];
  char folder[64];
  char file[128];        // ends in ".wav"; played as the ".rvw" beside it
  char title[64];        // the track's title, shown by the music player
  char text[196];        // a second line about the track
  uint32_t runtimeWord;  // cleared at load
};
static_assert(sizeof(tagCscvBGMList) == 492);
static_assert(offsetof(tagCscvBGMList, title) == 228);
static_assert(offsetof(tagCscvBGMList, text) == 292);
static_assert(offsetof(tagCscvBGMList, runtimeWord) == 488);
