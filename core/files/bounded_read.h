// Reading something whole up to a limit, the buffer growing with what
// arrives: shared by the platforms' file readers and the stream reader.
#pragma once

#include "core/files/file_system.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// `read(buffer, room)` gives the count of bytes read, 0 at the end, or -1
// on an error. `sizeHint` (the file's size, or 0) sizes the first buffer, so
// a small file is read into a small buffer and a large one without copies.
TFileRead ReadBounded(const std::function<std::ptrdiff_t(char*, std::size_t)>& read, std::uintmax_t sizeHint,
                      std::size_t limit);
