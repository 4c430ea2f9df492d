// The exact command: the law of the number of packets needed, computed
// without random numbers (see exact_law.h), with the figures collectors ask
// for.
//
// The numbers are converted like the window's fields (same forms, same
// errors), in the order album, packet, owned, order-last, then every
// --within value.
#pragma once

#include "cli/output_format.h"
#include "core/exact/exact_law.h"

#include <string>
#include <vector>

struct TExactOptions {
    std::string Album = "980";
    std::string Packet = "7";
    std::string Owned = "0";
    std::string OrderLast = "0";
    std::vector<std::string> Within;
    // Only the mean and the standard deviation, which take a fraction of the
    // time and storage of the whole law.
    bool OnlyMean = false;
    TOutputFormat Format = TOutputFormat::Text;
};

// The text for standard output, each line ending with a line break:
// - Text: German lines with a decimal comma: the mean (two decimals), the
//   standard deviation, the most probable packet count, the median, the
//   packets that suffice with 90 %, 95 % and 99 % probability, then one line
//   per --within value; with OnlyMean the first two lines alone;
// - Csv: "packets,probability,cumulative", one row per packet count from the
//   first with a probability above 0 up to the 99.99 % quantile; with
//   OnlyMean "mean,standard_deviation" and one row;
// - Json: one object with the inputs and the same figures as the text.
// The mean and the standard deviation are the same in every mode. `control`
// carries the progress report and the memory budget to the computation.
// Throws the core's errors (Exception); nothing is returned then.
std::string ExactCommand(const TExactOptions& options, const TExactControl& control = {});
