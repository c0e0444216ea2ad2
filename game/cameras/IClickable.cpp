/*
 * Checks at start that a clickable sits on the layer the input ray searches, and fills in its
 * target.
 */
#include "game/cameras/IClickable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldArchive.h"
#include "game/cameras/IClickTarget.h"

void IClickable::OnStarted() {
    if (gameObject().layer() != kClickableLayer)
        engine::Log::Error("Clickable: " + gameObject().name() + " layer not set to clickable!");
    // An authored target takes precedence over the component found here.
    if (!target) target = GetComponent<IClickTarget>();
}

void IClickable::VisitFields(engine::FieldArchive& a) {
    a("target", target);
    a("dragable", dragable);
}
