#pragma once
// Small components that fill a text widget on their own scene object: LocaText shows a text id
// in the active language (and again whenever the language changes), IText picks the widget's
// font from the active font set, VersionText writes the app's version. Each does its work when
// its object first comes alive and then switches itself off; LocaText stays subscribed to
// language changes until it is destroyed. Owned by their scene object.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/services/FontManager.h"

#include <string>
#include <string_view>

constexpr auto EnumNameTable(FontType) {
    using enum FontType;
    return engine::EnumTable<FontType>({{normal, "normal"},
                                        {bold, "bold"},
                                        {universal, "universal"},
                                        {counter, "counter"},
                                        {undef, "undef"},
                                        {numFonts, "numFonts"}});
}
inline bool ParseEnumName(std::string_view text, FontType& out) {
    if (auto v = engine::ParseEnum<FontType>(text)) {
        out = *v;
        return true;
    }
    return false;
}
inline std::string_view EnumToName(FontType value) {
    return engine::ToName(value);
}

class LocaManager;

class LocaText : public engine::Component {
public:
    std::string id;
    FontType fontType = FontType::undef;

    void VisitFields(engine::FieldArchive& a) override;
    // Shows another text id now (and on later language changes).
    void SetId(std::string newId);
    void Refresh();

protected:
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    bool m_done = false;
    LocaManager* m_subscribedTo = nullptr;
    int m_subscription = 0;
};

class IText : public engine::Component {
public:
    FontType fontType = FontType::undef;
    engine::Ref<engine::GameObject> text; // the widget's object; this one when not set

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    // Finds the widget and sets its font; false when there is no widget.
    virtual bool Init();
};

class VersionText : public IText {
protected:
    bool Init() override;
};
