/*
 * Keeps a depth count and one flag for a refusal already shown; each Enter that returns needs one
 * Leave, while one that throws needs none.
 */
#include "presentation/computation_nesting.h"

#include "presentation/error_text.h"

#include <utility>

ETooDeeplyNested::ETooDeeplyNested() : Exception(TooDeeplyNestedMessage(TComputationNesting::MaxNested)) {}

void TComputationNesting::Enter()
{
    if (Running_ >= MaxNested)
        throw ETooDeeplyNested();
    ++Running_;
}

bool TComputationNesting::Leave()
{
    if (--Running_ > 0)
        return false;
    RefusalShown_ = false;
    return true;
}

bool TComputationNesting::Shows(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ETooDeeplyNested&) {
        // True for the first refusal, which sets the flag, then false until the outermost Leave
        // clears it.
        return !std::exchange(RefusalShown_, true);
    } catch (...) {
        return true;
    }
}
