// SPDX-License-Identifier: MIT
#include "platform/tv/system/memory.h"

#include <malloc.h>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The program's own count of the heap it holds: every operator new adds the
// block's cost, every delete takes it off. It does not depend on the
// allocator's statistics, which a sanitizer's allocator does not keep.
std::atomic<int64_t> allocated{0};

// What a block costs the heap, as the C library's allocator lays it out: its
// usable size and an 8-byte header, in 16-byte steps, at least 32 bytes.
// With that allocator this is the block's real size; with one that gives
// exactly the size asked for (a sanitizer's), it is the same figure.
int64_t Cost(void* p) {
    const int64_t size = static_cast<int64_t>(malloc_usable_size(p));
    return std::max<int64_t>(32, (size + 8 + 15) / 16 * 16);
}

[[maybe_unused]] void* Allocate(std::size_t size, std::size_t align, bool nothrow) {
    if (size == 0) size = 1;
    for (;;) {
        void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                    : std::malloc(size);
        if (p) {
            allocated.fetch_add(Cost(p), std::memory_order_relaxed);
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            if (nothrow) return nullptr;
            throw std::bad_alloc();
        }
        handler();
    }
}

[[maybe_unused]] void Release(void* p) noexcept {
    if (!p) return;
    allocated.fetch_sub(Cost(p), std::memory_order_relaxed);
    std::free(p);
}

const int64_t defaultLimit = 64LL * 1024 * 1024;
const int64_t figureCap = 999999999;

int64_t limit = 0;

// MemAvailable in bytes, or -1 when it cannot be read. Read with stdio:
// the C++ streams would bring the whole locale machinery into memory.
int64_t AvailableAtStart() {
    std::FILE* in = std::fopen("/proc/meminfo", "re");
    if (!in) return -1;
    int64_t bytes = -1;
    char line[128];
    while (std::fgets(line, sizeof line, in)) {
        if (std::strncmp(line, "MemAvailable:", 13) != 0) continue;
        char* end = nullptr;
        const long long kb = std::strtoll(line + 13, &end, 10);
        if (end != line + 13 && kb >= 0) bytes = kb * 1024;
        break;
    }
    std::fclose(in);
    return bytes;
}

int64_t ReadLimit() {
    int64_t wanted = defaultLimit;
    if (const char* env = std::getenv("READER_HEAP_LIMIT")) {
        char* end = nullptr;
        long long v = std::strtoll(env, &end, 10);
        if (end != env && *end == '\0' && v > 0) wanted = v;
    }
    int64_t avail = AvailableAtStart();
    if (avail >= 0) wanted = std::min(wanted, avail);
    return std::min(wanted, figureCap);
}

}   // namespace

void InitMemory() {
    if (limit != 0) return;
    limit = ReadLimit();
    // Freed memory stays with the program for its next use, as DOS's heap
    // does, instead of going back to the system at each free: a chapter's
    // storage is taken again by the next chapter, and a page the system
    // gives afresh costs more than reading the text into it. Blocks up to
    // a chapter's line list come from the heap for the same reason. This
    // changes no figure: the heap figure counts the blocks the program holds.
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

int32_t HeapLimit() {
    InitMemory();
    return static_cast<int32_t>(limit);
}

void SetHeapLimit(int32_t bytes) { limit = bytes > 0 ? std::min<int64_t>(bytes, figureCap) : ReadLimit(); }

int32_t MemAvail() {
    return static_cast<int32_t>(std::max<int64_t>(0, HeapLimit() - allocated.load(std::memory_order_relaxed)));
}

bool LowMemory() { return MemAvail() < safetyPoolSize; }

void DoneMemory() {}

void SetMemTop(void*) {}

// ThreadSanitizer brings allocation functions of its own that a program
// built with it must keep: there the heap is not counted (such a build
// runs only the whole-book search's tests).
#if defined(__SANITIZE_THREAD__)
#define READER_KEEPS_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define READER_KEEPS_ALLOCATOR 1
#endif
#endif

#ifndef READER_KEEPS_ALLOCATOR
// The program's replacements of the global allocation functions, so that
// every allocation of the program is counted.
void* operator new(std::size_t n) { return Allocate(n, 0, false); }
void* operator new[](std::size_t n) { return Allocate(n, 0, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a), false); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a), false); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, std::size_t(a), true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, std::size_t(a), true);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
#endif
