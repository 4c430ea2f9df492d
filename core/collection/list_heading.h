// The headings that say which list the lines below them belong to.
//
// A heading names the missing pictures (Fehlen, Fehlt, Fehlliste, Suche,
// Brauche, need, missing, wanted, faltan, faltantes, necesito, busco, faltam,
// preciso, ...) or the doubles (Doppelte, Doppel, Biete, Tausche, doubles,
// duplicates, swaps, spares, repetidas, repetidos, cambio, troco, ...), in
// any case, decorated or not (`*Fehlen:*`, `❌ Suche`). Before a colon it
// may hold further words (`Das suche ich noch:`, `Me faltan:`), without one
// only a few small words (`Ich suche`, `Meine Fehlliste`); a count in
// parentheses (`Need (12)`) or right before the colon (`Fehlen 87:`) is the
// list's total, not a picture. A word that is a label of the album is never
// part of a heading. Codes may follow on the heading's line
// (`Suche: 1, 4, 7`).
#pragma once

#include "core/collection/code_tokens.h"
#include "core/collection/layout.h"
#include "core/collection/picture_text.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

struct TListHeading {
    TListKind Kind = TListKind::Missing;
    std::size_t CodesFrom = 0;  // the first token after the heading
};

std::optional<TListHeading> FindListHeading(const TAlbumLayout& layout, const std::vector<TCodeToken>& tokens);

// Whether `word` (folded) is one of the small words that accompany codes or
// headings ("und", "and", "Nr", "de", ...) and is passed over.
bool IsFillerWord(std::string_view word);
