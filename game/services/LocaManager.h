#pragma once
// The game's text service: picks the language from the device locale, loads that language table
// (with fallbacks down to English) and turns text ids into display text with the table's markup
// converted. One instance, created at start-up by the start scene and kept for the whole run;
// the class-wide operations reach it through instance() and answer neutrally without it.
//
// Not yet wired to the engine: it will become a component once the scene object model lands,
// table bytes come through an injected reader until the resource facility exists, and locale
// changes are announced through a plain callback list until the engine's event type is in.
#include "game/services/kestrin/ILocaManager.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Handlers called after a new language table has been loaded. Raised over a snapshot, so a
// handler may add or remove handlers while it runs.
class LocaleChangedEvent {
public:
    using Handler = std::function<void(const std::string& activeLocale)>;

    int Add(Handler handler);
    void Remove(int id);
    void Raise(const std::string& activeLocale) const;
    std::size_t size() const { return m_handlers.size(); }

private:
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_nextId = 1;
};

class LocaManager {
public:
    // Returns the bytes of the text resource at `path` (such as "xml/loca_de"), none if missing.
    using ResourceReader = std::function<std::optional<std::string>(std::string_view path)>;

    struct Services {
        ResourceReader readResource;
        // The device locale as the platform reports it ("de_DE", "sr_RS_#Latn"); empty if unknown.
        std::string systemLocale;
        std::string versionText = HOOFLINE_VERSION;
        // Running inside the development editor: use editorLocale instead of the device's.
        bool inEditor = false;
        std::string editorLocale = "en";
        // The table to fill; null means the process-wide one.
        KestrinTools::ILocaManager* table = nullptr;
    };

    static constexpr std::string_view baseFileName = "xml/loca_";
    static constexpr std::size_t kMaxLocaleCodeLength = 32;

    // Chooses the locale, loads its table and hands the table's characters to the fonts.
    explicit LocaManager(Services services);
    ~LocaManager();
    LocaManager(const LocaManager&) = delete;
    LocaManager& operator=(const LocaManager&) = delete;

    // Display text of a text id: ids without "." belong to "Default"; a missing id gives
    // "UNKNOWN_LOCA_" + key, an empty one "ERROR".
    static std::string GetString(std::string_view id);
    // The raw text with only "%BREAK%" replaced; false (text empty) when absent or before start.
    static bool TryGetString(std::string_view id, std::string& text);
    static bool Exists(std::string_view id);
    // Loads the table for `locale`, falling back to its language part and then "en". When none
    // is found the table loaded before stays, and so does activeLocale.
    static void SetLocale(std::string_view locale);
    // "de-at" -> "de", "de" -> "en", "en" or empty -> none.
    static std::optional<std::string> GetFallbackLanguage(std::string_view language);

    static const std::string& systemLocale();
    static const std::string& activeLocale();
    static bool initialized() { return s_instance != nullptr; }
    static LocaManager* instance() { return s_instance; }

    // Locale codes become resource paths: lower-case, "_" -> "-", then only [a-z0-9-] is kept
    // (at most kMaxLocaleCodeLength characters).
    static std::string SanitizeLocaleCode(std::string_view code);

    // Reads root / path + ".xml", refusing files larger than a language table can be.
    static ResourceReader AssetFolderReader(std::filesystem::path root);

    KestrinTools::ILocaManager& locaMgr() { return *m_locaMgr; }
    LocaleChangedEvent& OnLocaleChanged() { return m_onLocaleChanged; }

private:
    void ApplyLocale(std::string_view requested);

    static inline LocaManager* s_instance = nullptr;

    Services m_services;
    KestrinTools::ILocaManager* m_locaMgr = nullptr;
    std::string m_systemLocale;
    std::string m_activeLocale;
    LocaleChangedEvent m_onLocaleChanged;
};
