// The pieces a reader could not use, as "line:text" for comparing with a
// table of expected pieces.
#pragma once

#include "core/collection/picture_text.h"

#include <string>
#include <vector>

inline std::vector<std::string> NotReadTexts(const std::vector<TNotRead>& notRead)
{
    std::vector<std::string> texts;
    for (const TNotRead& piece : notRead)
        texts.push_back(std::to_string(piece.Line) + ":" + piece.Text);
    return texts;
}
