/*
 * Loads skeleton and atlas files and plays their animations on nodes as timed entries with a queue
 * per track. SkeletonNode::create() gets its data from the installed loader, or from the default
 * one that parses both files, then copies the slots into the node so that they can change without
 * touching the data. Track entries and slots keep plain pointers into that data, so it must live
 * as long as the node. init() puts the node in one list and gives the Director the function that
 * walks it and calls advance(). Advancing moves entries along the queues and counts their time; it
 * poses no bones.
 */
#include "engine/Skeleton.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "engine/Pool.h"

namespace eng {

namespace {

using nlohmann::json;

// Tracks 0 to 7 are accepted. setAnimation() and addAnimation() return null for other numbers,
// before a track is made or anything is logged.
constexpr int kMaxTracks = 8;
// Zero-length entries could otherwise hand over to each other for ever inside one advance.
constexpr int kMaxTransitionsPerAdvance = 64;
// The frame model's completion tolerance: sums of 1/60 land a hair short of whole seconds.
constexpr double kEps = 1e-6;

// Keyed by the file name as the caller gave it, not by the resolved path, so parseCount() must be
// asked with the same spelling.
std::map<std::string, int>& parseCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

}  // namespace

// Every skeleton node in the order made, advanced in that order; null where one was destroyed
// until the gaps are many.
struct SkeletonList {
    // Invariant: a listed node's listed_ is its index here. Removal therefore needs no search, and
    // whatever moves an element must update its listed_ too.
    std::vector<SkeletonNode*> nodes;
    size_t gaps = 0;

    // Adding a node that is already listed does nothing, so it cannot be advanced twice in a
    // frame.
    void add(SkeletonNode* n) {
        if (n->listed_ != SkeletonNode::kUnlisted) return;
        n->listed_ = nodes.size();
        nodes.push_back(n);
    }
    // Leaves a null instead of erasing, as erasing would shift the nodes behind and make their
    // listed_ wrong. A node that is not listed is ignored.
    void remove(SkeletonNode* n) {
        if (n->listed_ == SkeletonNode::kUnlisted) return;
        nodes[n->listed_] = nullptr;
        n->listed_ = SkeletonNode::kUnlisted;
        ++gaps;
        if (worthCompacting(gaps, nodes.size() - gaps)) close();
    }
    // Drops the nulls and gives the nodes that stay their new index. Without that, a later
    // remove() would clear some other node's place.
    void close() {
        sweep(nodes, [](SkeletonNode* n, size_t at) {
            if (!n) return false;
            n->listed_ = at;
            return true;
        });
        gaps = 0;
    }
};

namespace {

// Never destroyed: nodes may outlive static destruction order.
SkeletonList& registry() {
    static auto* list = new SkeletonList();
    return *list;
}

// Empty until setSkeletonLoader() fills it; create() uses the default loader while it is empty.
SkeletonLoader& loaderHook() {
    static SkeletonLoader hook;
    return hook;
}

// The size test comes first because the subtraction would wrap round for a string shorter than the
// tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes what follows the last slash and cuts a final ".json": "units/hero.json" gives "hero",
// while "hero.txt" stays as it is.
std::string stripJson(const std::string& file) {
    std::string base = file;
    const auto slash = base.find_last_of('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    if (endsWith(base, ".json")) base.resize(base.size() - 5);
    return base;
}

// Skeleton files live in "<asset folder>/skeletons/"; an absolute path is taken as it is.
std::string resolve(const std::string& file) {
    if (!file.empty() && file[0] == '/') return file;
    return Assets::instance().path("skeletons/" + file);
}

// Appends to out, which may hold part of the file when false is returned. The stat() check turns
// away directories, which some systems let fopen() open.
bool readWhole(const std::string& path, std::string& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[8192];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // The error flag has to be read before fclose(), after which the stream must not be touched.
    // fread() returning 0 does not tell an error from the end of the file.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The type is tested first, since get<double>() throws on a value such as a string.
bool finiteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The carriage return is in the set, so files with Windows line ends read the same. A line of
// blanks alone gives an empty string.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string entryText(int track, const TrackEntry& e) {
    std::string text = "track " + std::to_string(track) + " " + e.name();
    if (e.loop) text += " loop";
    return text;
}

// Goes through the list by creation order. Null gaps and nodes that are not running are passed
// over, so the latter keep their animation times as they were.
void advanceAll(double dt, unsigned long long /*frame*/) {
    auto& nodes = registry().nodes;
    // Advancing runs no game code, so the list cannot change under the loop.
    for (SkeletonNode* n : nodes) {
        if (n && n->isRunning()) n->advance(dt);
    }
}

}  // namespace

// --- data ---

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

const SlotData* SkeletonData::findSlot(const std::string& name) const {
    for (const auto& s : slots_)
        if (s.name == name) return &s;
    return nullptr;
}

const BoneData* SkeletonData::findBone(const std::string& name) const {
    for (const auto& b : bones_)
        if (b.name == name) return &b;
    return nullptr;
}

// Looks up with find() because operator[] would add an entry for a file that was never parsed.
int parseCount(const std::string& file) {
    auto it = parseCounts().find(file);
    return it == parseCounts().end() ? 0 : it->second;
}

void resetParseCounts() { parseCounts().clear(); }

// The caller owns the result. The first line that is not blank must begin with "atlas"; each later
// one that is not blank becomes a region name, trimmed. valid() stays false if the file cannot be
// read or has no header.
Atlas* Atlas::parse(const std::string& file) {
    auto* atlas = new Atlas();
    atlas->file_ = file;
    // Counted before the file is read, so an attempt on a missing file counts as well.
    ++parseCounts()[file];
    std::string text;
    if (!readWhole(resolve(file), text)) {
        Log::instance().missing("skeleton", file);
        return atlas;
    }
    size_t pos = 0;
    bool header = false;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = trim(text.substr(pos, end - pos));
        // Stepping past the line end also ends the loop: without a final newline, end is
        // text.size() and pos becomes one more than that.
        pos = end + 1;
        if (line.empty()) continue;
        if (!header) {
            if (line.compare(0, 5, "atlas") != 0) break;
            header = true;
            continue;
        }
        atlas->regions_.push_back(line);
    }
    if (!header) {
        atlas->regions_.clear();
        // There, but not an atlas: a damaged file, not a missing one.
        Log::instance().bad("skeleton", file, "no \"atlas\" header");
        return atlas;
    }
    atlas->valid_ = true;
    return atlas;
}

// The caller owns the result. Sections are read independently: a bad entry is skipped and the good
// ones around it are kept, so the data may be partly filled.
SkeletonData* SkeletonReader::readFile(const std::string& file) {
    auto* data = new SkeletonData();
    data->name_ = stripJson(file);
    ++parseCounts()[file];

    std::string text;
    if (!readWhole(resolve(file), text)) {
        Log::instance().missing("skeleton", file);
        return data;
    }
    // There but unusable is told apart from not there, so that the real fault is the one named.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        Log::instance().bad("skeleton", file, doc.is_discarded() ? "not JSON" : "not a JSON object");
        return data;
    }
    // Multiplies the box and the bone positions; durations and colours are taken as they stand.
    const float s = scale_;
    const char* fname = file.c_str();

    auto box = doc.find("box");
    if (box != doc.end()) {
        if (box->is_array() && box->size() == 4 && std::all_of(box->begin(), box->end(), finiteNumber)) {
            // With box [2, 0, 10, 20] and scale -1, x is -2 and w is -10. The corner moves first,
            // to -12, and then w becomes 10, so the rectangle covers the mirrored area.
            float x = (*box)[0].get<float>() * s, y = (*box)[1].get<float>() * s;
            float w = (*box)[2].get<float>() * s, h = (*box)[3].get<float>() * s;
            // A negative reader scale flips the box; keep it a proper rectangle.
            if (w < 0) x += w, w = -w;
            if (h < 0) y += h, h = -h;
            data->box_ = Rect(x, y, w, h);
        } else {
            logf("skeleton: bad box in %s", fname);
        }
    }

    auto slots = doc.find("slots");
    if (slots != doc.end() && slots->is_array()) {
        for (const auto& v : *slots) {
            auto name = v.is_object() ? v.find("name") : v.end();
            if (!v.is_object() || name == v.end() || !name->is_string()) {
                logf("skeleton: bad slot entry in %s", fname);
                continue;
            }
            SlotData slot;
            slot.name = name->get<std::string>();
            auto color = v.find("color");
            if (color != v.end()) {
                // A bad colour costs the slot its colour, not its place: the slot is still added,
                // with the default colour.
                if (color->is_array() && color->size() == 4 &&
                    std::all_of(color->begin(), color->end(), finiteNumber)) {
                    slot.color = {(*color)[0].get<float>(), (*color)[1].get<float>(),
                                  (*color)[2].get<float>(), (*color)[3].get<float>()};
                } else {
                    logf("skeleton: bad slot colour %s in %s", slot.name.c_str(), fname);
                }
            }
            auto att = v.find("attachment");
            if (att != v.end() && att->is_string()) {
                slot.attachment = att->get<std::string>();
                // An empty attachment name means the same as none, as it does in setAttachment().
                slot.hasAttachment = !slot.attachment.empty();
            }
            data->slots_.push_back(std::move(slot));
        }
    } else if (slots != doc.end()) {
        logf("skeleton: bad slots in %s", fname);
    }

    auto bones = doc.find("bones");
    if (bones != doc.end() && bones->is_array()) {
        for (const auto& v : *bones) {
            auto name = v.is_object() ? v.find("name") : v.end();
            if (!v.is_object() || name == v.end() || !name->is_string()) {
                logf("skeleton: bad bone entry in %s", fname);
                continue;
            }
            // A coordinate that is absent or not a finite number stays 0, and the bone is kept.
            BoneData bone;
            bone.name = name->get<std::string>();
            auto x = v.find("x"), y = v.find("y");
            if (x != v.end() && finiteNumber(*x)) bone.x = x->get<float>() * s;
            if (y != v.end() && finiteNumber(*y)) bone.y = y->get<float>() * s;
            data->bones_.push_back(std::move(bone));
        }
    }

    auto anims = doc.find("animations");
    if (anims != doc.end() && anims->is_array()) {
        for (const auto& v : *anims) {
            auto name = v.is_object() ? v.find("name") : v.end();
            auto dur = v.is_object() ? v.find("duration") : v.end();
            // The order matters: the duration is compared only once it is known to be a number.
            // Zero is allowed, which is why dueTime() guards its division and advance() limits its
            // handovers.
            if (!v.is_object() || name == v.end() || !name->is_string() || dur == v.end() ||
                !finiteNumber(*dur) || dur->get<double>() < 0.0) {
                logf("skeleton: bad animation entry in %s", fname);
                continue;
            }
            data->animations_.push_back({name->get<std::string>(), dur->get<double>()});
        }
    } else if (anims != doc.end()) {
        logf("skeleton: bad animations in %s", fname);
    }
    return data;
}

// --- loader hook ---

SkeletonLoader defaultSkeletonLoader() {
    // Each call parses anew and shares nothing, so the node is told to own the data and its
    // destructor deletes it.
    return [](SkeletonNode*, const std::string& jsonFile, const std::string& atlasFile, float scale,
              bool& owned) -> const SkeletonData* {
        // The data keeps no reference to the atlas or its loader, so they go right away.
        std::unique_ptr<Atlas> atlas(Atlas::parse(atlasFile));
        AttachmentLoader attachments(atlas.get());
        const SkeletonData* data = nullptr;
        {
            SkeletonReader reader(&attachments);
            reader.setScale(scale);
            data = reader.readFile(jsonFile);
        }
        owned = true;
        return data;
    };
}

// Affects nodes created from now on. Passing an empty function brings the default loader back.
void setSkeletonLoader(SkeletonLoader loader) { loaderHook() = std::move(loader); }

// Returns a reference, so the case without an animation needs a string that outlives the call.
const std::string& TrackEntry::name() const {
    static const std::string none;
    return animation ? animation->name : none;
}

// --- node ---

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto* node = new SkeletonNode();
    node->name_ = stripJson(jsonFile);
    // Deleting the node also takes it off the list if init() had already put it there.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    bool owned = false;
    const SkeletonData* data = nullptr;
    if (loaderHook()) {
        data = loaderHook()(node, jsonFile, atlasFile, scale, owned);
    } else {
        data = defaultSkeletonLoader()(node, jsonFile, atlasFile, scale, owned);
    }
    // A loader may return null. The node then shares one static empty data object, and owned is
    // forced to false because the destructor must not delete a static.
    if (!data) {
        static const SkeletonData empty;
        data = &empty;
        owned = false;
    }
    node->data_ = data;
    node->ownsData_ = owned;
    // Must follow the assignment of data_, which the slots are copied from.
    node->setSlotsToSetupPose();
    node->autorelease();
    return node;
}

// Every node sets the same advance function, so repeating it changes nothing, and no separate
// start-up call is needed here.
bool SkeletonNode::init() {
    className_ = "Skeleton";
    registry().add(this);
    Director::instance().setSkeletonAdvance(advanceAll);
    return true;
}

// Leaves the list first, so that advanceAll() finds no dangling pointer. Slots and track entries
// still point into the data when it is deleted, but their own destruction does not follow those
// pointers.
SkeletonNode::~SkeletonNode() {
    registry().remove(this);
    if (ownsData_) delete data_;
}

// The index must not be negative; callers check it. Asking for track 3 first also makes empty
// tracks 0 to 2. Growing the vector invalidates Track references, but TrackEntry pointers survive
// because the entries are held by unique_ptr.
SkeletonNode::Track& SkeletonNode::track(int i) {
    if (static_cast<size_t>(i) >= tracks_.size()) tracks_.resize(static_cast<size_t>(i) + 1);
    return tracks_[static_cast<size_t>(i)];
}

namespace {

// When `next` starts, counted from the start of `cur`, given that it became the entry right
// behind `cur` at `ref` seconds into `cur`. A moment already past means the next advance.
double dueTime(const TrackEntry& cur, const TrackEntry& next, double ref) {
    double due = 0.0;
    // A positive delay takes precedence over the current entry's length: a delay of 3 behind a
    // one-second one-shot starts the next entry at 3.
    if (next.delay > 0.0) {
        due = next.delay;
    } else {
        const double d = cur.animation ? cur.animation->duration : 0.0;
        // A one-shot is followed at its end. A loop without length is treated alike, which also
        // avoids dividing by zero below.
        if (!cur.loop || d <= 0.0) {
            due = d;
        } else {
            // The end of the pass that is playing; a pass ending exactly now counts as that pass.
            due = d * std::max(1.0, std::ceil((ref - kEps) / d));
        }
    }
    // For a two-second loop, ref 4.5 gives ceil(2.25) = 3 passes, so due is 6; ref 4.0 gives 2
    // passes, so due is 4, which is now. A one-second one-shot with ref 5 has due raised from 1 to
    // 5.
    return std::max(due, ref);
}

}  // namespace

// The track owns the returned entry; the pointer dies when the entry is replaced, cleared or
// followed by the next one.
TrackEntry* SkeletonNode::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) return nullptr;
    const AnimationData* anim = data_ ? data_->findAnimation(name) : nullptr;
    if (!anim) {
        Log::instance().missing("animation", name + " (" + name_ + ")");
        return nullptr;
    }
    Track& t = track(trackIndex);
    t.queue.clear();
    t.current = std::make_unique<TrackEntry>();
    t.current->animation = anim;
    t.current->loop = loop;
    t.current->started = true;
    t.sinceStart = 0.0;
    t.nextDue = 0.0;
    Journal::instance().record("animation set", name_, entryText(trackIndex, *t.current));
    return t.current.get();
}

TrackEntry* SkeletonNode::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) return nullptr;
    const AnimationData* anim = data_ ? data_->findAnimation(name) : nullptr;
    if (!anim) {
        Log::instance().missing("animation", name + " (" + name_ + ")");
        return nullptr;
    }
    Track& t = track(trackIndex);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = anim;
    entry->loop = loop;
    // A negative, infinite or NaN delay becomes 0, which means following the entry before.
    entry->delay = std::isfinite(delay) && delay > 0.0f ? delay : 0.0;
    TrackEntry* raw = entry.get();
    Journal::instance().record("animation queued", name_, entryText(trackIndex, *raw));
    // With nothing to wait for, the delay is not applied. The journal gets both a queued and a
    // started record.
    if (!t.current) {
        raw->started = true;
        t.current = std::move(entry);
        t.sinceStart = 0.0;
        Journal::instance().record("animation started", name_, entryText(trackIndex, *raw));
        return raw;
    }
    t.queue.push_back(std::move(entry));
    // nextDue describes the front of the queue alone. Entries further back get their time in
    // advance(), once they reach the front and the entry before them is known to have started.
    if (t.queue.size() == 1) t.nextDue = dueTime(*t.current, *raw, t.sinceStart);
    return raw;
}

TrackEntry* SkeletonNode::getCurrent(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)].current.get();
}

void SkeletonNode::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

// Destroys the entries, so pointers from setAnimation(), addAnimation() or getCurrent() for this
// track end here. The Track itself stays, empty.
void SkeletonNode::clearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(trackIndex)];
    t.current.reset();
    t.queue.clear();
    t.sinceStart = 0.0;
    t.nextDue = 0.0;
}

size_t SkeletonNode::queuedCount(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return 0;
    return tracks_[static_cast<size_t>(trackIndex)].queue.size();
}

std::vector<const TrackEntry*> SkeletonNode::queueOf(int trackIndex) const {
    std::vector<const TrackEntry*> out;
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return out;
    const Track& t = tracks_[static_cast<size_t>(trackIndex)];
    // Without a current entry there is no queue either: addAnimation() fills the current one
    // first, and clearTrack() drops both.
    if (!t.current) return out;
    out.reserve(t.queue.size() + 1);
    out.push_back(t.current.get());
    for (const auto& e : t.queue) out.push_back(e.get());
    return out;
}

void SkeletonNode::advance(double dt) {
    // A time scale of 0 or below gives a step of 0, though an entry that is already due still
    // starts.
    double step = dt * static_cast<double>(timeScale_);
    if (!(step > 0.0)) step = 0.0;  // also NaN: time never runs backwards
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        Track& t = tracks_[ti];
        double remaining = step;
        for (int n = 0; t.current && !t.queue.empty() && n < kMaxTransitionsPerAdvance; ++n) {
            // Example: a one-second one-shot at 0.9 with a step of 0.25 reaches 1.15, past nextDue
            // 1.0. It uses 0.1, and the next entry begins with the 0.15 left. The min() keeps the
            // remainder from going negative when the tolerance lets an entry start a hair early.
            if (t.sinceStart + remaining < t.nextDue - kEps) break;
            // The next entry starts inside this advance and gets what is left of it.
            const double used = std::min(remaining, std::max(0.0, t.nextDue - t.sinceStart));
            remaining -= used;
            // Frees the entry that was playing, so callers must not keep its pointer across an
            // advance.
            t.current = std::move(t.queue.front());
            t.queue.pop_front();
            t.current->started = true;
            t.sinceStart = 0.0;
            Journal::instance().record("animation started", name_,
                                       entryText(static_cast<int>(ti), *t.current));
            if (!t.queue.empty()) t.nextDue = dueTime(*t.current, *t.queue.front(), 0.0);
        }
        if (!t.current) continue;
        t.sinceStart += remaining;
        TrackEntry& e = *t.current;
        // A looping entry's time is not wrapped: after 5 seconds a two-second loop has time 5,
        // while a one-second one-shot stays at 1.
        const double d = e.animation ? e.animation->duration : 0.0;
        // A finished one-shot holds its last frame.
        e.time = e.loop ? t.sinceStart : std::min(t.sinceStart, d);
    }
}

// The pointer goes into slots_ and is lost when setSlotsToSetupPose() refills it.
Slot* SkeletonNode::findSlot(const std::string& name) {
    for (auto& s : slots_)
        if (s.data && s.data->name == name) return &s;
    return nullptr;
}

// An unknown slot is ignored without a log line, and the attachment name is not checked against
// the atlas.
void SkeletonNode::setAttachment(const std::string& slot, const std::string& attachment) {
    Slot* s = findSlot(slot);
    if (!s) return;
    s->attachment = attachment;
    s->hasAttachment = !attachment.empty();
}

// Rebuilds the slots from the data, dropping colours and attachments changed since. Tracks are
// left alone.
void SkeletonNode::setSlotsToSetupPose() {
    slots_.clear();
    if (!data_) return;
    slots_.reserve(data_->slots().size());
    for (const auto& sd : data_->slots()) slots_.push_back({&sd, sd.color, sd.attachment, sd.hasAttachment});
}

const BoneData* SkeletonNode::findBone(const std::string& name) const {
    return data_ ? data_->findBone(name) : nullptr;
}

// The box comes straight from the data, so the playing animation does not change it.
Rect SkeletonNode::localBox() const { return data_ ? data_->box() : Rect(); }

}  // namespace eng
