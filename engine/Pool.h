#pragma once
// Objects of one type made in blocks and taken back for reuse, never one allocation each: the
// managers' entries, which a frame walks in the order they were made, lie close together.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace eng {

template <class T, std::size_t kBlock = 256>
class Pool {
public:
    template <class... Args>
    T* make(Args&&... args) {
        if (free_.empty()) grow();
        void* place = free_.back();
        free_.pop_back();
        return new (place) T{std::forward<Args>(args)...};
    }
    void recycle(T* t) {
        t->~T();
        free_.push_back(t);
    }

private:
    struct alignas(T) Slot {
        unsigned char bytes[sizeof(T)];
    };
    void grow() {
        blocks_.emplace_back(new Slot[kBlock]);
        Slot* block = blocks_.back().get();
        // Handed out from the block's start.
        for (std::size_t i = kBlock; i-- > 0;) free_.push_back(&block[i]);
    }
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::vector<void*> free_;
};

}  // namespace eng
