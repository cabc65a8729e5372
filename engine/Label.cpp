/*
 * Builds text nodes and sizes them by arithmetic on character and line counts, with no font data
 * involved. Both factories share one helper and differ only in the flag they set. A change of
 * text, size or box goes through relayout, so the content size follows it.
 */
#include "engine/Label.h"

#include <algorithm>

#include "engine/Assets.h"

namespace eng {

namespace {
size_t utf8Length(const std::string& s, size_t from, size_t to) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character, so counting the others gives code points: é
    // as two bytes counts once.
    for (size_t i = from; i < to; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

Label* makeLabel(const std::string& text, const std::string& font, float size, const Size& box, TextHAlign h,
                 TextVAlign v, bool system) {
    auto* l = makeAutoreleased<Label>();
    Assets::instance().hasFont(font);
    l->setAlignment(h, v);
    l->setDimensions(box.width, box.height);
    l->setSystemFontSize(size);
    l->setString(text);
    (void)system;
    return l;
}
}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   const Size& box, TextHAlign h, TextVAlign v) {
    Label* l = makeLabel(text, font, size, box, h, v, true);
    l->font_ = font;
    l->system_ = true;
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size, const Size& box,
                            TextHAlign h, TextVAlign v) {
    Label* l = makeLabel(text, fontFile, size, box, h, v, false);
    l->font_ = fontFile;
    l->system_ = false;
    return l;
}

bool Label::init() {
    className_ = "Label";
    anchor_ = {0.5f, 0.5f};
    return true;
}

// For "ab\ncde" at size 20 the longest line has 3 characters and there are 2 lines, giving 30 by
// 40. A trailing newline adds an empty line to the height.
Size Label::measure(const std::string& text, float size) {
    if (text.empty()) return {};
    size_t lines = 0, longest = 0, start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string::npos ? text.size() : nl;
        longest = std::max(longest, utf8Length(text, start, end));
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return {0.5f * size * static_cast<float>(longest), size * static_cast<float>(lines)};
}

void Label::relayout() {
    // Both sides must be positive: a box of 200 by 0 is ignored and the text is measured.
    if (box_.width > 0 && box_.height > 0)
        setContentSize(box_);
    else
        setContentSize(measure(text_, size_));
}

void Label::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void Label::setSystemFontSize(float s) {
    size_ = s;
    relayout();
}

void Label::setDimensions(float w, float h) {
    box_ = {w, h};
    relayout();
}

}  // namespace eng
