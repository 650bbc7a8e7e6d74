// The far heap shared by both deliverables: a counted layer over the C library's
// malloc, one process-wide heap in every build.
//
// malloc already does what a long-running host needs: a freed block's room joins its
// neighbours and serves later requests of any size, and large blocks are mapped on
// their own and unmapped when freed. What this layer adds:
//  - Accounting. Every block is counted as the room malloc takes for it (its header
//    and rounding included), so that FarBytesInUse is what the live blocks really
//    cost and the limit can be checked before a request reaches malloc.
//  - The limit (KOLTRA_HEAP_LIMIT): a request is refused when the live bytes plus the
//    request would pass it, so that one runaway call fails instead of exhausting the
//    machine.
//  - Giving room back. malloc keeps freed room below its top in the process. Once
//    frees stop for a moment (kQuiet after the last megabyte freed), a thread of the
//    heap's own calls malloc_trim, which returns the free pages to the system. Not at
//    the free itself: a program that reads a table, deletes it and reads the next would
//    then pay for faulting the same pages in again on every read.
//  - Refusal on request (FarFailAllocation), for the tests' sweeps.
//
// Blocks are 8-byte multiples (a block owns its bytes up to there, for word copies);
// under AddressSanitizer malloc is the sanitizer's, which poisons freed blocks and
// everything past a block's end, so the same code is checked there.
#include "platform/platform.h"

#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

constexpr int64_t kGiB = int64_t{1} << 30;

// The default limit: a quarter of the physical memory, and at most 4 GiB. The largest
// table a file can make (65 535 lines of the reader's 32 000-byte lines) takes about
// 2 GiB, so no sound use comes near; a call that asks for more is a runaway, and on
// a machine several programs share it must fail long before the machine does.
int64_t defaultLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 4 * kGiB;
    const int64_t quarter = static_cast<int64_t>(pages) / 4 * pageSize;
    return quarter < 4 * kGiB ? quarter : 4 * kGiB;
}

// KOLTRA_HEAP_LIMIT: a number of bytes, optionally followed by K, M or G (units of
// 1024, 1024^2, 1024^3). Anything else, or 0, gives the default.
int64_t limitFromEnvironment()
{
    const int64_t fallback = defaultLimit();
    const char *value = std::getenv("KOLTRA_HEAP_LIMIT");
    if (!value || !*value)
        return fallback;
    errno = 0;
    char *end = nullptr;
    const unsigned long long n = std::strtoull(value, &end, 10);
    if (errno || end == value || *value == '-')
        return fallback;
    unsigned shift = 0;
    switch (*end) {
    case '\0':
        break;
    case 'k':
    case 'K':
        shift = 10;
        break;
    case 'm':
    case 'M':
        shift = 20;
        break;
    case 'g':
    case 'G':
        shift = 30;
        break;
    default:
        return fallback;
    }
    if (shift && end[1] != '\0')
        return fallback;
    if (n == 0 || n > (static_cast<unsigned long long>(INT64_MAX) >> shift))
        return fallback;
    return static_cast<int64_t>(n << shift);
}

const int64_t configuredLimit = limitFromEnvironment();

int64_t limit = configuredLimit;

int32_t failCountdown = 0;
int64_t bytesInUse = 0;
int64_t blocksInUse = 0;
// Bytes freed since the trimmer was last told of frees.
int64_t freedSinceNotice = 0;
constexpr int64_t kNoticeEvery = int64_t{1} << 20;
inline bool refuseThisOne()
{
    if (failCountdown <= 0)
        return false;
    return --failCountdown == 0;
}

inline size_t roundUp8(size_t n) { return (n + 7) & ~size_t(7); }

// What malloc takes for a block of `bytes`: an 8-byte header, rounded to 16, at least
// 32. (Blocks large enough to be mapped on their own take whole pages; counting them
// the same way keeps frees and allocations symmetric, and they are returned at once.)
inline int64_t accounted(size_t bytes)
{
    const size_t chunk = (roundUp8(bytes) + 8 + 15) & ~size_t(15);
    return static_cast<int64_t>(chunk < 32 ? 32 : chunk);
}

// True when a block of `bytes` bytes, replacing one of `oldBytes`, would take the live
// bytes past the limit.
inline bool beyondLimit(size_t bytes, size_t oldBytes = 0)
{
    if (bytes > static_cast<uint64_t>(limit))
        return true;
    const int64_t more = accounted(bytes) - (oldBytes ? accounted(oldBytes) : 0);
    return more > 0 && more > limit - bytesInUse;
}

// Gives the free room back once frees have stopped for kQuiet. One thread, started at
// the first notice; its state is never destroyed, so that it may still be waiting
// while the process exits.
class Trimmer {
public:
    static constexpr auto kQuiet = std::chrono::milliseconds(250);

    static Trimmer &instance()
    {
        static Trimmer *trimmer = new Trimmer;
        return *trimmer;
    }

    // Frees happened now: trim kQuiet after the last such notice.
    void notice()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            due_ = std::chrono::steady_clock::now() + kQuiet;
            if (!running_)
                start();
        }
        wake_.notify_one();
    }

private:
    Trimmer()
    {
        // A forked child has no trimmer thread: the next notice there starts one.
        pthread_atfork(nullptr, nullptr, [] {
            Trimmer &t = instance();
            new (&t.mutex_) std::mutex;
            new (&t.wake_) std::condition_variable;
            t.due_ = {};
            t.running_ = false;
        });
    }

    // Under the lock.
    void start()
    {
        try {
            std::thread(&Trimmer::run, this).detach();
            running_ = true;
        } catch (const std::system_error &) {
            // No thread: room is still reused, only not given back.
        }
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ != Clock::time_point{}; });
            // Wait out the quiet time; each notice moves its end.
            while (Clock::now() < due_)
                wake_.wait_until(lock, due_);
            due_ = {};
            lock.unlock();
            malloc_trim(0);
            lock.lock();
        }
    }

    using Clock = std::chrono::steady_clock;
    std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point due_{};
    bool running_ = false;
};

inline void grew(int64_t bytes) { bytesInUse += bytes; }

inline void shrank(int64_t bytes)
{
    bytesInUse -= bytes;
    freedSinceNotice += bytes;
    if (freedSinceNotice >= kNoticeEvery) [[unlikely]] {
        freedSinceNotice = 0;
        Trimmer::instance().notice();
    }
}

}  // namespace

extern "C" {

void *FarAlloc(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (refuseThisOne() || beyondLimit(bytes))
        return nullptr;
    void *p = std::malloc(roundUp8(bytes));
    if (p) {
        grew(accounted(bytes));
        ++blocksInUse;
    }
    return p;
}

void FarFree(void *block, size_t bytes)
{
    if (!block)
        return;
    if (bytes == 0)
        bytes = 1;
    std::free(block);
    --blocksInUse;
    shrank(accounted(bytes));
}

void *FarRealloc(void *block, size_t oldBytes, size_t newBytes)
{
    if (!block)
        return FarAlloc(newBytes);
    if (oldBytes == 0)
        oldBytes = 1;
    if (newBytes == 0)
        newBytes = 1;
    if (refuseThisOne() || beyondLimit(newBytes, oldBytes))
        return nullptr;
    void *p = std::realloc(block, roundUp8(newBytes));
    if (!p)
        return nullptr;
    const int64_t change = accounted(newBytes) - accounted(oldBytes);
    if (change >= 0)
        grew(change);
    else
        shrank(-change);
    return p;
}

void FarFailAllocation(int32_t n) { failCountdown = n > 0 ? n : 0; }

int64_t FarHeapLimit(void) { return limit; }

void FarSetHeapLimit(int64_t bytes) { limit = bytes > 0 ? bytes : configuredLimit; }

int64_t FarBytesInUse(void) { return bytesInUse; }

int64_t FarBlocksInUse(void) { return blocksInUse; }

}  // extern "C"
