#pragma once
// Render-to-texture, headless: records what would be drawn and saves blank images.
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace eng {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int w, int h);
    ~RenderTexture() override;
    bool init() override;
    NodeKind kind() const override { return NodeKind::RenderTexture; }

    void clear(float r, float g, float b, float a);
    void begin();
    // Draws a node with its own node-to-parent transform only.
    void visit(Node* node);
    void end();
    void render() {}
    // Writes a blank PNG of the texture's size into the writable folder.
    bool saveToFile(const std::string& name);
    Sprite* getSprite() const { return sprite_; }

    struct Draw {
        std::string className;
        std::string image;
        Affine transform;
    };
    // What was drawn since the last clear, in order.
    const std::vector<Draw>& lastCapture() const { return content_; }
    const Color4F& clearColor() const { return clear_; }

private:
    int w_ = 0, h_ = 0;
    Sprite* sprite_ = nullptr;  // retained
    Color4F clear_{0, 0, 0, 0};
    static constexpr size_t kMaxDraws = 4096;
    std::vector<Draw> content_;
    bool open_ = false;
};

}  // namespace eng
