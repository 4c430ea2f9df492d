// TComputationNesting: the computations that run nested in one another on a
// window's one thread, shared by the Qt and the Win32 window.
//
// A computation may start another one from its progress step (which
// handles the events waiting meanwhile), and that one a third, each a few
// kilobytes deeper on the thread's stack. At most `MaxNested` run at once;
// one more is refused with `ETooDeeplyNested` before anything else happens.
// A burst of such refusals (a held or flooded Enter key sends hundreds) is
// shown once; the next refusal after the outermost computation has ended
// is shown again.
#pragma once

#include "core/errors.h"

#include <exception>

// A Compute command refused because too many computations run nested.
class ETooDeeplyNested : public Exception {
public:
    ETooDeeplyNested();
};

class TComputationNesting {
public:
    // The deepest nesting of computations. One level (the command, the
    // simulation, the progress step and the event dispatch) costs about
    // 3 KiB of stack under AddressSanitizer, which ran out of its 8 MiB
    // after some 2,500 levels; Windows gives the thread only 1 MiB, and the
    // deepest level must still have room for the modal error dialog with
    // its own event loop and painting. 32 levels take about 100 KiB, far
    // below either, and more than a few levels come only from a flood of
    // keys, never from intent.
    static constexpr int MaxNested = 32;

    // Counts one more running computation; throws ETooDeeplyNested, counting
    // nothing, when `MaxNested` already run.
    void Enter();
    // Counts one fewer; true when that was the outermost one.
    bool Leave();

    int Running() const { return Running_; }

    // Whether the error dialog shows `error`: not a refusal of nesting
    // when one of its burst was shown already.
    bool Shows(const std::exception_ptr& error);

private:
    int Running_ = 0;
    bool RefusalShown_ = false;
};
