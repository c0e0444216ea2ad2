#pragma once
// Horse: one horse model shown in the stable scene (paddock, stable box, care station). It knows
// its catalogue record and its owner, wears the breed's coat, and tells the owner when it is
// tapped (the camera does not move). The camera options and bones are authored on the model.
// Lives with its object; the owner creates and destroys it.
#include "game/cameras/CamOptions.h"
#include "game/horses/ClickTarget.h"
#include "game/horses/OutfitStyle.h"

#include "engine/core/Object.h"

class HorseCareAnimatorController;
class HorseInfo;
class IHorseOwner;

namespace engine {
class ParticleSystem;
}

class Horse : public ClickTarget {
public:
    engine::Ref<CameraOptions> careCamOptions, brushCareCamOptions, strokeCareCamOptions, coiffeCamOptions,
        decoCamOptions, previewCamOptions;
    engine::Ref<engine::GameObject> headTransform;
    engine::Ref<engine::GameObject> mouthTransform;
    engine::Ref<engine::ParticleSystem> horseParticles;
    engine::Ref<HorseCareAnimatorController> horseCareAnimator;

    void Init(const HorseInfo& info, OutfitStyle context, IHorseOwner* owner);
    void SetContext(OutfitStyle style) { m_style = style; }
    OutfitStyle context() const { return m_style; }
    void SetPosition(const engine::Vec3& pos, float rot);
    float GetDistance(const engine::Vec3& pos) const;
    void PlayParticles();
    bool Is(std::string_view id) const;
    engine::Vec3 position() const;
    const HorseInfo* info() const { return m_info; }
    IHorseOwner* owner() const { return m_owner; }
    HorseCareAnimatorController* careAnimator() const;

    bool OnClick(IClickable* clickable) override;
    void VisitFields(engine::FieldArchive& a) override;

private:
    const HorseInfo* m_info = nullptr;
    IHorseOwner* m_owner = nullptr;
    OutfitStyle m_style = OutfitStyle::undef;
};
