#pragma once
// The asset manifest (assets/manifest.json and assets/manifest.d/): a size for every image, and the particle
// systems and fonts that exist. Sounds are never looked up.
#include <map>
#include <set>
#include <string>

#include "engine/Types.h"

namespace eng {

class Assets {
public:
    static Assets& instance();

    // Loads "<folder>/manifest.json", then every "<folder>/manifest.d/*.json" in name order;
    // the default folder is the project's assets/.
    void load(const std::string& folder = PELVARO_ASSET_DIR);
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& file) const;  // folder + "/" + file

    // Image size in points. An absolute path is read from its PNG header. A missing name gives
    // 0 x 0 and one "missing image: NAME" line per process.
    Size imageSize(const std::string& name);
    bool hasImage(const std::string& name) const;
    bool hasParticle(const std::string& name);  // logs "missing particle: NAME" once
    bool hasFont(const std::string& name);      // logs "missing font: NAME" once

    const std::map<std::string, Size>& images() const { return images_; }

private:
    void readManifest(const std::string& file);

    std::string folder_;
    bool loaded_ = false;
    std::map<std::string, Size> images_;
    std::set<std::string> particles_;
    std::set<std::string> fonts_;
    std::map<std::string, Size> pathCache_;
};

// File existence on the real file system.
bool fileExists(const std::string& path);
// Width and height from a PNG file's header; false when it is not a readable PNG.
bool readPngSize(const std::string& path, int& w, int& h);
// Writes a blank PNG of the given size (render-to-texture saves, the runner's `image`).
bool writeBlankPng(const std::string& path, int w, int h);

// The texture cache: names to sizes, the same name giving the same texture.
struct Texture {
    std::string name;
    Size size;
};
class TextureCache {
public:
    static TextureCache& instance();
    const Texture* addImage(const std::string& name);
    void removeAllTextures();  // journaled; live sprites keep their images
    void reset();

private:
    std::map<std::string, Texture> textures_;
};

}  // namespace eng
