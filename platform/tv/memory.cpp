/*
 * Presents memory as a fixed budget: what is available is a limit less the bytes the allocator has
 * in use. The limit is worked out on first use and kept, with zero meaning not yet set.
 */
#include "platform/tv/memory.h"

#include <malloc.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const int64_t defaultLimit = 64LL * 1024 * 1024;
// Below the largest int32_t, so the narrowing casts of limits and differences lose nothing.
const int64_t figureCap = 999999999;

int64_t limit = 0;

// MemAvailable in bytes, or -1 when it cannot be read.
int64_t AvailableAtStart() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) != 0) continue;
        std::istringstream fields(line.substr(13));
        int64_t kb = -1;
        fields >> kb;
        return kb < 0 ? -1 : kb * 1024;
    }
    return -1;
}

int64_t ReadLimit() {
    int64_t wanted = defaultLimit;
    if (const char* env = std::getenv("READER_HEAP_LIMIT")) {
        char* end = nullptr;
        long long v = std::strtoll(env, &end, 10);
        // The whole string must be a positive number: "5000000" is taken, while "5000k" leaves the
        // default.
        if (end != env && *end == '\0' && v > 0) wanted = v;
    }
    int64_t avail = AvailableAtStart();
    if (avail >= 0) wanted = std::min(wanted, avail);
    return std::min(wanted, figureCap);
}

int64_t AllocatedNow() {
    struct mallinfo2 m = mallinfo2();
    // Bytes in use in the heap arenas plus those in blocks mapped separately, which the first
    // figure leaves out.
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

}  // namespace

void InitMemory() {
    if (limit == 0) limit = ReadLimit();
}

int32_t HeapLimit() {
    InitMemory();
    return static_cast<int32_t>(limit);
}

// Zero or a negative value works the limit out afresh from the environment and the available
// memory.
void SetHeapLimit(int32_t bytes) { limit = bytes > 0 ? std::min<int64_t>(bytes, figureCap) : ReadLimit(); }

int32_t MemAvail() { return static_cast<int32_t>(std::max<int64_t>(0, HeapLimit() - AllocatedNow())); }

bool LowMemory() { return MemAvail() < safetyPoolSize; }

void DoneMemory() {}

void SetMemTop(void*) {}
