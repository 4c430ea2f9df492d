// The texts of the application's error dialog, free of any toolkit.
//
// The text is the message with a period appended (unless it is empty or
// already ends with one), CR LF CR LF, "Press OK to ignore and risk data
// corruption.", CR LF, "Press Abort to kill the program.". The buttons read
// "&OK" (the default; Escape and the dialog's close button choose it too)
// and "Abort". The texts are fixed English texts, like every message of the
// runtime. Every window shows its errors with these texts.
#pragma once

#include <exception>
#include <string>

inline constexpr const char* ErrorOkButton = "&OK";
inline constexpr const char* ErrorAbortButton = "Abort";

// The dialog's text for the error `message` (UTF-8).
std::string ErrorDialogText(const std::string& message);

// The message of an error that left a command: the program's own message,
// "Out of memory" for storage that could not be had, the text of any other
// standard exception, "Unknown exception" for anything else.
std::string ErrorMessageOf(std::exception_ptr error);

// The refusal of a Compute command while `running` computations already run
// nested in one another.
std::string TooDeeplyNestedMessage(int running);
