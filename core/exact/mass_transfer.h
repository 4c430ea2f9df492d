// The inner loops of the exact law: one packet's transfer of probability
// mass between the states, in vector code where the processor has it.
//
// The vector code adds the same terms in the same order as the plain code
// (and uses no fused multiply-add), so the results are the same to the last
// bit on every processor; the plain code is the reference that tests hold
// the vector code to.
#pragma once

#include <cstddef>

// Entries that `TransferMass` may read before and after the `width` entries
// of `mass` and of every diagonal, and write after the width + count - 1
// entries of `next`. They must be readable; those of `mass` must be 0 and
// those of `next` are left 0 then, so the padding adds nothing.
inline constexpr std::size_t MassTransferPadding = 32;

// next[o] += the sum over d < count of mass[o - d] * diagonal[d][o - d], for
// the d with 0 <= o - d < width, added in the order of d. `next` has
// width + count - 1 entries (none when count is 0); every diagonal[d] has
// `width` entries; each has `MassTransferPadding` more on either side.
void TransferMass(const double* mass, std::size_t width, const double* const* diagonal,
                  std::size_t count, double* next);

// The sum of a[i] * b[i] over i < size: four interleaved partial sums (i
// modulo 4), combined as (s0 + s1) + (s2 + s3), then the rest in order.
double DotProduct(const double* a, const double* b, std::size_t size);

// The sum of a[i] over i < size, in the same order as DotProduct.
double Sum(const double* a, std::size_t size);

namespace MassTransferVariants {

// The plain code, on any processor.
void TransferMassPlain(const double* mass, std::size_t width, const double* const* diagonal,
                       std::size_t count, double* next);
double DotProductPlain(const double* a, const double* b, std::size_t size);
double SumPlain(const double* a, std::size_t size);

// The vector code; false (and nothing done) where the processor lacks it.
bool TransferMassVector(const double* mass, std::size_t width, const double* const* diagonal,
                        std::size_t count, double* next);
bool DotProductVector(const double* a, const double* b, std::size_t size, double& result);
bool SumVector(const double* a, std::size_t size, double& result);

} // namespace MassTransferVariants
