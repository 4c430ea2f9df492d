// The pictures typed for one step (a packet opened, pictures added or given
// away), read once for every front end: the companion's arguments and the
// window's packet line give the same pictures and, when nothing may be
// recorded, the same message.
#pragma once

#include "core/collection/layout.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A step's text that cannot be recorded; the message says why and that
// nothing was recorded.
class EStepPicturesError : public Exception {
public:
    using Exception::Exception;
};

// Every picture as often as it was typed (a count multiplies it), in the
// order typed. Throws EStepPicturesError for a text with a code outside the
// album or a piece it cannot read (naming the first few) and for a text
// without any code.
std::vector<std::int32_t> StepPictures(const TAlbumLayout& layout, std::string_view text);
