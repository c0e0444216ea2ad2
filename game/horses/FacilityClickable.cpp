/*
 * Keeps the live clickables in one list and switches their objects together; one created later
 * takes over the last value set.
 */
#include "game/horses/FacilityClickable.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"

#include <algorithm>

void FacilityClickable::OnCreated() {
    // The blueprint itself stays unregistered. Clearing its flag lets copies made from it
    // afterwards register.
    if (isBlueprint) {
        isBlueprint = false;
        return;
    }
    s_list.push_back(this);
    m_registered = true;
    Enable(allEnabled);
}

void FacilityClickable::OnDestroyed() {
    if (!m_registered) return;
    s_list.erase(std::remove(s_list.begin(), s_list.end(), this), s_list.end());
    m_registered = false;
}

void FacilityClickable::Enable(bool enable) {
    gameObject().SetActive(enable);
}

void FacilityClickable::EnableAll(bool enable) {
    allEnabled = enable;
    // A snapshot is walked because switching an object can run code that alters the list.
    const std::vector<FacilityClickable*> snapshot = s_list;
    for (FacilityClickable* c : snapshot)
        c->Enable(enable);
}

void FacilityClickable::VisitFields(engine::FieldArchive& a) {
    IClickable::VisitFields(a);
    a("isBlueprint", isBlueprint);
}
