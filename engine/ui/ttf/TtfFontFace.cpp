#include "engine/ui/ttf/TtfFontFace.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/ttf/TrueType.h"

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <mutex>

namespace engine {

namespace {

// Only called once the library is open: every font comes from it.
const TrueType& Ttf() {
    return *StartTrueType();
}

// Widths are the sum of the glyphs' own advances and kerning pairs, the way the UI renderer
// places glyphs one by one: TTF_SizeUTF8 counts the synthetic bold's extra width once per string
// (and the italic slant once) where each drawn glyph advances by it, so a centred bold title
// measured with it was drawn off centre.
class TtfFontFace final : public FontFace {
public:
    TtfFontFace(std::shared_ptr<const std::string> bytes, TTF_Font* font, bool fileIsBold,
                std::shared_ptr<const std::string> boldBytes, TTF_Font* boldFont)
        : m_bytes(std::move(bytes)), m_boldBytes(std::move(boldBytes)), m_font(font), m_boldFont(boldFont),
          m_fileIsBold(fileIsBold) {
        m_ascent = static_cast<float>(Ttf().FontAscent(font));
        m_descent = static_cast<float>(-Ttf().FontDescent(font));
        m_lineHeight = static_cast<float>(Ttf().FontLineSkip(font));
    }
    ~TtfFontFace() override {
        Ttf().CloseFont(m_font);
        if (m_boldFont) Ttf().CloseFont(m_boldFont);
    }
    TtfFontFace(const TtfFontFace&) = delete;
    TtfFontFace& operator=(const TtfFontFace&) = delete;

    float Measure(std::string_view utf8, bool bold, bool italic) override {
        if (utf8.empty()) return 0.0f;
        // The same choice as the renderer: the bold cut when there is one, else synthetic bold
        // (never on a file that is bold already).
        TTF_Font* font = bold && m_boldFont ? m_boldFont : m_font;
        int& current = font == m_boldFont ? m_boldStyle : m_style;
        const bool synthetic = bold && !m_boldFont && !m_fileIsBold;
        const int style = (synthetic ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        if (style != current) {
            Ttf().SetFontStyle(font, style);
            current = style;
        }
        int pen = 0;
        uint32_t previous = 0;
        for (size_t i = 0; i < utf8.size();) {
            uint32_t cp = NextCodepoint(utf8, i);
            if (cp == '\n' || cp == '\r') continue;
            if (!Ttf().GlyphIsProvided32(font, cp)) cp = 0xFFFD;
            if (previous) pen += Ttf().GetFontKerningSizeGlyphs32(font, previous, cp);
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (Ttf().GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) pen += advance;
            previous = cp;
        }
        return static_cast<float>(pen);
    }
    float ascent() const override { return m_ascent; }
    float descent() const override { return m_descent; }
    float lineHeight() const override { return m_lineHeight; }

private:
    std::shared_ptr<const std::string> m_bytes; // SDL2_ttf reads glyphs from it lazily
    std::shared_ptr<const std::string> m_boldBytes;
    TTF_Font* m_font;
    TTF_Font* m_boldFont; // may be null
    bool m_fileIsBold;
    int m_style = TTF_STYLE_NORMAL;
    int m_boldStyle = TTF_STYLE_NORMAL;
    float m_ascent = 0.0f, m_descent = 0.0f, m_lineHeight = 0.0f;
};

TTF_Font* OpenFont(const std::shared_ptr<const std::string>& bytes, int pixelSize, const std::string& name) {
    if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) return nullptr;
    TTF_Font* font = Ttf().OpenFontRW(rw, 1, pixelSize);
    if (!font) Log::Error("Fonts: '" + name + "' is not a readable font: " + Ttf().GetError());
    return font;
}

} // namespace

std::unique_ptr<FontFace> OpenTtfFace(std::shared_ptr<const std::string> bytes, int pixelSize,
                                      const std::string& name, std::shared_ptr<const std::string> boldBytes,
                                      const std::string& boldName) {
    if (!StartTrueType()) return nullptr;
    TTF_Font* font = OpenFont(bytes, pixelSize, name);
    if (!font) return nullptr;
    TTF_Font* bold = boldBytes ? OpenFont(boldBytes, pixelSize, boldName) : nullptr;
    if (!bold) boldBytes.reset();
    return std::make_unique<TtfFontFace>(std::move(bytes), font, FontLibrary::IsBoldFile(name),
                                         std::move(boldBytes), bold);
}

} // namespace engine
