#pragma once
// The full-screen colour overlay that covers scene changes: fades in to cover, out to clear,
// and says when it is done through OnFaded (true = covered, false = clear). One instance, in
// the UI's scene; published as `instance` while it exists.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace UISystem {

class OverlaySwitcher : public engine::Component {
public:
    engine::Ref<engine::GameObject> bg; // the overlay image
    float speedFadeIn = 2.0f;           // alpha per second
    float speedFadeOut = 2.0f;

    void VisitFields(engine::FieldArchive& a) override;

    static OverlaySwitcher* instance() { return s_instance; }
    static void FadeIn();
    static void FadeOut();
    // An overlay exists and is between clear and covered.
    static bool transitionActive();
    static engine::Event<bool>& OnFaded();

    float value() const { return m_value; }
    float target() const { return m_target; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    static inline OverlaySwitcher* s_instance = nullptr;
    float m_value = 0.0f;
    float m_target = 0.0f;
    engine::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace UISystem
