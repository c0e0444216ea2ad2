/*
 * Binds a horse model to its catalogue record, its owner and the context it is shown in. Init has
 * to run first: until then the horse matches no id and its taps reach nobody. After that a tap
 * goes to the owner together with the record, and the owner decides what it means.
 */
#include "game/horses/Horse.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/BaseContent.h"
#include "game/horses/HorseCareAnimatorController.h"
#include "game/horses/IHorseOwner.h"
#include "game/looks/HorseCoat.h"

// The record and the owner are kept as plain pointers, so both must outlive the horse or be
// replaced by another Init.
void Horse::Init(const HorseInfo& info, OutfitStyle context, IHorseOwner* owner) {
    m_info = &info;
    m_owner = owner;
    m_style = context;
    if (HorseCoat* coat = GetComponentInChildren<HorseCoat>(true)) {
        // Also the authored breed, so the coat's own start does not repaint it as the selected horse.
        coat->race = info.horseRace;
        coat->Apply(info.horseRace);
    }
    gameObject().SetName("horse_" + std::string(engine::ToName(context)) + "_" +
                         std::string(engine::ToName(info.horseRace)));
    // Other contexts leave the care animator in whatever mode it has.
    if (context == OutfitStyle::stableHorse || context == OutfitStyle::paddockHorse)
        if (HorseCareAnimatorController* care = careAnimator()) care->SetPaddockMode();
}

// The authored reference wins; without one the children are searched again on each call, and the
// result may be null.
HorseCareAnimatorController* Horse::careAnimator() const {
    if (HorseCareAnimatorController* c = horseCareAnimator.get()) return c;
    return GetComponentInChildren<HorseCareAnimatorController>(true);
}

void Horse::SetPosition(const engine::Vec3& pos, float rot) {
    transform().SetPosition(pos);
    // Only the turn about the vertical axis is kept; pitch and roll are reset to zero.
    transform().SetEulerAngles({0.0f, rot, 0.0f});
}

float Horse::GetDistance(const engine::Vec3& pos) const {
    const engine::Vec3 p = transform().position();
    // Height is ignored: an offset of (3, 10, 4) gives a distance of 5.
    return glm::length(engine::Vec2{p.x - pos.x, p.z - pos.z});
}

void Horse::PlayParticles() {
    if (engine::ParticleSystem* p = horseParticles.get()) p->Play();
}

bool Horse::Is(std::string_view id) const {
    return m_info && m_info->id == id;
}

engine::Vec3 Horse::position() const {
    return transform().position();
}

bool Horse::OnClick(IClickable* clickable) {
    if (m_owner && m_info) m_owner->OnHorseClicked(*m_info, clickable);
    return false;
}

void Horse::VisitFields(engine::FieldArchive& a) {
    ClickTarget::VisitFields(a);
    a("careCamOptions", careCamOptions);
    a("brushCareCamOptions", brushCareCamOptions);
    a("strokeCareCamOptions", strokeCareCamOptions);
    a("coiffeCamOptions", coiffeCamOptions);
    a("decoCamOptions", decoCamOptions);
    a("previewCamOptions", previewCamOptions);
    a("headTransform", headTransform);
    a("mouthTransform", mouthTransform);
    a("horseParticles", horseParticles);
    a("horseCareAnimator", horseCareAnimator);
}
