#pragma once
// A sprite (or plain colour) over the widget's rectangle: simple, nine-sliced or filled (the
// fill amount cuts it horizontally, vertically or radially). `RawImage` draws a texture with a
// uv rectangle. Components on widget objects.
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEnums.h"

#include <string>

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
constexpr auto EnumNameTable(ImageType) {
    using enum ImageType;
    return EnumTable<ImageType>({{Simple, "Simple"}, {Sliced, "Sliced"}, {Filled, "Filled"}});
}
HOOFLINE_FIELD_ENUM(ImageType)
constexpr auto EnumNameTable(UiFillMethod) {
    using enum UiFillMethod;
    return EnumTable<UiFillMethod>(
        {{Horizontal, "Horizontal"}, {Vertical, "Vertical"}, {Radial360, "Radial360"}});
}
HOOFLINE_FIELD_ENUM(UiFillMethod)

class Image : public Graphic {
public:
    // Sprite name; it is also the texture's name (keys derived from a sprite use it).
    std::string sprite;
    ImageType type = ImageType::Simple;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    // 0 = from the left / bottom / top for radial; 1 = from the right / top.
    int fillOrigin = 0;

    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount); // clamped to 0..1
    const std::string& spriteTextureName() const { return sprite; }

    void Populate(UiDrawList& list, const UiDrawContext& context) const override;
    void VisitFields(FieldArchive& a) override;

private:
    float m_fillAmount = 1.0f;
};

class RawImage : public Graphic {
public:
    std::string texture;
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height in texture space

    void Populate(UiDrawList& list, const UiDrawContext& context) const override;
    void VisitFields(FieldArchive& a) override;
};

} // namespace engine
