// The errors of an album's steps and of the store that keeps them, with
// German messages; every front end catches these the same way, whether
// the album came from SQLite or from a history replayed in memory.
#pragma once

#include "core/errors.h"

#include <cstdint>
#include <string>
#include <utility>

// A store that cannot be used or a step that cannot be taken; the German
// message names the file where the file is the cause.
class EStoreError : public Exception {
public:
    using Exception::Exception;
};
// The database stayed busy (another program writing) past the wait.
class EStoreBusy : public EStoreError {
public:
    using EStoreError::EStoreError;
};
// A refused input (an unknown album, a name taken, a picture not held, ...):
// nothing was recorded.
class EStoreRefused : public EStoreError {
public:
    using EStoreError::EStoreError;
};

// A friend's list that a swap in effect was already read from: applying
// it again would record a swap that did not take place a second time.
class ESwapListApplied : public EStoreRefused {
public:
    ESwapListApplied(const std::string& message, std::int64_t step, std::string time)
        : EStoreRefused(message), Step(step), Time(std::move(time))
    {
    }
    std::int64_t Step;  // the earlier swap
    std::string Time;   // its UTC time
};
