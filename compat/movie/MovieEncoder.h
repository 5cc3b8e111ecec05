// Writes small movies with FFmpeg's own encoder, for tests and the sample data: each frame a flat grey that brightens frame by frame.
#pragma once

#include <filesystem>

namespace compat::movie {

// Frame i is grey level 40 + 12 x i (capped at 235). The container follows
// the extension (".avi", ".mpg", ".mp4"...); missing folders are made. False when FFmpeg cannot write it.
bool WriteTestMovie(const std::filesystem::path& path, int width, int height, int frames, int framesPerSecond);

// The grey level of frame i in such a movie.
inline int TestMovieGrey(int frame) { return 40 + 12 * frame > 235 ? 235 : 40 + 12 * frame; }

}  // namespace compat::movie
