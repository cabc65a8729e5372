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
        if (!free_) grow();
        Slot* place = free_;
        free_ = free_->next;
        return new (place->bytes) T{std::forward<Args>(args)...};
    }
    void recycle(T* t) {
        t->~T();
        // A slot kept in its own bytes: taking back a hundred thousand entries allocates nothing.
        Slot* s = new (t) Slot;
        s->next = free_;
        free_ = s;
    }

private:
    union Slot {
        Slot* next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    void grow() {
        blocks_.emplace_back(new Slot[kBlock]);
        Slot* block = blocks_.back().get();
        // Handed out from the block's start.
        for (std::size_t i = kBlock; i-- > 0;) {
            block[i].next = free_;
            free_ = &block[i];
        }
    }
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    Slot* free_ = nullptr;
};

}  // namespace eng
