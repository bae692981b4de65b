#pragma once

#include <QString>
#include <optional>

// The letters and numbers stored in the records, each named once.
namespace kvr {

// The status code of a swim (field NT): 0 a timed swim, else why it has no time.
enum class SwimStatus : quint8 { Timed = 0, Scratch = 1, NoShow = 2, DidNotFinish = 3, NoTime = 4, Disqualified = 5 };

// The status word shown for a code ("SCR", "NS", "DNF", "NT", "DQ"); empty for 0 and unknown codes.
inline QString statusWord(int code) {
    static const char* const words[] = {"", "SCR", "NS", "DNF", "NT", "DQ"};
    return code >= 0 && code <= 5 ? QString::fromLatin1(words[code]) : QString();
}

// The place every swim without a time takes in the ranking, after all timed swims.
constexpr int kUntimedRank = 999;

} // namespace kvr
