#pragma once
// UNDER_ASAN is 1 in a build with AddressSanitizer, which maps terabytes of shadow memory
// it never uses: a memory limit on such a process means nothing.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ASAN 1
#endif
#endif
#ifndef UNDER_ASAN
#define UNDER_ASAN 0
#endif
