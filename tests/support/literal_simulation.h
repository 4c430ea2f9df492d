// LiteralSimulation: the collection simulation exactly as first described,
// without any optimisation, kept as the reference that `RunSimulation` must
// match draw for draw. A new flag array for every packet, a pass over all
// its flags to merge it into the album and a scan of the album after every
// packet: its cost grows with the album size per packet.
//
// Only for inputs that `RunSimulation` accepts; it shares the histogram
// growth for runs longer than `RunCount` packets.
#pragma once

#include "core/simulation/random_source.h"
#include "core/simulation/simulation_types.h"

TSimulationResult LiteralSimulation(const TSimulationInput& input, const TProgressStep& progress,
                                    TRandomSource& random);
