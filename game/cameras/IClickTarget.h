#pragma once
// IClickTarget: what a tap on a clickable leads to. The base behaviour flies the scene camera
// to the target's view (when it has one), remembering the mode it left; subclasses decide
// whether a tap is allowed or lead elsewhere (a screen, the store). `selectedClickTarget` is the
// target whose view the camera shows. Lives with its object.
#include "game/cameras/CamControl.h"
#include "game/cameras/IClickable.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IClickTarget : public engine::Component {
public:
    engine::Ref<CameraTarget> camTargetLeave;
    CamMode camTargetMode = CamMode::fix;
    CamMode prevcamMode = CamMode::none;

    static IClickTarget* selectedClickTarget() { return s_selected.get(); }
    static void SetSelected(IClickTarget* target) { s_selected = target; }

    virtual bool OnClick(IClickable* clickable);
    virtual void OnEnter(bool /*instant*/) {}
    virtual void OnCammArrived() {}
    virtual void OnLeave(IClickTarget* /*newTarget*/) {}
    virtual CameraTarget* GetCamTarget() { return nullptr; }

    void VisitFields(engine::FieldArchive& a) override;

private:
    static inline engine::Ref<IClickTarget> s_selected;
};
