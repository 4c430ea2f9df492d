/*
 * Turns SQLite result codes and file system errors into exceptions whose German messages name the
 * file. The exception's type lets a caller react without reading the text: a lock, a broken
 * constraint and exhausted memory have types of their own, and other failures are an EStoreError.
 * Neither throwing function returns.
 */
#include "core/store/store_failure.h"

#include <sqlite3.h>

#include <cerrno>
#include <string>

std::string QuotedPath(const std::string& path)
{
    return "„" + path + "“";
}

void ThrowSqliteFailure(const std::string& path, int rc, const std::string& detail)
{
    const std::string file = QuotedPath(path);
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ, 266, gives 10,
    // SQLITE_IOERR. Plain and extended codes thus reach the same case.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw EStoreBusy("Die Datenbank " + file +
                         " ist belegt: ein anderes Programm schreibt gerade; bitte gleich noch einmal versuchen");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        throw EStoreError("Die Datei " + file + " ist beschädigt oder keine Datenbank; sie bleibt unverändert");
    case SQLITE_FULL:
        throw EStoreError("Der Datenträger der Datenbank " + file +
                          " ist voll; der letzte Schritt wurde nicht gespeichert");
    case SQLITE_READONLY:
        throw EStoreError("Die Datenbank " + file + " ist schreibgeschützt: lesen geht, ändern nicht");
    case SQLITE_CANTOPEN:
        throw EStoreError("Die Datenbank " + file + " kann nicht geöffnet werden");
    case SQLITE_IOERR:
        throw EStoreError("Die Datei " + file + " kann nicht gelesen oder geschrieben werden (Ein-/Ausgabefehler)");
    case SQLITE_NOMEM:
        throw EOutOfMemory();
    // Both duplicate codes, 2067 and 1555, share the low byte 19, so the full code is compared. A
    // plain SQLITE_CONSTRAINT gets the general message below.
    case SQLITE_CONSTRAINT:
        // SQLite's own words ("CHECK constraint failed: …") are English and
        // name columns; the user needs to know what it means for them.
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw EStoreRefused("Die Datenbank " + file + " enthält diesen Eintrag schon; nichts gespeichert");
        throw EStoreRefused("Ein Wert passt nicht zu den Regeln der Datenbank " + file
                            + " (etwa eine Tüte ohne Bilder oder ein negativer Betrag); nichts gespeichert");
    default:
        // The detail does not reach the message; the cast only quiets the warning about an unused
        // parameter. The number shown is the full code, not the low byte.
        static_cast<void>(detail);
        throw EStoreError("Fehler in der Datenbank " + file + " (SQLite-Fehler " + std::to_string(rc) + ")");
    }
}

namespace {

// std::errc has no name for a used-up disk quota, so the errno value is compared. Where the
// platform lacks EDQUOT, the answer is false.
bool QuotaExceeded(std::error_code error)
{
#ifdef EDQUOT
    return error.category() == std::generic_category() && error.value() == EDQUOT;
#else
    static_cast<void>(error);
    return false;
#endif
}

}  // namespace

void ThrowFileFailure(const std::string& path, const std::string& action, std::error_code error)
{
    std::string reason;
    // Comparing with std::errc goes through the error's category, so system-specific codes match
    // their portable meaning. An error without a case here keeps the system's own wording, which
    // need not be German.
    if (error == std::errc::no_such_file_or_directory)
        reason = "der Ordner fehlt";
    else if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
             error == std::errc::read_only_file_system)
        reason = "keine Schreibrechte";
    else if (error == std::errc::no_space_on_device || QuotaExceeded(error))
        reason = "der Datenträger ist voll";
    else if (error == std::errc::not_a_directory)
        reason = "ein Teil des Pfads ist kein Ordner";
    else
        reason = error.message();
    // The action must be a German phrase that continues the sentence after the quoted path and
    // fits before the colon.
    throw EStoreError("Die Datei " + QuotedPath(path) + " " + action + ": " + reason);
}
