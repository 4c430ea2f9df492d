// Qt's own texts in German: the buttons, file dialogs and questions that
// Qt draws itself ("Abbrechen", "Speichern unter", "… existiert bereits").
//
// `InstallQtTranslation` loads Qt's translation catalogue ("qtbase", from
// Debian's qt6-translations-l10n) in German, with the user's region when
// the user's language is German, since every text of the program itself
// is German. It returns nullptr (and Qt stays
// English) when no catalogue is installed; the program runs either way.
#pragma once

class QCoreApplication;
class QTranslator;

// The installed translator (owned by `application`), or nullptr when Qt
// has no German catalogue here.
QTranslator* InstallQtTranslation(QCoreApplication& application);
