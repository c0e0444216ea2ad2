/*
 * Turns a star count into a timed reveal. SetStars first calls ResetStars, which makes the slots
 * and hides the stars, then gives each earned star an easer and a moment to appear. OnFrame
 * compares those moments with the real-time clock, switches stars on and sizes them until every
 * easer is finished. m_running links the two: SetStars raises it, OnFrame or a reset clears it,
 * and finished() reads it.
 */
#include "game/riding/run/StarsAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void StarsAnimation::VisitFields(engine::FieldArchive& a) {
    a("stars", stars);
    a("animationEaseType", animationEaseType);
    a("sizeStart", sizeStart);
    a("sizeEnd", sizeEnd);
    a("delayBetweenStarAnimations", delayBetweenStarAnimations);
    a("starAnimationDuration", starAnimationDuration);
}

void StarsAnimation::MakeSlots() {
    // Slots are made once and kept across resets; without this check each SetStars call would
    // stack another set of copies behind the stars.
    if (!m_slots.empty()) return;
    for (auto& star : stars) {
        engine::RectTransform* rt = star.get();
        if (!rt) continue;
        engine::GameObject& slot = engine::Instantiate(rt->gameObject(), rt->transform().parent(), false);
        slot.SetName(rt->gameObject().name() + "Slot");
        // Drawn before (under) its star.
        slot.transform().SetSiblingIndex(rt->transform().GetSiblingIndex());
        if (auto* slotRect = slot.GetComponent<engine::RectTransform>())
            slotRect->SetSizeDelta(engine::Vec2(sizeEnd.x, sizeEnd.y));
        for (engine::Image* image : slot.GetComponents<engine::Image>())
            image->SetColor(slotColor);
        // The copy is switched on explicitly because a star may be hidden when it is copied.
        slot.SetActive(true);
        m_slots.emplace_back(&slot);
    }
}

void StarsAnimation::ResetStars() {
    MakeSlots();
    for (auto& star : stars)
        if (engine::RectTransform* rt = star.get()) rt->gameObject().SetActive(false);
    m_running = false;
}

void StarsAnimation::SetStars(int32_t count, float startDelay) {
    ResetStars();
    // A count outside the row is cut to fit: 5 earned with three stars gives 3, and a negative
    // count gives 0. With 0 nothing runs, so finished() is true at once.
    m_earnedStars = std::clamp<int32_t>(count, 0, static_cast<int32_t>(stars.size()));
    m_easers.clear();
    m_easers.resize(static_cast<size_t>(m_earnedStars));
    const double now = time().realtimeSinceStartup();
    for (int32_t i = 0; i < m_earnedStars; ++i) {
        StarEase& e = m_easers[static_cast<size_t>(i)];
        // With the default 0.4 s spacing and a startDelay of 1 s, the stars begin at 1.0, 1.4 and
        // 1.8 s.
        const float delay = delayBetweenStarAnimations * static_cast<float>(i) + startDelay;
        e.easer = Vector3Easer(animationEaseType);
        e.easer.Start(sizeStart, sizeEnd, starAnimationDuration, delay, time());
        e.showAt = now + delay;
    }
    m_running = m_earnedStars > 0;
}

void StarsAnimation::OnFrame() {
    if (!m_running) return;
    const double now = time().realtimeSinceStartup();
    bool allDone = true;
    for (size_t i = 0; i < m_easers.size() && i < stars.size(); ++i) {
        engine::RectTransform* rt = stars[i].get();
        StarEase& e = m_easers[i];
        if (now < e.showAt) {
            // A star still waiting has to count as unfinished, or the run would end in the gap
            // before it appears.
            allDone = false;
            continue;
        }
        const engine::Vec3 size = e.easer.GetUnscaledTimeValue(time());
        // An empty star reference is skipped for drawing only; its easer is still read, so it
        // cannot keep the run from ending.
        if (rt) {
            if (!rt->gameObject().activeSelf()) rt->gameObject().SetActive(true);
            rt->SetSizeDelta(engine::Vec2(size.x, size.y));
        }
        if (!e.easer.Finished()) allDone = false;
    }
    if (allDone) m_running = false;
}
