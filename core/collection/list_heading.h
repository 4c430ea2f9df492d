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
// part of a heading, nor a section's name or flag after the keyword. Codes may follow on the heading's line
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
    std::size_t Begin = 0;      // byte offsets of its words in the line, colon left out
    std::size_t End = 0;
};

std::optional<TListHeading> FindListHeading(const TAlbumLayout& layout, const TCodeTokens& tokens);
// A heading that starts at `tokens[at]`, further on in a line
// ("Suche 1 5 7; Biete 2, 3").
std::optional<TListHeading> FindListHeading(const TAlbumLayout& layout, const TCodeTokens& tokens,
                                            std::size_t at);
// Whether `word` (folded) is a word that makes a heading.
bool IsHeadingWord(std::string_view word);

// Whether `word` (folded) is one of the small words that accompany codes or
// headings ("und", "and", "Nr", "de", ...) and is passed over.
bool IsFillerWord(std::string_view word);
