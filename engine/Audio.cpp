#include "engine/Audio.h"

#include <cstdio>

#include "engine/Journal.h"

namespace eng {

namespace {

std::string volumeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

// Pitch, pan and gain are always the defaults in the game and change nothing headless.
unsigned Audio::playEffect(const std::string& file, bool loop, float /*pitch*/, float /*pan*/,
                           float /*gain*/) {
    const unsigned id = nextId_++;
    // An empty name plays nothing: it gets its id and its journal line, but it never stands
    // in playing(), so a later stop of that id is a stop of an unknown id.
    if (!file.empty()) playing_[id] = Effect{file, loop, false};
    Journal::instance().record("sound play", file, loop ? "loop" : "", id);
    return id;
}

void Audio::stopEffect(unsigned id) {
    auto it = playing_.find(id);
    if (it == playing_.end()) return;
    Journal::instance().record("sound stop", it->second.file, {}, id);
    playing_.erase(it);
}

void Audio::stopAllEffects() {
    Journal& journal = Journal::instance();
    journal.record("sound stop-all");
    for (const auto& entry : playing_) journal.record("sound stop", entry.second.file, "all", entry.first);
    playing_.clear();
}

void Audio::pauseAllEffects() {
    Journal::instance().record("sound pause-all");
    for (auto& entry : playing_) entry.second.paused = true;
}

void Audio::resumeAllEffects() {
    Journal::instance().record("sound resume-all");
    for (auto& entry : playing_) entry.second.paused = false;
}

void Audio::setEffectsVolume(float v) {
    effectsVolume_ = v;
    Journal::instance().record("effects volume", {}, volumeText(v));
}

void Audio::playMusic(const std::string& file, bool loop) {
    // The same track again restarts it: journaled like any other start.
    music_ = file;
    Journal::instance().record("music start", file, loop ? "loop" : "");
}

void Audio::setMusicVolume(float v) {
    musicVolume_ = v;
    Journal::instance().record("music volume", {}, volumeText(v));
}

// Started and not stopped; a paused effect still counts.
bool Audio::isPlaying(const std::string& file) const {
    for (const auto& entry : playing_) {
        if (entry.second.file == file) return true;
    }
    return false;
}

void Audio::reset() {
    playing_.clear();
    nextId_ = 1;
    effectsVolume_ = 1.0f;
    musicVolume_ = 1.0f;
    music_.clear();
}

}  // namespace eng
