#pragma once
// The skeletal-animation runtime: shared skeleton data loaded from a ".json"/".atlas" pair,
// and skeleton nodes with animation tracks and slots over it.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

struct AnimationData {
    std::string name;
    double duration = 0.0;
};

struct SlotData {
    std::string name;
    Color4F color;
    std::string attachment;  // set-up attachment
    bool hasAttachment = false;
};

struct BoneData {
    std::string name;
    float x = 0.0f, y = 0.0f;
};

// A parsed ".atlas": its region names.
class Atlas {
public:
    static Atlas* parse(const std::string& file);  // file name in the asset folder; never null
    const std::string& file() const { return file_; }
    const std::vector<std::string>& regions() const { return regions_; }
    bool valid() const { return valid_; }

private:
    std::string file_;
    std::vector<std::string> regions_;
    bool valid_ = false;
};

// Resolves a skeleton's attachments to an atlas's regions.
class AttachmentLoader {
public:
    explicit AttachmentLoader(Atlas* atlas) : atlas_(atlas) {}
    Atlas* atlas() const { return atlas_; }

private:
    Atlas* atlas_;
};

class SkeletonData {
public:
    const std::string& name() const { return name_; }  // the ".json" file without its extension
    const std::vector<AnimationData>& animations() const { return animations_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const Rect& box() const { return box_; }
    // First exact (case-sensitive) match, or null.
    const AnimationData* findAnimation(const std::string& name) const;
    const SlotData* findSlot(const std::string& name) const;
    const BoneData* findBone(const std::string& name) const;

private:
    friend class SkeletonReader;
    std::string name_;
    std::vector<AnimationData> animations_;
    std::vector<SlotData> slots_;
    std::vector<BoneData> bones_;
    Rect box_;
};

// Reads ".json" skeleton files over an attachment loader, at a scale that multiplies the box.
class SkeletonReader {
public:
    explicit SkeletonReader(AttachmentLoader* /*loader*/) {}
    void setScale(float s) { scale_ = s; }
    // Never null: a missing or unreadable file gives empty data and one log line.
    SkeletonData* readFile(const std::string& file);

private:
    float scale_ = 1.0f;
};

// How many times a file was parsed in this process (atlases and skeleton files).
int parseCount(const std::string& file);
void resetParseCounts();

class SkeletonNode;
// The loader hook: gives a new skeleton node its data. `owned` says whether the node disposes
// of it. The default parses both files for every node.
using SkeletonLoader = std::function<const SkeletonData*(SkeletonNode* node, const std::string& json,
                                                         const std::string& atlas, float scale, bool& owned)>;
void setSkeletonLoader(SkeletonLoader loader);
SkeletonLoader defaultSkeletonLoader();

struct TrackEntry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    double delay = 0.0;  // as queued
    double time = 0.0;   // seconds played
    bool started = false;
    const std::string& name() const;
};

struct Slot {
    const SlotData* data = nullptr;
    Color4F color;
    std::string attachment;
    bool hasAttachment = false;
};

class SkeletonNode : public Node {
public:
    static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                                float scale = 1.0f);
    ~SkeletonNode() override;
    bool init() override;
    NodeKind kind() const override { return NodeKind::Skeleton; }

    const std::string& skeletonName() const { return name_; }
    const SkeletonData* data() const { return data_; }

    // Set replaces the current entry and drops the queue. An unknown name is skipped with a
    // log line and leaves the track as it was (null returned).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queue: on an empty track it starts at once; a delay of 0 follows the entry before it;
    // a positive delay counts from that entry's start.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    TrackEntry* getCurrent(int track = 0);
    void clearTracks();
    void clearTrack(int track);
    size_t queuedCount(int track = 0) const;
    std::vector<const TrackEntry*> queueOf(int track) const;  // current first

    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    Slot* findSlot(const std::string& name);
    const std::vector<Slot>& slots() const { return slots_; }
    // Attachment name, or empty for none.
    void setAttachment(const std::string& slot, const std::string& attachment);
    void setSlotsToSetupPose();
    const BoneData* findBone(const std::string& name) const;

    void setDebugBonesEnabled(bool on) { debugBones_ = on; }

    Rect localBox() const override;

    // Advanced once per frame by the engine; dt is scaled by the time scale here.
    void advance(double dt);

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
        double sinceStart = 0.0;  // since the current entry started
        double nextDue = 0.0;     // when the first queued entry starts, from the current's start
    };
    Track& track(int i);
    std::string name_;
    const SkeletonData* data_ = nullptr;
    bool ownsData_ = false;
    std::vector<Track> tracks_;
    std::vector<Slot> slots_;
    float timeScale_ = 1.0f;
    bool debugBones_ = false;
    // Its place in the advance order, so that making and destroying skeletons costs no search.
    static constexpr size_t kUnlisted = static_cast<size_t>(-1);
    size_t listed_ = kUnlisted;
    friend struct SkeletonList;
};

}  // namespace eng
