/*
 * Keeps two flags per panel in step with its animation controller: uiShow is what was asked for,
 * uiActive what has been reported back. Show sets the first and drives the controller's bools; the
 * notices arriving in OnAnimEvent update the second and tell the UI manager when a panel has gone.
 * OnFrame compares the two and replays a notice that never came.
 */
#include "game/ui/UIGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/ui/UIGroupAnimator.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

namespace UISystem {

void UIGroup::VisitFields(engine::FieldArchive& a) {
    a("animator", animator);
    a("onBackPrio", onBackPrio);
}

void UIGroup::OnCreated() {
    Animator();
}

UIGroupAnimator* UIGroup::Animator() const {
    auto* self = const_cast<UIGroup*>(this);
    // Asked for before this panel's creation hook while the UI starts.
    if (!animator) self->animator = GetComponent<UIGroupAnimator>();
    UIGroupAnimator* a = animator.get();
    // An animator on another object still receives the bools, but its fade is not hooked to this
    // panel's alpha.
    if (a && !m_alphaHooked && &a->gameObject() == &gameObject()) {
        // The controller's fade drives the panel's alpha; it takes touches only while shown.
        self->m_alphaHooked = true;
        // At alpha 0.5 a panel fading in passes true for touches; one fading out passes false,
        // since Show has already cleared uiShow.
        a->onAlpha = [self](float alpha) {
            UiWidgetAccess::SetGroupAlpha(&self->gameObject(), alpha, self->uiShow && alpha > 0.0f);
        };
    }
    return a;
}

void UIGroup::SetAnimatorBool(const char* name, bool value) const {
    if (UIGroupAnimator* a = Animator()) a->SetBool(name, value);
}

void UIGroup::Init() {
    if (baseInit) return;
    baseInit = true;
    gameObject().SetActive(true);
    SetAnimatorBool("show", false);
    uiShow = false;
    uiActive = false;
}

void UIGroup::OnButton(const std::string&) {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

void UIGroup::ResetAnimator() {
    if (UIGroupAnimator* a = Animator()) {
        a->Rebind();
        a->SetBool("show", false);
    }
}

void UIGroup::Show(bool show, UIStateID, UIStateID lastState, bool instant, const std::vector<std::string>&) {
    uiShow = show;
    // A panel still on screen keeps its prevState, so a repeated Show(true) does not overwrite the
    // state it was opened from.
    if (show && !uiActive) prevState = lastState;
    if (UIGroupAnimator* a = Animator()) {
        // Stays set until a leftHide, hidden or initialization notice clears it in OnAnimEvent.
        if (!show && instant) a->SetBool("hide_instant", true);
        a->SetBool("show", show);
    }
}

void UIGroup::OnAnimEvent(UIAnimEventType type, bool) {
    switch (type) {
    case UIAnimEventType::visible:
        uiActive = true;
        break;
    case UIAnimEventType::leftHide:
        SetAnimatorBool("hide_instant", false);
        uiActive = false;
        UIManager::OnGroupHidden(*this, false);
        break;
    // Unlike leftHide this leaves uiActive as it is, which is why OnFrame clears the flag itself
    // before replaying this notice.
    case UIAnimEventType::hidden:
        SetAnimatorBool("hide_instant", false);
        UIManager::OnGroupHidden(*this, false);
        break;
    case UIAnimEventType::initialization:
    case UIAnimEventType::reinitialization:
        SetAnimatorBool("hide_instant", false);
        break;
    case UIAnimEventType::switched:
    case UIAnimEventType::selected:
        break;
    }
}

int UIGroup::OnBackCompare(const UIGroup& a, const UIGroup& b) {
    // Tested first so that two panels at -1 compare equal instead of each going after the other.
    // Priorities 3, -1, 0 sort as 0, 3, -1.
    if (a.onBackPrio == b.onBackPrio) return 0;
    if (a.onBackPrio == -1) return 1;
    if (b.onBackPrio == -1) return -1;
    return a.onBackPrio < b.onBackPrio ? -1 : 1;
}

void UIGroup::OnFrame() {
    // Differing flags are normal during a fade; only a controller already resting in the end state
    // means the notice was lost.
    if (uiShow == uiActive) return;
    UIGroupAnimator* a = Animator();
    if (!a || !a->runtime()) return;
    if (!uiShow && uiActive && a->IsInState("hidden")) {
        engine::Log::Warning("UIGroup.Update: fade out done, but missed message in " + gameObject().name());
        // The fade is over, so the panel has left the screen; without this the check would fire
        // again every frame and a waiting switch would never see the panel go.
        uiActive = false;
        OnAnimEvent(UIAnimEventType::hidden);
    } else if (uiShow && !uiActive && (a->IsInState("visible") || a->IsInState("visible2"))) {
        engine::Log::Warning("UIGroup.Update: fade in done, but missed message in " + gameObject().name());
        OnAnimEvent(UIAnimEventType::visible);
    }
}

} // namespace UISystem
