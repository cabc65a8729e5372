#pragma once
// Entries of one type made and taken back by the managers by the hundred thousand, from the
// engine's small-object storage rather than one system allocation each.
#include <utility>

#include "engine/SmallObjects.h"

namespace eng {

template <class T>
class Pool {
public:
    template <class... Args>
    T* make(Args&&... args) {
        return new (SmallObjects::take(sizeof(T))) T{std::forward<Args>(args)...};
    }
    void recycle(T* t) {
        t->~T();
        SmallObjects::give(t, sizeof(T));
    }
};

}  // namespace eng
