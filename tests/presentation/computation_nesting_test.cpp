// The nesting of computations that both windows share: the cap, a refused
// computation that counts nothing, and a burst of refusals shown once.
#include "presentation/computation_nesting.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

std::exception_ptr Refusal()
{
    return std::make_exception_ptr(ETooDeeplyNested());
}

TEST(ComputationNesting, RefusesBeyondTheCapWithoutCounting)
{
    TComputationNesting nesting;
    for (int level = 1; level <= TComputationNesting::MaxNested; ++level) {
        nesting.Enter();
        EXPECT_EQ(nesting.Running(), level);
    }
    try {
        nesting.Enter();
        // Reached only if Enter returns instead of throwing.
        ADD_FAILURE() << "not refused";
    } catch (const ETooDeeplyNested& refusal) {
        EXPECT_NE(refusal.Message().find(std::to_string(TComputationNesting::MaxNested) + " Berechnungen"),
                  std::string::npos)
            << refusal.Message();
    }
    // A refused Enter needs no matching Leave. Had it been counted, one level would remain after
    // the calls below and the outermost end would not be reported.
    EXPECT_EQ(nesting.Running(), TComputationNesting::MaxNested);
    for (int level = TComputationNesting::MaxNested; level > 1; --level)
        EXPECT_FALSE(nesting.Leave());
    EXPECT_TRUE(nesting.Leave()) << "the outermost one ended";
    EXPECT_EQ(nesting.Running(), 0);
}

// The first refusal is shown and later ones are held back until Leave reports the outermost end.
// Two levels are entered so that the first Leave, which ends only the inner one, can be seen not
// to reset this. The other error in between doesn't reset it either.
TEST(ComputationNesting, ABurstOfRefusalsIsShownOnceUntilTheOutermostEnds)
{
    TComputationNesting nesting;
    nesting.Enter();
    nesting.Enter();
    EXPECT_TRUE(nesting.Shows(Refusal()));
    EXPECT_FALSE(nesting.Shows(Refusal()));
    EXPECT_TRUE(nesting.Shows(std::make_exception_ptr(std::runtime_error("anders")))) << "other errors always";
    EXPECT_FALSE(nesting.Leave());
    EXPECT_FALSE(nesting.Shows(Refusal())) << "the burst goes on while one runs";
    EXPECT_TRUE(nesting.Leave());
    EXPECT_TRUE(nesting.Shows(Refusal()));
}

}  // namespace
