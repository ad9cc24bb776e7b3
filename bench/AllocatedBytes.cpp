/*
 * Replaces the C allocation functions so each malloc, calloc and realloc adds the bytes it asks
 * for to one relaxed atomic total before handing the call to glibc. free only hands on and
 * subtracts nothing, so the total only grows and a call is measured by the difference across it.
 */
#include "AllocatedBytes.h"

#include <atomic>

// glibc's own allocator, which these replacements count and hand on to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::size_t> requested{0};

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    requested.fetch_add(size, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    requested.fetch_add(count * size, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    // Adds the whole new size asked for, not its growth over the old block.
    requested.fetch_add(size, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

void free(void* pointer) {
    __libc_free(pointer);
}

}  // extern "C"

namespace clavix::bench {

std::size_t allocatedBytes() {
    return requested.load(std::memory_order_relaxed);
}

}  // namespace clavix::bench
