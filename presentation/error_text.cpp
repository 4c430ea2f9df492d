/*
 * Produces the texts an error dialog shows: the message taken from a caught exception, that
 * message completed with the two choices, and the refusal of a computation nested too deeply.
 */
#include "presentation/error_text.h"

#include "core/errors.h"

#include <new>
#include <utility>

std::string ErrorDialogText(const std::string& message)
{
    return WithFinalPeriod(message) + "\r\n\r\nPress OK to ignore and risk data corruption."
           + "\r\nPress Abort to kill the program.";
}

std::string ErrorMessageOf(std::exception_ptr error)
{
    try {
        // Rethrowing lets the handlers sort the error by type, first match wins, so bad_alloc must
        // stand before its base std::exception. The pointer must not be null.
        std::rethrow_exception(std::move(error));
    } catch (const Exception& exception) {
        return exception.Message();
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown exception";
    }
}

std::string TooDeeplyNestedMessage(int running)
{
    return "Es laufen schon " + std::to_string(running)
           + " Berechnungen ineinander; eine weitere startet erst, wenn eine davon fertig ist";
}
