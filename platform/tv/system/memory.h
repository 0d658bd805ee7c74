// SPDX-License-Identifier: MIT
// The heap figure: the program's own heap as DOS gave it one. The limit is
// READER_HEAP_LIMIT (bytes; missing, unreadable or 0 gives 64 MiB), never more
// than /proc/meminfo's MemAvailable when first read and never more than
// 999,999,999, so the figure fits a 9-column indicator. MemAvail is the
// limit less the bytes the program holds now: this unit replaces the global
// operator new and delete and counts every block as the C library's
// allocator sizes it, so the figure is the same with any allocator (a
// sanitizer's too). LowMemory is
// true when less than the safety pool remains.
#pragma once
#include <cstdint>

const int32_t safetyPoolSize = 4096;

int32_t MemAvail();
bool LowMemory();
int32_t HeapLimit();
// Replaces the limit (tests use it to drive the low-memory paths); 0 reads
// the environment again.
void SetHeapLimit(int32_t bytes);

// Reads the limit when it has not been read yet.
void InitMemory();
// The framework keeps no cached drawing buffers, so there is nothing to drop;
// callers redraw what they need afterwards.
void DoneMemory();
// Resizing the program's memory block has nothing to do on Linux.
void SetMemTop(void* top);
