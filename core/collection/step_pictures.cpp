#include "core/collection/step_pictures.h"

#include "core/collection/picture_text.h"
#include "core/text/excerpt.h"

#include <string>

std::vector<std::int32_t> StepPictures(const TAlbumLayout& layout, std::string_view text)
{
    TTypedPictures typed = ReadTypedPictures(layout, text);
    if (!typed.NotRead.empty()) {
        // The first few are enough to find the mistake; a pasted page of
        // them would not fit a line.
        constexpr std::size_t Named = 5;
        std::string names;
        for (std::size_t i = 0; i < typed.NotRead.size() && i < Named; ++i)
            names += (names.empty() ? "" : ", ") + Excerpt(typed.NotRead[i].Text);
        if (typed.NotRead.size() > Named)
            names += " und " + std::to_string(typed.NotRead.size() - Named) + " weitere";
        throw EStepPicturesError("Nicht im Album oder nicht lesbar: " + names + "; nichts eingetragen");
    }
    if (typed.Pictures.empty())
        throw EStepPicturesError("Keine Bildnummern angegeben; nichts eingetragen");
    return std::move(typed.Pictures);
}
