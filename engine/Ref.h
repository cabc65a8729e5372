#pragma once
// Intrusive reference counting with a release pool drained once per frame.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    void release();
    // Hands one reference to the release pool; returns this.
    Ref* autorelease();
    unsigned refCount() const { return refs_; }

    static size_t liveCount();  // objects alive, for leak tests

private:
    unsigned refs_ = 1;
};

class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* r) { pending_.push_back(r); }
    void drain();
    size_t size() const { return pending_.size(); }

private:
    std::vector<Ref*> pending_;
};

// Owning handle: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor)
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator!=(const T* o) const { return p_ != o; }
    void reset() { *this = RefPtr(); }

private:
    T* p_ = nullptr;
};

// Creates a T, runs init(args...) and autoreleases it; null when init fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* t = new T();
    if (!t->init(std::forward<Args>(args)...)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

}  // namespace eng
