#pragma once
// Chooses the fonts of the active language: the language table names a font set in its "FONT"
// entry, and the set with that id supplies the standard, bold and counter fonts. One instance,
// created with the UI; the table's characters may arrive before or after it, and the fonts are
// chosen once both are there. Fonts are named by resource path here; loading them and preparing
// their glyphs is the UI's work, reached through the glyph request.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class FontType : int32_t { normal = 0, bold = 1, universal = 2, counter = 3, undef = 4, numFonts = 5 };

struct FontSet {
    std::string id;
    std::string fontStd;
    std::string fontBold;
    std::string fontCounter;
};

class FontManager {
public:
    // Asked to make every character of `characters` ready in `font`.
    using GlyphRequest = std::function<void(const std::string& font, const std::string& characters)>;

    explicit FontManager(std::vector<FontSet> fontsets, GlyphRequest prepareGlyphs = {});
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // counter -> fontCounter, bold -> fontBold, anything else -> fontStd.
    static const std::string& GetFont(FontType type);
    static void SetLocaChars(std::string chars, std::string fontID);
    static void Init();

    static const std::string& fontStd();
    static const std::string& fontBold();
    static const std::string& fontCounter();
    static int32_t activeSet();
    static const std::string& locaChars() { return s_locaChars; }
    static const std::string& fontID() { return s_fontID; }
    static FontManager* instance() { return s_instance; }
    // Forgets the characters and font id handed over by the text service (a fresh start).
    static void ClearLocaChars();

    const std::vector<FontSet>& fontsets() const { return m_fontsets; }

private:
    void InitFonts();

    static inline FontManager* s_instance = nullptr;
    static inline std::string s_locaChars;
    static inline std::string s_fontID;
    static inline bool s_haveLocaChars = false;

    std::vector<FontSet> m_fontsets;
    GlyphRequest m_prepareGlyphs;
    FontSet m_active;
    int32_t m_activeSet = 0;
};
