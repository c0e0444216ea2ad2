#include "engine/ui/ttf/TtfFontFace.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <limits>
#include <mutex>

namespace engine {

namespace {

bool EnsureTtf() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!ok) Log::Error(std::string("Fonts: the TrueType library did not start: ") + TTF_GetError());
    });
    return ok;
}

class TtfFontFace final : public FontFace {
public:
    TtfFontFace(std::shared_ptr<const std::string> bytes, TTF_Font* font)
        : m_bytes(std::move(bytes)), m_font(font) {
        m_ascent = static_cast<float>(TTF_FontAscent(font));
        m_descent = static_cast<float>(-TTF_FontDescent(font));
        m_lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    }
    ~TtfFontFace() override { TTF_CloseFont(m_font); }
    TtfFontFace(const TtfFontFace&) = delete;
    TtfFontFace& operator=(const TtfFontFace&) = delete;

    float Measure(std::string_view utf8, bool bold, bool italic) override {
        if (utf8.empty()) return 0.0f;
        const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        if (style != m_style) {
            TTF_SetFontStyle(m_font, style);
            m_style = style;
        }
        m_scratch.assign(utf8.data(), utf8.size()); // SDL2_ttf wants a terminated string
        int w = 0, h = 0;
        if (TTF_SizeUTF8(m_font, m_scratch.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    }
    float ascent() const override { return m_ascent; }
    float descent() const override { return m_descent; }
    float lineHeight() const override { return m_lineHeight; }

private:
    std::shared_ptr<const std::string> m_bytes; // SDL2_ttf reads glyphs from it lazily
    TTF_Font* m_font;
    int m_style = TTF_STYLE_NORMAL;
    std::string m_scratch;
    float m_ascent = 0.0f, m_descent = 0.0f, m_lineHeight = 0.0f;
};

} // namespace

std::unique_ptr<FontFace> OpenTtfFace(std::shared_ptr<const std::string> bytes, int pixelSize,
                                      const std::string& name) {
    if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    if (!EnsureTtf()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) return nullptr;
    TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!font) {
        Log::Error("Fonts: '" + name + "' is not a readable font: " + TTF_GetError());
        return nullptr;
    }
    return std::make_unique<TtfFontFace>(std::move(bytes), font);
}

} // namespace engine
