#pragma once
// Fonts by resource path and pixel size, with their real metrics, the same with or without a
// window (the faces are read by the TrueType backend in ttf/). Process-wide and loaded lazily;
// a face stays until Clear(). A font that cannot be read falls back to kDefaultFont with one
// warning; without any readable font, text is measured by an approximation (error logged once),
// so a broken install still lays out.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// One font at one pixel size.
class FontFace {
public:
    virtual ~FontFace() = default;
    // Advance width of a UTF-8 string without markup, kerning included.
    virtual float Measure(std::string_view utf8, bool bold, bool italic) = 0;
    virtual float ascent() const = 0;     // above the baseline, positive
    virtual float descent() const = 0;    // below the baseline, positive
    virtual float lineHeight() const = 0; // baseline to baseline
    // True when the face is a real font (false for the approximation).
    virtual bool isReal() const { return true; }
};

class FontLibrary {
public:
    static constexpr std::string_view kDefaultFont = "fonts/DejaVuSans.ttf";
    // Bold runs in the default font are drawn and measured with this cut.
    static constexpr std::string_view kDefaultBoldFont = "fonts/DejaVuSans-Bold.ttf";
    // A file already bold is not made bolder by a bold run (the renderer's rule too).
    static bool IsBoldFile(std::string_view font) { return font.find("Bold") != std::string_view::npos; }

    static FontLibrary& Instance();

    // Never null. Sizes are clamped to 1..512 pixels.
    FontFace& Face(std::string_view font, int pixelSize);
    // The bytes of a packaged font file, read once and shared (the renderer opens its glyph
    // atlases from them); null when the file is missing or unreadable.
    std::shared_ptr<const std::string> FileBytes(std::string_view font);
    // Asks the backend to have the characters ready (a no-op for measuring; kept for renderers).
    void PrepareGlyphs(std::string_view font, std::string_view characters);
    // Width of a string, cached per face and string (layout measures the same words often).
    float MeasureCached(FontFace& face, std::string_view utf8, bool bold, bool italic);
    void Clear();

private:
    FontLibrary() = default;
    std::shared_ptr<const std::string> Bytes(const std::string& font);

    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> m_files; // null = unreadable
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> m_faces;
    std::unordered_map<const FontFace*, std::unordered_map<std::string, float>> m_widths;
    std::set<std::string, std::less<>> m_warnedFonts;
    bool m_warnedApproximate = false;
};

} // namespace engine
