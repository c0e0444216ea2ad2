#pragma once
// The popup layer: one panel over every screen that shows modal messages and questions one at
// a time. Requests queue up first in, first out; the head is displayed in the window of its
// type, the player's button press goes to the head's callback, and the layer's controller then
// switches to the next request or fades out. Holders can block the next request from
// appearing (a reward animation, a tutorial hint). One instance, below the UI manager, living
// with the UI's scene; published as `instance` while it exists.
#include "game/ui/Popup.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UIGroup.h"

#include <deque>
#include <string>
#include <vector>

namespace UISystem {

struct PopupCall {
    PopupType type = PopupType::simpleText;
    PopupTexts texts;
    std::vector<Sprite> sprites;
    OnPopupButtonDelegate callback; // may be empty
    engine::Ref<Popup> instance;    // the window displaying it, once displayed
};

class PopupManager : public UIGroup {
public:
    engine::Ref<engine::GameObject> windowsParent;

    void VisitFields(engine::FieldArchive& a) override;

    static PopupManager* instance() { return s_instance; }

    // Queues a request (no layer: logged and dropped).
    static void Show(PopupType type, PopupTexts texts, std::vector<Sprite> sprites,
                     OnPopupButtonDelegate callback);
    void Show(PopupType type, PopupTexts texts, std::vector<Sprite> sprites, PopupSwitchMode switchMode,
              OnPopupButtonDelegate callback);
    using UIGroup::Show;

    // "close", "yes", "no", "later": the answer to the head request.
    void OnButton(const std::string& id) override;
    // With a request queued, answers it as "close" and returns true.
    bool OnBack() override;
    bool IsPopupOpen() const { return !m_popupsToShow.empty(); }
    static void SetBlocker(const void* holder, bool set);

    void Init() override;
    void Reset() override;
    using UIGroup::OnAnimEvent;
    void OnAnimEvent(UIAnimEventType type, bool instant) override;

    bool popupActive() const { return m_popupActive; }
    const std::deque<PopupCall>& queue() const { return m_popupsToShow; }
    const std::vector<engine::Ref<Popup>>& popups() const { return m_popups; }
    // The window showing the head request, or null.
    Popup* displayed() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Apply();
    bool Blocked() const { return !m_blocker.empty(); }
    void SetLayerInt(const char* name, int value) const;

    static inline PopupManager* s_instance = nullptr;
    std::deque<PopupCall> m_popupsToShow;
    std::vector<const void*> m_blocker;
    bool m_popupActive = false;
    std::vector<engine::Ref<Popup>> m_popups;
};

} // namespace UISystem
