// Helpers for the planning tests: inputs in one line, numeric integrals of
// the one-at-a-time formulas, and the comparison of a simulated mean with
// an exact value by its standard error.
#pragma once

#include "core/planning/plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

inline TPlanInput PlanInput(std::int32_t album, std::int32_t packet, std::int32_t owned = 0)
{
    TPlanInput input;
    input.AlbumSize = album;
    input.PacketSize = packet;
    input.Owned = owned;
    return input;
}

// The integral of f from 0 to infinity by Simpson's rule on steps of h,
// for an f that falls to 0 (it stops once f stays below 1e-14).
inline double IntegralToInfinity(const std::function<double(double)>& f, double h = 1e-3)
{
    double sum = 0;
    double t = 0;
    for (;;) {
        const double a = f(t), m = f(t + h / 2), b = f(t + h);
        sum += h / 6 * (a + 4 * m + b);
        t += h;
        if (b < 1e-14 && t > 1)
            return sum;
    }
}

// A simulated mean agrees with the true value within `k` standard errors.
inline void ExpectWithinErrors(const TPlanMean& simulated, double truth, double k = 4)
{
    EXPECT_GT(simulated.StandardError, 0);
    EXPECT_NEAR(simulated.Mean, truth, k * simulated.StandardError)
        << "standard error " << simulated.StandardError;
}
