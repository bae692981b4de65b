#pragma once

// An error thrown on purpose through Qt's event dispatch, to prove the program's last net, unwinds
// frames built without clean-up: what they held (the event's copy, a guard) is lost by design.
// Inside this scope the leak checker of a sanitizer build ignores those allocations; elsewhere it
// does nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KVRTEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KVRTEST_LSAN 1
#endif
#endif

namespace kvrtest {

class ThrowingThroughQt {
public:
    ThrowingThroughQt() {
#ifdef KVRTEST_LSAN
        __lsan_disable();
#endif
    }
    ~ThrowingThroughQt() {
#ifdef KVRTEST_LSAN
        __lsan_enable();
#endif
    }
    ThrowingThroughQt(const ThrowingThroughQt&) = delete;
    ThrowingThroughQt& operator=(const ThrowingThroughQt&) = delete;
};

} // namespace kvrtest
