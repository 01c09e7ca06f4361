#pragma once
// MOMSDAY_ADDRESS_SANITIZER is defined in builds under the address sanitizer (gcc says so
// with a macro, clang with a feature test), where our own pools step aside or poison
// what they hold so the sanitizer still sees every use after free. (platform/routines,
// which this folder includes, keeps its own test of the same.)

#if defined(__SANITIZE_ADDRESS__)
#define MOMSDAY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOMSDAY_ADDRESS_SANITIZER 1
#endif
#endif
