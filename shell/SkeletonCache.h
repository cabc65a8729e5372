#pragma once
// Parsed skeleton data, loaded once per skeleton file, atlas file and scale and kept for the
// life of the process. Every skeleton made from a cached pair is built over the same data and
// disposes of none of it. The settings store mirrors the table, with one flush for all the
// bookkeeping of a frame; the launch clears the previous process's mirror.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/Skeleton.h"

namespace shell {

class SkeletonCache {
public:
    static SkeletonCache& instance();

    // Bookkeeping keys in the settings store. The registry entries are keyed by the bare decimal
    // number ("1000", "1001", ...).
    static constexpr const char* kFlagPrefix = "SkeletonCache_Cached_";  // + atlas: bool
    static constexpr const char* kSlotPrefix = "SkeletonCache_Slot_";    // + atlas: int
    static constexpr const char* kNextSlotKey = "SkeletonCache_NextSlot";
    static constexpr const char* kCounterKey = "SkeletonCache_Counter";
    static constexpr const char* kFirstTimeKey = "SkeletonCache_FirstTime";
    static std::string flagKey(const std::string& atlas) { return kFlagPrefix + atlas; }
    static std::string slotKey(const std::string& atlas) { return kSlotPrefix + atlas; }

    static constexpr int kFirstRegistry = 1000;
    // The table has 200 places; place 0 is never used.
    static constexpr int kPlaces = 200;
    static constexpr int kLastSlot = kPlaces - 1;

    // Puts load() on the runtime's loader hook.
    void install();
    // The runtime's loader: the node's data from the cache, parsing the pair on first use.
    const eng::SkeletonData* load(eng::SkeletonNode* node, const std::string& json, const std::string& atlas,
                                  float scale, bool& owned);
    // The launch's reset of the stored bookkeeping.
    void resetBookkeeping();
    // New process: the table empties and the slots start again at 1.
    void clear();

    // Whether some skeleton file was cached with this atlas, or this very pair at this scale.
    bool contains(const std::string& atlas) const;
    bool contains(const std::string& json, const std::string& atlas, float scale) const {
        return slotOf_.count(Key{json, atlas, scale}) != 0;
    }
    size_t size() const { return slotOf_.size(); }

private:
    struct Entry {
        std::unique_ptr<eng::Atlas> atlas;
        std::unique_ptr<eng::AttachmentLoader> loader;
        std::unique_ptr<eng::SkeletonData> data;
    };
    void record(const std::string& atlas, int slot);

    struct Key {
        std::string json;
        std::string atlas;
        float scale;
        bool operator<(const Key& o) const {
            if (atlas != o.atlas) return atlas < o.atlas;
            if (json != o.json) return json < o.json;
            return scale < o.scale;
        }
    };

    std::array<Entry, kPlaces> table_;
    std::map<Key, int> slotOf_;
    // Kept in memory: the store only mirrors them, so a damaged store cannot steer the table.
    int nextSlot_ = 1;
    int counter_ = kFirstRegistry;
};

}  // namespace shell
