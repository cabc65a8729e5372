#pragma once
// The most recent items of a stream that may run without end. Items are numbered from the
// last clear, and keep their numbers when older ones are dropped, so a reader can hold a
// position across a long run. A deque: appending and dropping never move what is kept.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace eng {

template <class T>
class Recent {
public:
    using value_type = T;
    using size_type = std::size_t;
    using const_iterator = typename std::deque<T>::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = typename std::deque<T>::const_reverse_iterator;

    // One past the number of the newest item: how many were added since the last clear.
    std::size_t size() const { return first_ + items_.size(); }
    // The number of the oldest item still kept.
    std::size_t first() const { return first_; }
    // How many are kept.
    std::size_t kept() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // By number; a number already dropped is a fault of the reader.
    const T& operator[](std::size_t n) const {
        if (n < first_ || n >= size())
            throw std::out_of_range("item " + std::to_string(n) + " is not kept (kept: " +
                                    std::to_string(first_) + " to " + std::to_string(size()) + ")");
        return items_[n - first_];
    }
    const T& front() const { return items_.front(); }
    const T& back() const { return items_.back(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_reverse_iterator rbegin() const { return items_.rbegin(); }
    const_reverse_iterator rend() const { return items_.rend(); }

    T& push(T item) {
        items_.push_back(std::move(item));
        return items_.back();
    }
    // Drops every item numbered below n.
    void dropBefore(std::size_t n) {
        while (first_ < n && !items_.empty()) {
            items_.pop_front();
            ++first_;
        }
    }
    void clear() {
        // A fresh deque gives its blocks back; clear() would keep the map it grew.
        std::deque<T>().swap(items_);
        first_ = 0;
    }

    explicit operator std::vector<T>() const { return {items_.begin(), items_.end()}; }

private:
    std::deque<T> items_;
    std::size_t first_ = 0;
};

// What is kept, compared with a plain list of the same items.
template <class T, class List>
auto operator==(const Recent<T>& a, const List& b) -> decltype(b.begin(), b.size(), true) {
    return a.kept() == b.size() && std::equal(b.begin(), b.end(), a.begin());
}
template <class T, class List>
auto operator!=(const Recent<T>& a, const List& b) -> decltype(b.begin(), b.size(), true) {
    return !(a == b);
}

}  // namespace eng
