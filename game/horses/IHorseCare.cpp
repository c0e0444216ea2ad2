/*
 * Runs the shared life of a care game: Enable binds a horse and switches the object on, touches
 * reset the idle clock, and OnEnd pays, announces and switches off through Disable. The events are
 * static, so all care games share them and a listener is not told which game raised one.
 */
#include "game/horses/IHorseCare.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/scene/FieldArchive.h"
#include "game/cameras/CamOptions.h"
#include "game/horses/CareStation.h"
#include "game/horses/Horse.h"
#include "game/horses/HorseCareAnimatorController.h"
#include "game/session/Game.h"

// The help is hidden even when the game is not running; only then is the touch refused by
// returning false.
bool IHorseCare::OnPressDown(const InputData& input) {
    OnShowHelp.Raise(false);
    m_helpShown = false;
    idleTimer = 0.0f;
    if (!running()) return false;
    ManagedSingleInput::OnPressDown(input);
    return true;
}

bool IHorseCare::OnPressed(const InputData& input) {
    idleTimer = 0.0f;
    if (!running()) return false;
    // A held touch is taken even when its press-down went elsewhere.
    ManagedSingleInput::OnPressDown(input);
    return true;
}

bool IHorseCare::Enable(Horse* horse) {
    curHorse = horse;
    idleTimer = 0.0f;
    m_helpShown = false;
    gameObject().SetActive(true);
    SetEnabled(true);
    return true;
}

// Can be called again without harm to the horse: `curHorse` is emptied the first time, so the
// camera and animation are reset once per game.
void IHorseCare::Disable() {
    if (Horse* horse = curHorse.get()) {
        SetCamOptions(horse->careCamOptions.get());
        if (HorseCareAnimatorController* care = horse->careAnimator()) care->ResetHorseCareType();
        curHorse = {};
    }
    CancelInput();
    SetEnabled(false);
    gameObject().SetActive(false);
}

void IHorseCare::SetCamOptions(CameraOptions* options) const {
    if (CareStation* station = CareStation::instance(); station && options) station->SetCamOptions(options);
}

void IHorseCare::OnEnd(bool success) {
    if (success) {
        ++completedCount;
        // Flown from the middle of the screen to the coin counter; credited at once when no
        // flight can be shown.
        if (Game* game = Game::instance())
            game->CollectReward("coins", OnCareCompleteCoinsAwarded,
                                {static_cast<float>(engine::Screen::width()) * 0.5f,
                                 static_cast<float>(engine::Screen::height()) * 0.5f});
    }
    // Raised before Disable, so listeners still find `curHorse` set.
    OnHorseCareEnded.Raise();
    Disable();
}

// Takes the hits in the order the input delivers them and leaves `hit` untouched when it returns
// false.
bool IHorseCare::GetHorseHit(const InputData& input, engine::RaycastHit& hit) {
    if (!input.IsOnSceneObject()) return false;
    for (const engine::RaycastHit& h : input.SceneHits()) {
        const engine::GameObject* go = h.gameObject();
        if (go && go->layer() == HORSE_CARE_LAYER) {
            hit = h;
            return true;
        }
    }
    return false;
}

// With helpIdleTime 5 and dt 0.5 the tenth call raises the help, and the clock then stands still.
// At the default of -1 the first test fails at once, so no help is ever asked for.
void IHorseCare::StepIdleHelp(float dt) {
    if (idleTimer < helpIdleTime) {
        idleTimer += dt;
        // A held touch restarts the clock without clearing `m_helpShown`, so only a new press-down
        // allows the help again.
        if (helpIdleTime >= 0.0f && idleTimer >= helpIdleTime && !m_helpShown) {
            m_helpShown = true;
            OnShowHelp.Raise(true);
        }
    }
}

void IHorseCare::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("OnCareCompleteCoinsAwarded", OnCareCompleteCoinsAwarded);
    a("careIcon", careIcon);
    a("helpIdleTime", helpIdleTime);
}
