#pragma once
// Entries of one type made and taken back by the managers by the hundred thousand, from the
// engine's small-object storage rather than one system allocation each; and the lists that
// leave a hole where an entry goes, closed in one pass once the holes are many.
#include <cstddef>
#include <utility>

#include "engine/SmallObjects.h"

namespace eng {

// Holes cost a skip each until they are closed; closing once they outnumber the living makes a
// long run of removals cost each one its own share, and a few never cost a pass.
inline bool worthCompacting(std::size_t dead, std::size_t live) { return dead > 64 && dead > live; }

// Closes a list's holes in one pass, in order: keep(entry, at) says whether the entry stays, at
// being where it will then stand.
template <class List, class Keep>
void sweep(List& list, Keep keep) {
    std::size_t kept = 0;
    for (auto entry : list)
        if (keep(entry, kept)) list[kept++] = entry;
    list.resize(kept);
}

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
    // Takes back the entries of `list` marked dead; the others keep their order.
    template <class List>
    void sweepDead(List& list) {
        sweep(list, [this](T* e, std::size_t) {
            if (!e->dead) return true;
            recycle(e);
            return false;
        });
    }
};

}  // namespace eng
