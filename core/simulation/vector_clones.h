// SAMMELBILDER_CLONES: marks a loop function that the compiler vectorises
// to be built three times (AVX-512, AVX2 and plain x86-64), the widest one
// that the processor has being chosen once at load time. One binary thus
// runs on every x86-64 processor and still uses the vectors it finds.
//
// Only where GNU ifunc resolution is available (x86-64 Linux with GCC or
// Clang); elsewhere, and in AddressSanitizer builds, which check the plain
// code, the macro is empty.
#pragma once

#include "core/address_sanitizer.h"

#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) \
    && !defined(SAMMELBILDER_ADDRESS_SANITIZER)
#define SAMMELBILDER_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define SAMMELBILDER_CLONES
#endif
