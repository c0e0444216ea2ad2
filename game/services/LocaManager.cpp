/*
 * Chooses a language table, loads it and answers text lookups from it. The constructor publishes
 * the instance first, then loads a table through ApplyLocale and passes its characters and a font
 * id to FontManager. SetLocale runs the same ApplyLocale later, which tries the requested code and
 * its fallbacks in turn and raises the change event after a successful load. GetString and
 * TryGetString complete the id with FullKey, ask the table and pass the text through the
 * LocaFormat helpers.
 */
#include "game/services/LocaManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerFolder.h"
#include "game/services/FontManager.h"
#include "game/services/LocaFormat.h"
#include "game/services/kestrin/LanguageTable.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace {

constexpr std::string_view kDefaultGroup = "Default.";
constexpr std::string_view kUnknownPrefix = "UNKNOWN_LOCA_";
constexpr std::string_view kFallbackLanguage = "en";

// The locale accessors return references, so without an instance they need a string that outlives
// the call.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

// Locale texts come from the device or a script; keep log lines single and short.
std::string Printable(std::string_view text) {
    std::string out;
    for (const char ch : text.substr(0, 64)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) out += ch;
    }
    return out;
}

// "OK" becomes "Default.OK", while "Menu.OK" already names its group and is kept.
std::string FullKey(std::string_view id) {
    if (id.find('.') != std::string_view::npos) return std::string(id);
    std::string key(kDefaultGroup);
    key += id;
    return key;
}

} // namespace

// Ids count up from 1 and are not reused after Remove, so a stale id does not hit a later handler.
int LocaleChangedEvent::Add(Handler handler) {
    const int id = m_nextId++;
    m_handlers.emplace_back(id, std::move(handler));
    return id;
}

void LocaleChangedEvent::Remove(int id) {
    std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
}

void LocaleChangedEvent::Raise(const std::string& activeLocale) const {
    // Handlers may call Add or Remove, which would disturb a loop over the live list. A handler
    // removed during the round is therefore still called in it, and one added waits for the next.
    const auto snapshot = m_handlers;
    for (const auto& entry : snapshot) {
        if (entry.second) entry.second(activeLocale);
    }
}

LocaManager::LocaManager(Services services) : m_services(std::move(services)) {
    // Must come before the TryGetString call below, which reaches the table through s_instance.
    s_instance = this;
    m_locaMgr = m_services.table ? m_services.table : KestrinTools::ILocaManager::Instance();

    std::string chosen;
    if (m_services.inEditor) {
        chosen = m_services.editorLocale;
        m_systemLocale = SanitizeLocaleCode(m_services.systemLocale);
    } else if (!m_services.systemLocale.empty()) {
        m_systemLocale = SanitizeLocaleCode(m_services.systemLocale);
        chosen = m_systemLocale;
    }
    ApplyLocale(chosen);

    std::string fontId;
    if (!TryGetString("FONT", fontId)) fontId = "FONT";
    FontManager::SetLocaChars(m_locaMgr->GetUsedCharacterSet(), fontId);
}

LocaManager::~LocaManager() {
    // A later instance may have taken over the pointer, and destroying an older one must leave
    // that in place.
    if (s_instance == this) s_instance = nullptr;
}

std::string LocaManager::GetString(std::string_view id) {
    if (id.empty()) {
        engine::Log::Error("empty loca id");
        return "ERROR";
    }
    std::string key = FullKey(id);
    const std::string* text = s_instance ? s_instance->m_locaMgr->Find(key) : nullptr;
    if (!text) return std::string(kUnknownPrefix) + key;
    // The text is non-null only when s_instance is, so no second check is needed.
    return ConvertLocaMarkup(*text, s_instance->m_services.versionText);
}

bool LocaManager::TryGetString(std::string_view id, std::string& text) {
    text.clear();
    if (id.empty() || !s_instance) return false;
    const std::string* found = s_instance->m_locaMgr->Find(FullKey(id));
    if (!found) return false;
    text = ReplaceLocaBreaks(*found);
    return true;
}

bool LocaManager::Exists(std::string_view id) {
    return s_instance && !id.empty() && s_instance->m_locaMgr->Find(FullKey(id)) != nullptr;
}

void LocaManager::SetLocale(std::string_view locale) {
    if (!s_instance) {
        engine::Log::Warning("SetLocale: no LocaManager yet");
        return;
    }
    s_instance->ApplyLocale(locale);
}

// For "de_AT" the loop tries "de-at", "de" and "en" and stops at the first table that loads. An
// empty code reads nothing and has no fallback, which ends the loop after one round.
void LocaManager::ApplyLocale(std::string_view requested) {
    const std::string shownRequest = Printable(requested);
    std::optional<std::string> candidate = SanitizeLocaleCode(requested);
    bool tableCleared = false;
    // Each step shortens the code or ends at "en", so the chain is short; the cap is a backstop.
    for (int step = 0; step < 8 && candidate; ++step) {
        std::optional<std::string> bytes;
        if (!candidate->empty() && m_services.readResource) {
            bytes = m_services.readResource(std::string(baseFileName) + *candidate);
        }
        if (bytes) {
            if (m_locaMgr->LoadFromText(*bytes)) {
                m_activeLocale = *candidate;
                engine::Log::Info("SetLocale: " + m_activeLocale + " (requested locale was: " + shownRequest +
                                  ")");
                m_onLocaleChanged.Raise(m_activeLocale);
                return;
            }
            // A damaged table is treated like a missing one: the next language is better than
            // a screen full of unknown-text markers.
            tableCleared = true;
            engine::Log::Error("SetLocale: table " + *candidate + " is damaged, trying the next language");
        }
        candidate = GetFallbackLanguage(*candidate);
    }
    engine::Log::Warning("SetLocale: " + shownRequest + " not found!");
    // After a failed load the old table is taken as lost, so the old locale must not be reported
    // as active. If no table was read at all, the old locale stays.
    if (tableCleared) m_activeLocale.clear();
}

std::optional<std::string> LocaManager::GetFallbackLanguage(std::string_view language) {
    std::optional<std::string> result;
    if (!language.empty() && language != kFallbackLanguage) {
        const std::size_t dash = language.find('-');
        // Cuts at the first dash, so "sr-rs-latn" goes straight to "sr" and from there to "en".
        result = std::string(dash == std::string_view::npos ? kFallbackLanguage : language.substr(0, dash));
    }
    engine::Log::Info("LocaManager: GetFallbackLanguage(" + Printable(language) +
                      "): " + result.value_or(""));
    return result;
}

const std::string& LocaManager::systemLocale() {
    return s_instance ? s_instance->m_systemLocale : EmptyString();
}

const std::string& LocaManager::activeLocale() {
    return s_instance ? s_instance->m_activeLocale : EmptyString();
}

// Characters outside the set are dropped, not replaced: "sr_RS_#Latn" gives "sr-rs-latn". With
// dots and slashes gone, the code cannot add folders to the resource path. The length limit counts
// kept characters only.
std::string LocaManager::SanitizeLocaleCode(std::string_view code) {
    std::string out;
    for (const char ch : code) {
        if (out.size() >= kMaxLocaleCodeLength) break;
        char c = ch;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '_') c = '-';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') out += c;
    }
    return out;
}

LocaManager::ResourceReader LocaManager::AssetFolderReader(std::filesystem::path root) {
    return [root = std::move(root)](std::string_view path) -> std::optional<std::string> {
        const std::filesystem::path relative{std::string(path) + ".xml"};
        for (const auto& part : relative) {
            if (part == "..") return std::nullopt;
        }
        // Joining an absolute path would replace root instead of extending it.
        if (relative.is_absolute()) return std::nullopt;
        const std::filesystem::path file = root / relative;
        engine::FileResult read;
        auto text = engine::PlayerFolder::ReadAllText(file, KestrinTools::kMaxLanguageTableBytes, &read);
        if (!text && read.error == std::errc::file_too_large)
            engine::Log::Error("LocaManager: " + file.string() + " is too large for a language table");
        return text;
    };
}
