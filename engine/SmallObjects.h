#pragma once
// Storage for the small objects a scene makes and drops by the hundred thousand (actions): kept
// in blocks by size and reused, so freeing a big scene is a push per object, not a walk of the
// allocator's bins. Memory taken stays for reuse (its high-water mark). One thread, the engine's.
#include <cstddef>
#include <new>
#include <vector>

namespace eng {

class SmallObjects {
public:
    static void* take(std::size_t size);
    static void* take(std::size_t size, const std::nothrow_t&) noexcept;  // null when out of memory
    static void give(void* p, std::size_t size);
};

// For the short lists every node and sequence keeps: one or two entries, made and dropped with
// their owner.
template <class T>
struct SmallAllocator {
    using value_type = T;
    SmallAllocator() = default;
    template <class U>
    SmallAllocator(const SmallAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
    T* allocate(std::size_t n) { return static_cast<T*>(SmallObjects::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SmallObjects::give(p, n * sizeof(T)); }
    friend bool operator==(const SmallAllocator&, const SmallAllocator&) { return true; }
    friend bool operator!=(const SmallAllocator&, const SmallAllocator&) { return false; }
};

template <class T>
using SmallVector = std::vector<T, SmallAllocator<T>>;

}  // namespace eng
