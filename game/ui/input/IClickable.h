#pragma once
// IClickable: marks a scene object the player can tap (its collision layer must be the clickable
// layer 8, which the scene input's ray cast looks at). A tap is offered to the clickable first;
// when it does not consume it, its click target handles it. Lives with its object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IClickTarget;

class IClickable : public engine::Component {
public:
    static constexpr int kClickableLayer = 8;
    static constexpr uint32_t kClickableMask = 1u << kClickableLayer;

    engine::Ref<IClickTarget> target;
    bool dragable = false;

    // True when the tappable consumed the tap itself.
    virtual bool OnClick() { return false; }

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;
};
