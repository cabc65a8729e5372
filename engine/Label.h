/*
 * Declares a node that keeps its text, font size and box together with styling values, and derives
 * its content size from the first three. Setters for those three lay the node out again, while
 * alignment, colour, outline, shadow and similar styling are only stored. The font name is kept
 * for reading back and has no effect on the size.
 */
#pragma once
// Text nodes. No glyphs are drawn: the size follows a fixed metric so that layouts and hit
// tests are the same everywhere.
#include <string>

#include "engine/Node.h"

namespace eng {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& box = {}, TextHAlign h = TextHAlign::Left,
                                       TextVAlign v = TextVAlign::Top);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                const Size& box = {}, TextHAlign h = TextHAlign::Left,
                                TextVAlign v = TextVAlign::Top);
    bool init() override;
    NodeKind kind() const override { return NodeKind::Label; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontSize(float s);
    float getFontSize() const { return size_; }
    const std::string& fontName() const { return font_; }
    bool isSystemFont() const { return system_; }
    // Passing zero for either side makes the size follow the text again.
    void setDimensions(float w, float h);
    // No new layout is needed, since alignment does not enter into the size.
    void setAlignment(TextHAlign h, TextVAlign v) {
        hAlign_ = h;
        vAlign_ = v;
    }
    void setTextColor(const Color4F& c) { textColor_ = c; }
    const Color4F& textColor() const { return textColor_; }
    void setBold(bool b) { bold_ = b; }
    void enableOutline(const Color4F& c, int width) {
        outline_ = c;
        outlineWidth_ = width;
    }
    void enableShadow() { shadow_ = true; }
    void setShrinkToFit(bool on) { shrink_ = on; }

    // Width 0.5 x size x the longest line's characters, height size x lines; a box wins.
    static Size measure(const std::string& text, float size);

private:
    // Must run after a change to text_, size_ or box_, otherwise the node keeps its old content
    // size.
    void relayout();
    std::string text_, font_;
    float size_ = 12.0f;
    bool system_ = true;
    Size box_;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    Color4F textColor_;
    Color4F outline_;
    int outlineWidth_ = 0;
    bool bold_ = false, shadow_ = false, shrink_ = false;
};

}  // namespace eng
