// SAMMELBILDER_ADDRESS_SANITIZER: defined in builds with AddressSanitizer,
// whichever compiler made them. GCC says so with __SANITIZE_ADDRESS__; clang
// (before version 15) only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define SAMMELBILDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SAMMELBILDER_ADDRESS_SANITIZER 1
#endif
#endif
