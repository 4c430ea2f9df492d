// The work a plan simulation would take, known before it starts.
//
// Every run is followed until the album is full, so a run's work is the
// number of pictures it draws: the packets it needs times the packet size.
// The expected number of packets comes from the integral of unequal odds,
//   E[T] ~ integral over t >= 0 of 1 - prod_i (1 - q exp(-r_i t)) dt,
// where r_i is the rate at which picture i turns up per packet and q the
// chance that the group still lacks it at the start. Each rate is taken at
// its upper bound (a picture of weight w is in a packet of P with a chance
// of at most P w / W', W' the weight left after the P - 1 heaviest other
// pictures), so the estimate errs towards less work: a computation is
// refused only when even the estimate is too much.
#pragma once

#include "core/errors.h"
#include "core/planning/plan.h"

#include <cstdint>

// A computation that cannot end in reasonable time; the message says how
// many packets a run would need.
class EPlanTooLong : public Exception {
public:
    using Exception::Exception;
};

// Pictures drawn, at most, in one run: some seconds to a minute. Many
// runs may take long, but they are cancelled and report progress between
// chunks of runs; a single run is not, so it must end in reasonable time.
inline constexpr double MaxDrawsPerRun = 1e9;

// The expected packets of the group until every picture has turned up once
// (the estimate above); the input must have passed ValidatePlanInput.
double EstimatedGroupPackets(const TPlanInput& input);

// Throws EPlanTooLong when a run of the simulation of `input` would draw
// more than MaxDrawsPerRun pictures.
void CheckSimulationEffort(const TPlanInput& input);
