/*
 * Runs a queue of popup requests through one animated layer. Show appends a request and, when no
 * window is active, Apply fills the window for the head. OnButton passes the answer to the head's
 * callback, removes that request and sets animator parameters; the next window is filled when the
 * animation reports back through OnAnimEvent. m_popupActive stays true from Apply until the layer
 * is hidden or reinitialised, which keeps Show from refilling a window still on screen.
 */
#include "game/ui/PopupManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/ui/UIGroupAnimator.h"

#include <algorithm>

namespace UISystem {

void PopupManager::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("windowsParent", windowsParent);
}

void PopupManager::OnCreated() {
    UIGroup::OnCreated();
    // The first layer keeps the role; one created later does not replace it.
    if (!s_instance) s_instance = this;
}

void PopupManager::OnDestroyed() {
    if (s_instance == this) s_instance = nullptr;
}

void PopupManager::SetLayerInt(const char* name, int value) const {
    if (UIGroupAnimator* a = Animator()) a->SetInt(name, value);
}

void PopupManager::Init() {
    if (baseInit) return;
    if (!s_instance) s_instance = this;
    // The list has to be rebuilt before Reset runs, since Reset initialises and so hides each
    // window in it.
    m_popups.clear();
    for (Popup* p : gameObject().GetComponentsInChildren<Popup>(true))
        m_popups.emplace_back(p);
    if (auto* parent = windowsParent.get()) parent->SetActive(true);
    Reset();
    UIGroup::Init();
}

void PopupManager::Reset() {
    for (const auto& p : m_popups)
        if (Popup* popup = p.get()) popup->Init();
}

Popup* PopupManager::displayed() const {
    // A head that is still waiting has no instance, because Apply sets it, so the result can be
    // null with requests queued.
    return m_popupsToShow.empty() ? nullptr : m_popupsToShow.front().instance.get();
}

void PopupManager::Show(PopupType type, PopupTexts texts, std::vector<Sprite> sprites,
                        OnPopupButtonDelegate callback) {
    if (!s_instance) {
        engine::Log::Error("PopupManager.Show: no popup layer for " + engine::ToString(type));
        return;
    }
    s_instance->Show(type, std::move(texts), std::move(sprites), PopupSwitchMode::std, std::move(callback));
}

void PopupManager::Show(PopupType type, PopupTexts texts, std::vector<Sprite> sprites,
                        PopupSwitchMode switchMode, OnPopupButtonDelegate callback) {
    // While a window is active the request only waits here; OnAnimEvent applies it when its turn
    // comes.
    m_popupsToShow.push_back({type, std::move(texts), std::move(sprites), std::move(callback), {}});
    if (!m_popupActive) {
        Apply();
        SetAnimatorBool("show", true);
    }
    SetLayerInt("switch_mode", static_cast<int>(switchMode));
    UIGroup::Show(true, UIStateID::undef, UIStateID::undef, false, {});
}

void PopupManager::Apply() {
    if (m_popupsToShow.empty()) return;
    PopupCall& head = m_popupsToShow.front();
    Popup* popup = nullptr;
    for (const auto& p : m_popups)
        if (p && p->type == head.type) {
            popup = p.get();
            break;
        }
    if (!popup) {
        const std::string name = engine::ToString(head.type);
        engine::Log::Info("Popup (FindPopup) - popup not found: " + name);
        engine::Log::Error("popup type " + name + " not found!");
        return;
    }
    m_popupActive = true;
    popup->SetData(head.texts, head.sprites);
    // The two plain message types get only the close button; the other types also show yes and no
    // where the window has them.
    const bool answers = head.type != PopupType::simpleText && head.type != PopupType::iconText;
    if (auto* b = popup->btnClose.get()) b->SetActive(true);
    if (auto* b = popup->btnYes.get()) b->SetActive(answers);
    if (auto* b = popup->btnNo.get()) b->SetActive(answers);
    popup->OnShow();
    // OnButton uses this link to read the window's return data and to close it.
    head.instance = popup;
    // The previous window goes inactive in the same pass that activates the new one, so windows of
    // different types do not overlap.
    for (const auto& p : m_popups)
        if (Popup* other = p.get()) other->gameObject().SetActive(other->type == head.type);
}

void PopupManager::OnButton(const std::string& id) {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    if (m_popupsToShow.empty()) {
        engine::Log::Error("PopupManager.OnButton: no popup in list!");
        return;
    }
    // Take the head's callback and window first: the callback may queue new requests.
    OnPopupButtonDelegate callback = m_popupsToShow.front().callback;
    Popup* shown = m_popupsToShow.front().instance.get();
    // A request without a callback closes with the normal animation.
    ClosePopupRetval close = ClosePopupRetval::std;
    if (callback) {
        std::optional<PopupRetval> answer;
        if (id == "close")
            answer = PopupRetval::undef;
        else if (id == "yes")
            answer = PopupRetval::yes;
        else if (id == "no")
            answer = PopupRetval::no;
        else if (id == "later")
            answer = PopupRetval::later;
        // An id outside the four known ones skips the callback, but the request is still closed
        // and removed below.
        if (answer) {
            static const PopupRetData kNoData;
            close = callback(*answer, shown ? shown->GetRetData() : kNoData);
        }
    }
    if (shown) shown->OnClose();
    // The head stays queued while its callback runs, so a request the callback adds lands behind
    // it and is counted in the check that follows.
    m_popupsToShow.pop_front();

    if (!m_popupsToShow.empty() && !Blocked()) {
        // The next window is not filled here but on the switched event, so the old content stays
        // while the animation runs.
        SetAnimatorBool("switch", true);
    } else {
        // Both ways end with the layer hidden; an instant close must not leave "show" set, or
        // the layer would come straight back.
        if (close == ClosePopupRetval::instant) SetAnimatorBool("hide_instant", true);
        SetAnimatorBool("show", false);
        // m_popupActive is left set until the hidden event, so a request made during the fade out
        // is queued and picked up there.
        uiShow = false;
    }
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

bool PopupManager::OnBack() {
    if (m_popupsToShow.empty()) return false;
    // Taking the close button's path means the callback receives undef.
    OnButton("close");
    return true;
}

void PopupManager::SetBlocker(const void* holder, bool set) {
    PopupManager* self = s_instance;
    if (!self) return;
    auto& b = self->m_blocker;
    if (set) {
        // Holders are told apart by address and stored once, so one release undoes repeated sets
        // by the same holder.
        if (std::find(b.begin(), b.end(), holder) == b.end()) b.push_back(holder);
        return;
    }
    b.erase(std::remove(b.begin(), b.end(), holder), b.end());
    // Releasing the last blocker starts a waiting head only if no window is active; otherwise the
    // animation events carry the queue on.
    if (!self->m_popupActive && !self->m_popupsToShow.empty() && !self->Blocked()) {
        self->Apply();
        self->SetAnimatorBool("show", true);
        self->SetLayerInt("switch_mode", 0);
        self->UIGroup::Show(true, UIStateID::undef, UIStateID::undef, false, {});
    }
}

void PopupManager::OnAnimEvent(UIAnimEventType type, bool instant) {
    switch (type) {
    case UIAnimEventType::leftHide:
    case UIAnimEventType::hidden:
        // A request may have arrived during the fade out. The layer then comes back with it, and
        // uiShow is set again because OnButton cleared it.
        if (!m_popupsToShow.empty() && !Blocked()) {
            Apply();
            SetAnimatorBool("show", true);
            uiShow = true;
        } else {
            // From here on SetBlocker or the next Show may start the head of the queue.
            m_popupActive = false;
            UIGroup::OnAnimEvent(type, instant);
        }
        break;
    case UIAnimEventType::switched:
        // OnButton has already removed the answered request, so the head is now the next one.
        Apply();
        // 0 is PopupSwitchMode::std and clears a direction left by an earlier Show.
        SetLayerInt("switch_mode", 0);
        break;
    case UIAnimEventType::visible:
        // The layer is on screen; without this the missed-message check would report its fade
        // in every frame.
        UIGroup::OnAnimEvent(type, instant);
        break;
    case UIAnimEventType::reinitialization:
        SetAnimatorBool("show", false);
        m_popupActive = false;
        UIGroup::OnAnimEvent(type, instant);
        break;
    default:
        break;
    }
}

} // namespace UISystem
