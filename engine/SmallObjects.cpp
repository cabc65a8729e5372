/*
 * Serves requests of 1 to 512 bytes from 64 KiB blocks cut into equal slots, with one linked free
 * list for each 16-byte step in size. take pops the head of a list and cuts a new block when the
 * list is empty; give pushes the slot back. Other sizes, and all sizes under the address
 * sanitizer, go to the global operators. give must get the size that take got, since the size
 * alone picks the list.
 */
#include "engine/SmallObjects.h"

#include <memory>
#include <new>
#include <vector>

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define PELVARO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELVARO_UNDER_ASAN 1
#endif
#endif

#ifdef PELVARO_UNDER_ASAN
constexpr bool kPooled = false;  // the sanitizer must see every object's own lifetime
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;

struct FreeSlot {
    FreeSlot* next;
};

struct Shelves {
    FreeSlot* free[kLargest / kGrain] = {};
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
};

Shelves& shelves() {
    static Shelves s;  // lives to the end: objects may be freed by static destructors
    return s;
}

// Rounds up to the grain: 1 to 16 bytes give 0, 17 gives 1 and 512 gives 31, the last index of
// free. Size 0 would wrap round, so callers rule it out first.
std::size_t shelf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* SmallObjects::take(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    Shelves& s = shelves();
    const std::size_t k = shelf(size);
    if (!s.free[k]) {
        const std::size_t slot = (k + 1) * kGrain;
        s.blocks.emplace_back(new unsigned char[kBlockBytes]);
        unsigned char* block = s.blocks.back().get();
        // Pushing from the last slot down makes the list hand out rising addresses. A 48-byte slot
        // fits 1365 times and leaves 16 bytes unused.
        for (std::size_t at = kBlockBytes / slot; at-- > 0;) {
            auto* f = reinterpret_cast<FreeSlot*>(block + at * slot);
            f->next = s.free[k];
            s.free[k] = f;
        }
    }
    FreeSlot* f = s.free[k];
    s.free[k] = f->next;
    return f;
}

void* SmallObjects::take(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return take(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void SmallObjects::give(void* p, std::size_t size) {
    if (!p) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    auto* f = static_cast<FreeSlot*>(p);
    Shelves& s = shelves();
    const std::size_t k = shelf(size);
    f->next = s.free[k];
    s.free[k] = f;
}

}  // namespace eng
