#include "shell/SkeletonCache.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace shell {

SkeletonCache& SkeletonCache::instance() {
    static SkeletonCache cache;
    return cache;
}

void SkeletonCache::install() {
    eng::setSkeletonLoader([this](eng::SkeletonNode* node, const std::string& json, const std::string& atlas,
                                  float scale,
                                  bool& owned) { return load(node, json, atlas, scale, owned); });
}

const eng::SkeletonData* SkeletonCache::load(eng::SkeletonNode* /*node*/, const std::string& json,
                                             const std::string& atlas, float scale, bool& owned) {
    // 2. A cached pair: the node gets only its own instance over the shared data. The key holds
    // the skeleton file and the scale too, so that a pair read otherwise is not taken for it.
    auto hit = slotOf_.find(Key{json, atlas, scale});
    if (hit != slotOf_.end()) {
        eng::logf("%s Created From Cache Animations ", atlas.c_str());
        owned = false;
        return table_[static_cast<size_t>(hit->second)].data.get();
    }

    // 3. Parse the pair; the reader is done with once the data is read.
    Entry entry;
    entry.atlas.reset(eng::Atlas::parse(atlas));
    entry.loader = std::make_unique<eng::AttachmentLoader>(entry.atlas.get());
    {
        eng::SkeletonReader reader(entry.loader.get());
        reader.setScale(scale);
        entry.data.reset(reader.readFile(json));
    }

    // The table is full: this node keeps its own data, as the runtime's own loader does.
    const int slot = nextSlot_;
    if (slot < 1 || slot > kLastSlot) {
        eng::logf("skeleton cache full: %s not cached", atlas.c_str());
        owned = true;
        return entry.data.release();
    }

    // 4. Enter it, mirrored in the store.
    const eng::SkeletonData* data = entry.data.get();
    table_[static_cast<size_t>(slot)] = std::move(entry);
    slotOf_[Key{json, atlas, scale}] = slot;
    record(atlas, slot);
    owned = false;
    return data;
}

void SkeletonCache::record(const std::string& atlas, int slot) {
    // Every write reaches the store at once; the file gets them all in one flush at the end of
    // the frame, however many atlases a scene registers.
    auto& store = eng::Settings::instance();
    store.setBool(flagKey(atlas), true);
    store.setInt(slotKey(atlas), slot);
    eng::logf("%d Created From File index", slot);
    nextSlot_ = slot + 1;
    store.setInt(kNextSlotKey, nextSlot_);
    store.setString(std::to_string(counter_), atlas);
    ++counter_;
    store.setInt(kCounterKey, counter_);
    store.flushSoon();
}

bool SkeletonCache::contains(const std::string& atlas) const {
    return std::any_of(slotOf_.begin(), slotOf_.end(), [&](const auto& e) { return e.first.atlas == atlas; });
}

void SkeletonCache::resetBookkeeping() {
    auto& store = eng::Settings::instance();
    // 1. Clear the flags the last process registered. No process registers more than the table
    // holds, so a larger counter is damage and must not turn into an endless loop.
    const int counter = std::min(store.getInt(kCounterKey), kFirstRegistry + kLastSlot);
    for (int n = kFirstRegistry; n < counter; ++n) {
        const std::string atlas = store.getString(std::to_string(n));
        if (atlas.empty()) continue;
        store.setBool(flagKey(atlas), false);
    }
    // 2. Start state, flushed once with the rest of the launch's writes.
    store.setInt(kNextSlotKey, 1);
    store.setBool(kFirstTimeKey, false);
    store.setInt(kCounterKey, kFirstRegistry);
    store.flushSoon();
}

void SkeletonCache::clear() {
    // Only after every skeleton of the old process is gone: they point into these entries.
    for (Entry& e : table_) e = Entry{};
    slotOf_.clear();
    nextSlot_ = 1;
    counter_ = kFirstRegistry;
}

}  // namespace shell
