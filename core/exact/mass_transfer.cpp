/*
 * Adds products of mass and diagonals into shifted outputs, and forms dot products and sums, each
 * in a plain loop and in an AVX2 form. The three functions at the end try the vector form first
 * and take the plain one when it returns false, which it does before touching its output.
 * Floating-point addition is not associative, so a change to the order of additions in one form
 * has to be made in the other too.
 */
#include "core/exact/mass_transfer.h"

#include <algorithm>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
// The code under this macro relies on the target attribute and __builtin_cpu_supports of GCC and
// Clang. The attribute enables AVX2 for single functions, so the rest of the file still runs on
// any x86-64 processor.
#define SAMMELBILDER_AVX2_DISPATCH 1
#include <immintrin.h>
#endif

namespace MassTransferVariants {

void TransferMassPlain(const double* mass, std::size_t width, const double* const* diagonal,
                       std::size_t count, double* next)
{
    // One diagonal after the other, so every next[o] gets its terms in the
    // order of d.
    for (std::size_t d = 0; d < count; ++d) {
        const double* const g = diagonal[d];
        // Entry i of diagonal d lands in output i + d: with width 3 and count 2, mass[2] *
        // diagonal[1][2] goes to next[3], the last of the 3 + 2 - 1 outputs.
        double* const target = next + d;
        for (std::size_t i = 0; i < width; ++i)
            target[i] += mass[i] * g[i];
    }
}

double DotProductPlain(const double* a, const double* b, std::size_t size)
{
    // The lanes mirror the four doubles of one AVX2 register, so that the rounding is that of
    // DotProductAvx2.
    double s[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        for (std::size_t lane = 0; lane < 4; ++lane)
            s[lane] += a[i + lane] * b[i + lane];
    }
    // This pairing must match the vector form. For size 10, two rounds of four fill the lanes,
    // then entries 8 and 9 are added singly.
    double sum = (s[0] + s[1]) + (s[2] + s[3]);
    for (; i < size; ++i)
        sum += a[i] * b[i];
    return sum;
}

double SumPlain(const double* a, std::size_t size)
{
    double s[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        for (std::size_t lane = 0; lane < 4; ++lane)
            s[lane] += a[i + lane];
    }
    // Below four entries the lanes are still 0 here and only the loop that follows adds anything.
    double sum = (s[0] + s[1]) + (s[2] + s[3]);
    for (; i < size; ++i)
        sum += a[i];
    return sum;
}

#ifdef SAMMELBILDER_AVX2_DISPATCH

namespace {

// Diagonals taken together per pass over the outputs: each output is loaded
// and stored once per pass, its running sum held in a register meanwhile.
constexpr std::size_t Chunk = 8;
// Outputs per step: four registers of four, whose sums are independent.
constexpr std::size_t Block = 16;
// Reads start up to 7 entries before the mass, and the last block can end 22 entries past it, so a
// larger Chunk or Block may need more padding.
static_assert(Chunk - 1 <= MassTransferPadding && Block + Chunk - 1 <= MassTransferPadding);

// The padding turns every edge into the middle: a term outside the mass
// reads a 0 of the padding, and the outputs past the end stay 0.
__attribute__((target("avx2"))) void TransferMassAvx2(const double* mass, std::size_t width,
                                                      const double* const* diagonal,
                                                      std::size_t count, double* next)
{
    // Chunks are taken in rising order and d rises within each, so an output still gets its terms
    // in the order of d although outputs are now the outer loop.
    for (std::size_t d0 = 0; d0 < count; d0 += Chunk) {
        const std::size_t d1 = std::min(count, d0 + Chunk);
        const std::size_t end = d1 - 1 + width;  // past the last output these reach
        // Outputs below d0 get nothing from this chunk. With width 20 and diagonals 0 to 7, end is
        // 27 and the blocks start at 0 and 16; the second stores up to output 31.
        for (std::size_t o = d0; o < end; o += Block) {
            __m256d s0 = _mm256_loadu_pd(next + o);
            __m256d s1 = _mm256_loadu_pd(next + o + 4);
            __m256d s2 = _mm256_loadu_pd(next + o + 8);
            __m256d s3 = _mm256_loadu_pd(next + o + 12);
            for (std::size_t d = d0; d < d1; ++d) {
                // o - d may be below 0: the padding before the mass.
                const std::ptrdiff_t at =
                    static_cast<std::ptrdiff_t>(o) - static_cast<std::ptrdiff_t>(d);
                const double* const m = mass + at;
                // A finite value in the diagonal's padding is cancelled by the 0 of the mass
                // beside it; an infinity or NaN there would make the output NaN.
                const double* const g = diagonal[d] + at;
                // Product and sum are rounded separately, as in the plain loop; a fused step would
                // round once and could change the last bit.
                s0 = _mm256_add_pd(s0, _mm256_mul_pd(_mm256_loadu_pd(m), _mm256_loadu_pd(g)));
                s1 = _mm256_add_pd(s1,
                                   _mm256_mul_pd(_mm256_loadu_pd(m + 4), _mm256_loadu_pd(g + 4)));
                s2 = _mm256_add_pd(s2,
                                   _mm256_mul_pd(_mm256_loadu_pd(m + 8), _mm256_loadu_pd(g + 8)));
                s3 = _mm256_add_pd(
                    s3, _mm256_mul_pd(_mm256_loadu_pd(m + 12), _mm256_loadu_pd(g + 12)));
            }
            _mm256_storeu_pd(next + o, s0);
            _mm256_storeu_pd(next + o + 4, s1);
            _mm256_storeu_pd(next + o + 8, s2);
            _mm256_storeu_pd(next + o + 12, s3);
        }
    }
}

// Lane j takes the products whose index modulo 4 is j, as s[j] does in DotProductPlain.
__attribute__((target("avx2"))) double DotProductAvx2(const double* a, const double* b,
                                                      std::size_t size)
{
    __m256d s = _mm256_setzero_pd();
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        s = _mm256_add_pd(s, _mm256_mul_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
    // _mm256_store_pd needs a target aligned to 32 bytes. The inputs are read with unaligned loads
    // and may start at any double.
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, s);
    double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    for (; i < size; ++i)
        sum += a[i] * b[i];
    return sum;
}

__attribute__((target("avx2"))) double SumAvx2(const double* a, std::size_t size)
{
    __m256d s = _mm256_setzero_pd();
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        s = _mm256_add_pd(s, _mm256_loadu_pd(a + i));
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, s);
    double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    for (; i < size; ++i)
        sum += a[i];
    return sum;
}

bool HasAvx2()
{
    // The processor is asked on the first call only; the initialisation of a local static is
    // thread-safe, and later calls just read it.
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

} // namespace

bool TransferMassVector(const double* mass, std::size_t width, const double* const* diagonal,
                        std::size_t count, double* next)
{
    // This must come before the call: an AVX2 instruction on a processor without them ends the
    // program.
    if (!HasAvx2())
        return false;
    TransferMassAvx2(mass, width, diagonal, count, next);
    return true;
}

// `result` keeps its old value when this returns false, so the return value has to be tested
// before it is used.
bool DotProductVector(const double* a, const double* b, std::size_t size, double& result)
{
    if (!HasAvx2())
        return false;
    result = DotProductAvx2(a, b, size);
    return true;
}

bool SumVector(const double* a, std::size_t size, double& result)
{
    if (!HasAvx2())
        return false;
    result = SumAvx2(a, size);
    return true;
}

#else

// These stand-alone versions keep the signatures, so the functions at the end need no conditional
// code and take the plain path.
bool TransferMassVector(const double*, std::size_t, const double* const*, std::size_t, double*)
{
    return false;
}

bool DotProductVector(const double*, const double*, std::size_t, double&)
{
    return false;
}

bool SumVector(const double*, std::size_t, double&)
{
    return false;
}

#endif

} // namespace MassTransferVariants

// Adds to what `next` already holds, so the caller clears it when starting a new row of outputs.
// `next` must not overlap the inputs, because the two forms interleave their reads and writes
// differently.
void TransferMass(const double* mass, std::size_t width, const double* const* diagonal,
                  std::size_t count, double* next)
{
    if (!MassTransferVariants::TransferMassVector(mass, width, diagonal, count, next))
        MassTransferVariants::TransferMassPlain(mass, width, diagonal, count, next);
}

double DotProduct(const double* a, const double* b, std::size_t size)
{
    double result = 0;
    if (!MassTransferVariants::DotProductVector(a, b, size, result))
        result = MassTransferVariants::DotProductPlain(a, b, size);
    return result;
}

// An empty range gives 0 by either path.
double Sum(const double* a, std::size_t size)
{
    double result = 0;
    if (!MassTransferVariants::SumVector(a, size, result))
        result = MassTransferVariants::SumPlain(a, size);
    return result;
}
