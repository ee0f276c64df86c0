// SPDX-License-Identifier: MIT
#pragma once

// Bytes of heap the program holds. The allocator's free lists do not count, nor, under
// AddressSanitizer (GCC's or clang's), the quarantine in which it keeps freed blocks on purpose:
// the sanitizer's own allocator, which then serves every allocation, says what is in use.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define CARTIVO_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CARTIVO_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(CARTIVO_HEAP_FROM_SANITIZER)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else // GCC's runtime has the function, but GCC ships no header for it
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

inline long long heap_in_use()
{
#if defined(CARTIVO_HEAP_FROM_SANITIZER)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}
