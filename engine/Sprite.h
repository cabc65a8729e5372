#pragma once
// Image nodes: a sprite shows one image from the manifest; its size is the image's.
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"

namespace eng {

class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    static Sprite* create();  // empty: no image, 0 x 0, never hit
    static Sprite* createWithTexture(const Texture* texture);
    bool init() override;
    bool initWithFile(const std::string& file);
    NodeKind kind() const override { return NodeKind::Sprite; }

    // Position, scale and anchor stay; the content size becomes the new image's.
    void setImage(const std::string& file);
    void setTexture(const std::string& file) { setImage(file); }
    void setTexture(const Texture* texture);
    const std::string& imageName() const { return image_; }

    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(int src, int dst) {
        blendSrc_ = src;
        blendDst_ = dst;
    }

private:
    std::string image_;
    bool flipX_ = false, flipY_ = false;
    int blendSrc_ = 1, blendDst_ = 0x0303;
};

}  // namespace eng
