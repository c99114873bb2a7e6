// Preloaded into the counted programs (LD_PRELOAD): every clock reading
// returns the one before it plus one microsecond, starting from a fixed
// date, and random numbers come from a fixed sequence. Qt's timer
// bookkeeping and date code take branches that depend on the time they
// read, and fontconfig's randomly seeded tables move every later heap
// block; with these two runs read the same times and numbers and so run
// the same instructions. Nothing here is part of the library.

#include <stdint.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/time.h>
#include <time.h>

namespace {

constexpr long long start = 1767225600LL * 1000000;   // 2026-01-01 00:00:00 UTC, in microseconds
long long readings = 0;

long long nextMicroseconds()
{
    return start + ++readings;
}

unsigned long long randomState = 0x9E3779B97F4A7C15ull;

unsigned long long nextRandom()
{
    randomState = randomState * 6364136223846793005ull + 1442695040888963407ull;
    return randomState;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int clock_gettime(clockid_t, struct timespec *time)
{
    const long long now = nextMicroseconds();
    time->tv_sec = static_cast<time_t>(now / 1000000);
    time->tv_nsec = static_cast<long>((now % 1000000) * 1000);
    return 0;
}

__attribute__((visibility("default"))) int gettimeofday(struct timeval *time, void *)
{
    const long long now = nextMicroseconds();
    time->tv_sec = static_cast<time_t>(now / 1000000);
    time->tv_usec = static_cast<suseconds_t>(now % 1000000);
    return 0;
}

__attribute__((visibility("default"))) time_t time(time_t *result)
{
    const time_t now = static_cast<time_t>(nextMicroseconds() / 1000000);
    if (result)
        *result = now;
    return now;
}

// Random numbers from a fixed sequence: fontconfig seeds its hash tables
// from arc4random, whose layout decides where later blocks are allocated.
__attribute__((visibility("default"))) void arc4random_buf(void *buffer, size_t length)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(nextRandom() >> 56);
}

__attribute__((visibility("default"))) uint32_t arc4random()
{
    return static_cast<uint32_t>(nextRandom() >> 32);
}

__attribute__((visibility("default"))) uint32_t arc4random_uniform(uint32_t bound)
{
    return bound ? arc4random() % bound : 0;
}

__attribute__((visibility("default"))) ssize_t getrandom(void *buffer, size_t length, unsigned int)
{
    arc4random_buf(buffer, length);
    return static_cast<ssize_t>(length);
}

} // extern "C"
