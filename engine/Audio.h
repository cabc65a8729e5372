#pragma once
// The audio engine stand-in: no sound is made, every operation is journaled.
#include <map>
#include <string>

namespace eng {

class Audio {
public:
    static Audio& instance();

    // Effects. Ids start at 1 and are never reused within a process.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);  // 0, unknown or already stopped: nothing
    void stopAllEffects();         // also ends paused effects
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float v);
    float effectsVolume() const { return effectsVolume_; }

    // Background music: a request replaces (or restarts) the current track.
    void playMusic(const std::string& file, bool loop = true);
    void setMusicVolume(float v);
    float musicVolume() const { return musicVolume_; }
    const std::string& currentMusic() const { return music_; }

    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };
    // Effects started and not stopped, by id.
    const std::map<unsigned, Effect>& playing() const { return playing_; }
    bool isPlaying(const std::string& file) const;

    void reset();  // new-process reset: ids restart at 1

private:
    std::map<unsigned, Effect> playing_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::string music_;
};

}  // namespace eng
