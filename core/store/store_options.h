// The store's schema version, and how a store waits and what it may grow
// to (the defaults are for use, the rest for tests).
#pragma once

#include <cstdint>

inline constexpr int StoreSchemaVersion = 5;

struct TStoreOptions {
    int BusyWaitMilliseconds = 5000;  // then EStoreBusy
    std::int64_t MaxPageCount = 0;    // > 0: the file may not grow past this many pages (a full disk)
};
