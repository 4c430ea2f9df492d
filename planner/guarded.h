// Guarded: runs a handler of the user interface so that no error leaves it.
//
// Errors must not cross Qt's event loop. Whatever the handler throws goes
// to `onError` as a text (an unknown error as "Unbekannter Fehler"); should
// reporting it throw in turn, that is swallowed, so the call never throws.
#pragma once

#include <QString>

#include <exception>

template <typename Handler, typename OnError>
void Guarded(Handler&& handler, OnError&& onError) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        try {
            onError(QString::fromUtf8(error.what()));
        } catch (...) {
        }
    } catch (...) {
        try {
            onError(QStringLiteral("Unbekannter Fehler"));
        } catch (...) {
        }
    }
}
