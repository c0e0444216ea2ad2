/*
 * Makes a tapped target the selected one and sends the scene camera to its view; a target without
 * a view changes nothing.
 */
#include "game/cameras/IClickTarget.h"

#include "engine/scene/FieldArchive.h"

bool IClickTarget::OnClick(IClickable* /*clickable*/) {
    CameraTarget* view = GetCamTarget();
    if (!view) return true;
    if (IClickTarget* other = selectedClickTarget(); other && other != this) other->OnLeave(this);
    SetSelected(this);
    OnEnter(false);
    // Must be read before SetMode below, which is given the new mode.
    prevcamMode = CamControl::mode;
    if (CamControl* control = CamControl::instance())
        control->SetMode(camTargetMode, *view, view->timeFadeTo);
    return true;
}

void IClickTarget::VisitFields(engine::FieldArchive& a) {
    a("camTargetLeave", camTargetLeave);
    a("camTargetMode", camTargetMode);
}
