// The game's two file readers: a blocking whole-file read and an overlapped one polled once a frame.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "compat/win32/File.h"
#include "compat/win32/FileRead.h"

// What the caller of an overlapped read keeps until it completes.
using ReadRequest = compat::OverlappedRead;

inline constexpr int64_t kLoadFailed = -1;

// Reads a whole file: when it opens and holds 1 byte to under 4 GB, buffer
// becomes exactly its bytes and size their count, and the count is returned.
// Otherwise (missing, empty, too large, unreadable) kLoadFailed with buffer
// and size untouched, and one log line.
int64_t LoadFile(std::string_view path, std::vector<uint8_t>& buffer, uint32_t& size);

// Starts an overlapped read of a whole file into buffer, sized up to whole
// 2,048-byte read units (a 5,000-byte file gets 6,144 bytes). Returns the open
// file while the read is pending; completion is then polled on request and
// request.Transferred() is the file's true size. A read that finished at once
// sets completed and returns no file; a file that cannot be opened or read,
// or is empty or too large, returns no file with completed false.
compat::File LoadFileAsync(std::string_view path, bool& completed, std::vector<uint8_t>& buffer,
                           ReadRequest& request);
