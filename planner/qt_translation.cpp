#include "planner/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallQtTranslation(QCoreApplication& application)
{
    // A German user keeps the regional variant (de_AT, de_CH); everyone
    // else gets German, the language of the program's own texts.
    const QLocale system = QLocale::system();
    const QLocale locale = system.language() == QLocale::German ? system : QLocale(QLocale::German);
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
