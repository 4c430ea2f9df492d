// The swap meet in German words: the report for the organiser (rings,
// totals, every participant before and after) and the message to send
// each participant (what to give to whom, what to get from whom).
//
// Pictures are written by their codes in the layout's form, in album
// order; packets with one decimal and a comma ("12,3"). Every line ends
// with "\n".
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <cstddef>
#include <string>

std::string WriteSwapMeetReport(const TSwapMeetInput& input, const TSwapMeetResult& result);
std::string WriteSwapMeetLetter(const TSwapMeetInput& input, const TSwapMeetResult& result,
                                std::size_t participant);

// The whole answer as every front end shows it: the report, then for each
// participant "Nachricht an NAME:" and the letter, after a blank line.
std::string WriteSwapMeetText(const TSwapMeetInput& input, const TSwapMeetResult& result);

// A number of packets as the texts write it: one decimal, a comma.
std::string PacketsText(double packets);
