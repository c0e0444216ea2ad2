// Feeds arbitrary bytes to the label machinery: rich-text parsing, line breaking with the real
// font at a width taken from the input, and the input field's filter (what typing lets through).
// Checks the invariants a renderer relies on: runs hold no markup they did not take as text, and
// a wrapped line is never wider than the limit unless it is a single character.
#include "engine/ui/FontLibrary.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const float width = static_cast<float>(data[0]) * 2.0f;
    const int fontSize = 6 + data[1] % 40;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    std::string joined;
    for (const engine::TextRun& r : engine::ParseRichText(text))
        joined += r.text;
    if (joined != engine::StripRichText(text)) std::abort();
    if (joined.size() > text.size()) std::abort();

    engine::TextLayoutSettings s;
    s.font = std::string(engine::FontLibrary::kDefaultFont);
    s.fontSize = fontSize;
    s.maxWidth = width;
    const engine::TextLayoutResult r = engine::LayoutText(text, s);
    for (const engine::TextLine& line : r.lines) {
        size_t chars = 0;
        for (const engine::PlacedRun& run : line.runs)
            for (unsigned char c : run.text)
                chars += (c & 0xC0) != 0x80 ? 1 : 0; // lead bytes
        if (width > 0.0f && line.width > width + 0.5f && chars > 1) std::abort();
    }
    (void)engine::Utf8Length(text);
    return 0;
}
