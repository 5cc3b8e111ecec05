// Files that survive a crash mid-write: written to a temporary file of this process and write, flushed, then renamed over the old one; read without blocking on anything but a regular file.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace compat {

// ".name.<process>-<n>.tmp" beside `path`: no two writes, in this process or
// another, share one.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& path);

// Replaces `path` with `bytes`: a temporary file beside it is written and
// flushed to the disk, `beforeRename` runs (the old file is still in place),
// then the temporary file is renamed over `path` and the folder flushed. A
// crash at any point leaves the old file or the new one. With `torn` the write
// stops halfway through the temporary file and leaves it, as a crash would.
// False with one log line on failure; the old file is then untouched.
bool ReplaceFile(const std::filesystem::path& path, std::span<const unsigned char> bytes,
                 const std::function<void()>& beforeRename = {}, bool torn = false);

// Opens a file for reading without waiting (a FIFO with no writer would block
// a plain open) and refuses anything but a regular file. The descriptor, or -1
// with `problem` set (empty when the file does not exist).
int OpenRegularFile(const std::filesystem::path& path, std::string& problem);

// Makes renames in `folder` survive a power cut.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace compat
