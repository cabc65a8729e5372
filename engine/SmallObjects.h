#pragma once
// Storage for the small objects a scene makes and drops by the hundred thousand (actions): kept
// in blocks by size and reused, so freeing a big scene is a push per object, not a walk of the
// allocator's bins. Memory taken stays for reuse (its high-water mark). One thread, the engine's.
#include <cstddef>
#include <new>

namespace eng {

class SmallObjects {
public:
    static void* take(std::size_t size);
    static void* take(std::size_t size, const std::nothrow_t&) noexcept;  // null when out of memory
    static void give(void* p, std::size_t size);
};

}  // namespace eng
