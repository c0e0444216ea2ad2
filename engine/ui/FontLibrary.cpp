/*
 * Opens and caches font faces by name and pixel size, and remembers the text widths measured with
 * them. Face falls back from the requested font to the default one and finally to an approximate
 * face, so callers get a usable face whatever can be read. Files, faces and widths are shared
 * state behind m_mutex, which the public entry points take.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/ui/ttf/TtfFontFace.h"

#include <algorithm>

namespace engine {

namespace {

constexpr size_t kMaxFontBytes = size_t{32} << 20;

// Stands in when no font file can be read at all: average Latin proportions.
class ApproximateFace final : public FontFace {
public:
    explicit ApproximateFace(int size) : m_size(static_cast<float>(size)) {}
    float Measure(std::string_view utf8, bool bold, bool) override {
        size_t chars = 0;
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once. Ten
        // characters at size 20 measure 110, or 120 in bold; italic makes no difference.
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80) ++chars;
        return static_cast<float>(chars) * m_size * (bold ? 0.6f : 0.55f);
    }
    float ascent() const override { return m_size * 0.8f; }
    float descent() const override { return m_size * 0.2f; }
    float lineHeight() const override { return m_size * 1.15f; }
    bool isReal() const override { return false; }

private:
    float m_size;
};

} // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary* library = new FontLibrary(); // lives to the end; faces may be in use at exit
    return *library;
}

// Takes no lock itself, so the caller must hold m_mutex. A failed load is stored as null and not
// retried until Clear.
std::shared_ptr<const std::string> FontLibrary::Bytes(const std::string& font) {
    auto it = m_files.find(font);
    if (it != m_files.end()) return it->second;
    std::shared_ptr<const std::string> bytes;
    if (auto data = Resources::LoadBytes(font, kMaxFontBytes))
        bytes =
            std::make_shared<const std::string>(reinterpret_cast<const char*>(data->data()), data->size());
    m_files.emplace(font, bytes);
    return bytes;
}

// The returned reference stays valid until Clear. Sizes are clamped to 1..512, so a request for
// 600 shares the face of 512.
FontFace& FontLibrary::Face(std::string_view font, int pixelSize) {
    std::lock_guard lock(m_mutex);
    const int size = std::clamp(pixelSize, 1, 512);
    std::string name(font.empty() ? kDefaultFont : font);
    auto key = std::make_pair(name, size);
    if (auto it = m_faces.find(key); it != m_faces.end()) return *it->second;

    const std::string boldName(kDefaultBoldFont);
    std::unique_ptr<FontFace> face;
    // Only the default font is opened together with a bold companion file.
    if (auto bytes = Bytes(name))
        face = name == kDefaultFont ? OpenTtfFace(bytes, size, name, Bytes(boldName), boldName)
                                    : OpenTtfFace(bytes, size, name);
    if (!face && name != kDefaultFont) {
        // Warns once per font name, however many sizes are asked for.
        if (m_files.count(name) && !m_warnedFonts.count(name)) {
            m_warnedFonts.insert(name);
            Log::Warning("Fonts: cannot use font '" + name + "'; using " + std::string(kDefaultFont));
        }
        if (auto bytes = Bytes(std::string(kDefaultFont)))
            face = OpenTtfFace(bytes, size, std::string(kDefaultFont), Bytes(boldName), boldName);
    }
    if (!face) {
        if (!m_warnedApproximate) {
            m_warnedApproximate = true;
            Log::Error("Fonts: no readable font (not even " + std::string(kDefaultFont) +
                       "); text is measured approximately");
        }
        face = std::make_unique<ApproximateFace>(size);
    }
    FontFace& ref = *face;
    // A fallback face is stored under the requested name, so the next request doesn't repeat the
    // failed attempts.
    m_faces.emplace(std::move(key), std::move(face));
    return ref;
}

std::shared_ptr<const std::string> FontLibrary::FileBytes(std::string_view font) {
    std::lock_guard lock(m_mutex);
    return Bytes(std::string(font));
}

void FontLibrary::PrepareGlyphs(std::string_view font, std::string_view characters) {
    // Measuring needs nothing prepared; opening the face now keeps the first frame that shows the
    // characters from paying for it.
    (void)characters;
    // This also caches the file's bytes, which other sizes of the font then reuse.
    Face(font, 32);
}

float FontLibrary::MeasureCached(FontFace& face, std::string_view utf8, bool bold, bool italic) {
    std::lock_guard lock(m_mutex);
    std::string key;
    key.reserve(utf8.size() + 1);
    // The first character encodes the style, '0' to '3': bold "Ab" becomes "1Ab". Size needs no
    // place in the key, as each size has its own face.
    key.push_back(static_cast<char>('0' + (bold ? 1 : 0) + (italic ? 2 : 0)));
    key.append(utf8);
    auto& widths = m_widths[&face];
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    const float w = face.Measure(utf8, bold, italic);
    // Drops only this face's widths; the new one is then stored in the emptied table.
    if (widths.size() > 200000) widths.clear(); // a text that never repeats must not grow without end
    widths.emplace(std::move(key), w);
    return w;
}

// Destroys the faces, so references obtained from Face must be fetched again. Widths go too,
// because they are keyed by face address and a later face could reuse one.
void FontLibrary::Clear() {
    std::lock_guard lock(m_mutex);
    m_widths.clear();
    m_faces.clear();
    m_files.clear();
    m_warnedApproximate = false;
    m_warnedFonts.clear();
}

} // namespace engine
