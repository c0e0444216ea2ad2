/*
 * Picks one font set by id and hands out its font paths through static getters. The characters and
 * font id sit in static state that outlives the instance, so whichever of the constructor and
 * SetLocaChars runs second triggers InitFonts. That copies the chosen set into the instance and
 * requests its glyphs.
 */
#include "game/services/FontManager.h"

#include "engine/core/Log.h"

namespace {

constexpr const char* kDigits = "0123456789";

// The getters return references, so their fallback without an instance needs static storage.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

} // namespace

FontManager::FontManager(std::vector<FontSet> fontsets, GlyphRequest prepareGlyphs)
    : m_fontsets(std::move(fontsets)), m_prepareGlyphs(std::move(prepareGlyphs)) {
    s_instance = this;
    if (s_haveLocaChars) InitFonts();
}

FontManager::~FontManager() {
    // A newer instance may already hold the slot; destroying the older one must not clear it.
    if (s_instance == this) s_instance = nullptr;
}

const std::string& FontManager::GetFont(FontType type) {
    switch (type) {
    case FontType::counter:
        return fontCounter();
    case FontType::bold:
        return fontBold();
    default:
        return fontStd();
    }
}

void FontManager::SetLocaChars(std::string chars, std::string fontID) {
    s_locaChars = std::move(chars);
    s_fontID = std::move(fontID);
    s_haveLocaChars = true;
    if (s_instance) s_instance->InitFonts();
}

void FontManager::Init() {
    if (s_instance) s_instance->InitFonts();
}

void FontManager::InitFonts() {
    if (s_fontID.empty()) engine::Log::Error("FontManager Init(): fontID empty!");
    if (m_fontsets.empty()) {
        engine::Log::Error("FontManager Init(): no fontsets!");
        return;
    }
    // With three sets and no match, the warning comes at i = 2 and the index stays 0.
    m_activeSet = 0;
    for (std::size_t i = 0; i < m_fontsets.size(); ++i) {
        if (m_fontsets[i].id == s_fontID) {
            m_activeSet = static_cast<int32_t>(i);
            break;
        }
        // A language without a set of its own still needs fonts; the first set is the default.
        if (i + 1 == m_fontsets.size()) {
            engine::Log::Warning("FontManager Init(): no fontset \"" + s_fontID + "\", using \"" +
                                 m_fontsets.front().id + "\"");
        }
    }
    // Assigned in place, so references the getters gave out earlier see the new paths.
    m_active = m_fontsets[static_cast<std::size_t>(m_activeSet)];

    if (!m_prepareGlyphs) return;
    const std::string text = s_locaChars + kDigits;
    m_prepareGlyphs(m_active.fontStd, text);
    m_prepareGlyphs(m_active.fontBold, text);
    // Counters get digits only, not the language's characters.
    m_prepareGlyphs(m_active.fontCounter, kDigits);
}

const std::string& FontManager::fontStd() {
    return s_instance ? s_instance->m_active.fontStd : EmptyString();
}
const std::string& FontManager::fontBold() {
    return s_instance ? s_instance->m_active.fontBold : EmptyString();
}
const std::string& FontManager::fontCounter() {
    return s_instance ? s_instance->m_active.fontCounter : EmptyString();
}
int32_t FontManager::activeSet() {
    return s_instance ? s_instance->m_activeSet : 0;
}

// Leaves m_active alone, so a living instance keeps its current fonts.
void FontManager::ClearLocaChars() {
    s_locaChars.clear();
    s_fontID.clear();
    s_haveLocaChars = false;
}
