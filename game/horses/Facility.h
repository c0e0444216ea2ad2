#pragma once
// Facility: ties the stable scene together. At creation it puts the game into the `paddock`
// state and fills the paddock with the owned horses and the stable boxes with the others; a
// purchase moves a horse from the stable to the paddock. A tap on the trailer opens the world map
// of the challenge courses, one on the course-editor building the world map of the player's own
// courses (the camera stays). One per stable scene (`instance` while it lives).
#include "game/cameras/IClickTarget.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"

class CareStation;
class Paddock;
class Stable;

class Facility : public IClickTarget {
public:
    engine::Ref<Paddock> paddock;
    engine::Ref<Stable> stable;
    engine::Ref<CareStation> careStation;
    engine::Ref<engine::GameObject> parcourEditor;
    engine::Ref<engine::GameObject> trailer;

    static Facility* instance() { return s_instance; }
    static Paddock* GetPaddock();
    static Stable* GetStable();
    static CareStation* GetCareStation();

    void Init();
    static void StartParcour(bool editor);
    bool OnClick(IClickable* clickable) override;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    static inline Facility* s_instance = nullptr;
    engine::Subscription m_purchase;
    bool m_initPending = false;
};
