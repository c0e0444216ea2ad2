/*
 * Runs the wheel of fortune from the offer of a spin to the payment of its reward. A press on the
 * disc moves the state from start to hold, dragging turns the disc, and releasing it enters
 * rotate, where StepRotation slows the wheel until a segment is chosen. The reward is fixed at
 * that moment, shown in collect, and paid by OnCollect, after which the wheel offers a video spin
 * or closes itself. SetState keeps animators, buttons and events in step with the state. Init must
 * run before Show, and rewardIndex carries an uncollected reward over a closing.
 */
#include "game/economy/wheel/WheelOfFortune.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IOnlineTester.h"
#include "game/economy/wheel/WheelEvents.h"
#include "game/economy/wheel/WheelOfFortuneEntry.h"
#include "game/economy/wheel/WheelRewardEntry.h"
#include "game/economy/wheel/WheelTimer.h"
#include "game/ui/UiWidgetAccess.h"

#include <algorithm>
#include <cmath>

namespace Widgets = UISystem::UiWidgetAccess;
using engine::Log;

namespace {

// Brings an angle into -180..180, so a turn of the finger across the 0/360 seam reads as the
// few degrees it is and not as a whole turn the other way.
float WrapHalfTurn(float degrees) {
    // The result lies above -180 and up to and including 180: 350 becomes -10, and -180 becomes
    // 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

} // namespace

// ---- Records ----------------------------------------------------------------------------------

void WheelOfFortune::RewardItem::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("count", count);
    a("icon", icon);
}

void WheelOfFortune::RewardPoolReward::VisitFields(engine::FieldArchive& a) {
    a("poolID", poolID);
    a("numItems", numItems);
    a("itemsPerEntry", itemsPerEntry);
}

void WheelOfFortune::RewardPoolItem::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("icon", icon);
}

void WheelOfFortune::RewardPool::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("entries", entries);
}

// Draws `num` different entries, each equally likely. A count of zero or less gives none, and a
// count that reaches the pool's size gives the whole pool in authored order without using the
// random generator.
std::vector<WheelOfFortune::RewardPoolItem> WheelOfFortune::RewardPool::GetItems(int32_t num,
                                                                                 std::mt19937& random) const {
    if (num <= 0) return {};
    if (static_cast<size_t>(num) >= entries.size()) return entries;
    // The draw works on indices, so the authored entries stay untouched in this const method.
    std::vector<size_t> left(entries.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    std::vector<RewardPoolItem> drawn;
    for (int32_t k = 0; k < num; ++k) {
        std::uniform_int_distribution<size_t> pick(0, left.size() - 1);
        const size_t at = pick(random);
        drawn.push_back(entries[left[at]]);
        // Removing the drawn index keeps an entry from being picked twice; the next distribution
        // is built on the shortened list.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return drawn;
}

void WheelOfFortune::Reward::VisitFields(engine::FieldArchive& a) {
    a("hint", hint);
    a("isJackpot", isJackpot);
    a("icon", icon);
    a("itemRewards", itemRewards);
    a("poolRewards", poolRewards);
}

// ---- Component --------------------------------------------------------------------------------

void WheelOfFortune::VisitFields(engine::FieldArchive& a) {
    a("rewardPools", rewardPools);
    a("rewards", rewards);
    a("animator", animator);
    a("animatorUI", animatorUI);
    a("numLights", numLights);
    a("startSpeedMin", startSpeedMin);
    a("startSpeedMax", startSpeedMax);
    a("decelerationMin", decelerationMin);
    a("decelerationMax", decelerationMax);
    a("speedStop", speedStop);
    a("speedRand", speedRand);
    a("spacingAngle", spacingAngle);
    a("waitOnExit", waitOnExit);
    a("clickAngle", clickAngle);
    a("maxRetries", maxRetries);
    a("clickSounds", clickSounds);
    a("entryTemplate", entryTemplate);
    a("lightTemplate", lightTemplate);
    a("lightTemplate2", lightTemplate2);
    a("rewardTemplate", rewardTemplate);
    a("rectTransWheel", rectTransWheel);
    a("btnClose", btnClose);
    a("rewardIcon", rewardIcon);
    a("buttonCollect", buttonCollect);
    a("buttonRetry", buttonRetry);
    a("objSwingHint", objSwingHint);
    a("objNextFree", objNextFree);
    a("txtNextFree", txtNextFree);
    a("randomSeed", randomSeed);
}

void WheelOfFortune::OnCreated() {
    // Templates are patterns, never shown themselves.
    for (const auto* t : {&entryTemplate, &lightTemplate, &lightTemplate2, &rewardTemplate})
        if (engine::GameObject* go = t->get()) go->SetActive(false);
    // A seed of zero takes the low 32 bits of the wall clock's ticks; another value makes the
    // sequence of draws repeatable.
    m_random.seed(randomSeed ? randomSeed
                             : static_cast<uint32_t>(world().wallClock().Now().Ticks() & 0xffffffffu));
    ProvideLink<IWheelOfFortune>(world(), this);
    auto listen = [this](const engine::Ref<engine::GameObject>& button, const char* id) {
        // The lambda keeps the bare `id` pointer, which is sound because the callers below pass
        // string literals. The returned subscriptions are held until OnDestroyed.
        if (engine::GameObject* go = button.get())
            m_buttonClicks.push_back(Widgets::AddClickListener(go, [this, id] { OnButton(id); }));
    };
    listen(buttonCollect, "collect");
    listen(buttonRetry, "retry");
    listen(btnClose, "close");
    ShowPanel(false);
}

void WheelOfFortune::OnDestroyed() {
    m_buttonClicks.clear();
    WithdrawLink<IWheelOfFortune>(world(), this);
    // An idle second wheel must not clear the pointer to the one that is running.
    if (s_instance == this) s_instance = nullptr;
}

// Makes this wheel the running one and builds its lights and segments once. A second wheel returns
// before m_initialised is set, so its Show refuses and its OnFrame does nothing; a repeated call
// on the running wheel changes nothing.
void WheelOfFortune::Init(bool soundsEnabled) {
    if (s_instance && s_instance != this) {
        Log::Warning("WheelOfFortune.Init: a wheel is already running; this one stays idle");
        return;
    }
    if (m_initialised) return;
    s_instance = this;
    m_initialised = true;
    gameObject().SetActive(true);
    BuildLights();
    BuildSegments();
    sounds = soundsEnabled;
    // Zero stands for no click spacing, and CheckClickSound then stays silent.
    invClickAngle = clickAngle > 0.0f ? 1.0f / clickAngle : 0.0f;
    SetState(State::start);
}

// Spreads the lights evenly over the circle, taking the two templates in turn: with 8 lights they
// stand 45 degrees apart, the even ones from the first template. Without a second template the
// first serves for all.
void WheelOfFortune::BuildLights() {
    engine::GameObject* first = lightTemplate.get();
    if (!first || numLights <= 0) return;
    engine::GameObject* second = lightTemplate2.get() ? lightTemplate2.get() : first;
    engine::Transform* parent = first->transform().parent();
    for (int32_t i = 0; i < numLights; ++i) {
        engine::GameObject& copy = engine::Instantiate(i % 2 == 0 ? *first : *second, parent, false);
        copy.SetName("Light" + std::to_string(i));
        copy.transform().SetLocalEulerAngles({0.0f, 0.0f, 360.0f / static_cast<float>(numLights) * i});
        copy.SetActive(true);
        lights.emplace_back(&copy);
    }
}

// Builds the angle table that GetIndex searches, with one entry more than there are rewards,
// because segment 0 lies across the 0/360 seam. With 8 rewards and a spacing of 1 a segment takes
// 45 degrees and reaches 22 to each side of its centre: entry 0 covers 0 to 22, entry 1 covers 23
// to 67, and entry 8, the other half of segment 0, covers 338 to 360.
void WheelOfFortune::BuildSegments() {
    entryData.clear();
    const size_t n = rewards.size();
    // The table stays empty here, and OnPointerDown refuses a grab on an empty table.
    if (n == 0) {
        Log::Error("WheelOfFortune.Init: no rewards; the wheel cannot be spun");
        return;
    }
    if (engine::GameObject* wheel = rectTransWheel.get()) {
        const engine::Vec3 p = wheel->transform().position();
        wheelCenter = {p.x, p.y};
    }
    const float s = 360.0f / static_cast<float>(n);
    const float h = s / 2.0f - spacingAngle / 2.0f;
    engine::GameObject* source = entryTemplate.get();
    for (size_t i = 0; i <= n; ++i) {
        EntryData data;
        const float centre = s * static_cast<float>(i);
        data.rotStart = std::max(0.0f, centre - h);
        data.rotEnd = std::min(360.0f, centre + h);
        // The extra last entry wraps round to reward 0.
        data.reward = static_cast<int32_t>(i % n);
        if (i < n && source) {
            engine::GameObject& copy = engine::Instantiate(*source, source->transform().parent(), false);
            copy.SetName(std::to_string(i));
            copy.SetActive(true);
            if (auto* entry = copy.GetComponent<WheelOfFortuneEntry>()) {
                // The angle is negative because the wheel has to turn by `centre` to select this
                // segment.
                entry->Init(-centre, rewards[i].icon);
                data.entry = entry;
            }
        } else if (i == n) {
            // The second half of segment 0 shares the first half's widget instead of creating
            // another.
            data.entry = entryData.front().entry;
        }
        entryData.push_back(data);
    }
    wheelRotationMin = -s / 2.0f;
    wheelRotationMax = 360.0f - s / 2.0f;
}

// ---- Showing and leaving ----------------------------------------------------------------------

void WheelOfFortune::Show() {
    if (!m_initialised) {
        Log::Warning("WheelOfFortune.Show: the wheel was never initialised");
        return;
    }
    // Shown already (the booster panel asks again when it comes up): nothing starts over, so an
    // opening keeps its count of video spins.
    if (show) return;
    gameObject().SetActive(true);
    show = true;
    ShowPanel(true);
    Track("WheelOfFortuneShow");
    if (rewardIndex < 0) {
        // A spin a video bought while the wheel was closed is kept for this opening.
        if (!m_videoSpinWaiting) retryCounter = 0;
        m_spinIsFree = FreeSpinDue();
        // Start is also chosen when nothing can be offered at all; RefreshOfferWidgets then shows
        // the countdown to the next free spin.
        SetState(!SpinWaiting() && VideoSpinPossible() ? State::retry : State::start);
    } else {
        // The reward of an earlier spin that was never collected is offered again.
        m_pendingCollect = true;
    }
    OnShow().Raise(true);
    WheelEvents::OnShown.Raise(true);
}

// Closes the panel and answers whether the back action was used up. A turning wheel refuses to
// close but still answers true, so the action goes no further; a closed wheel answers false.
bool WheelOfFortune::OnBack() {
    if (!show) return false;
    if (state == State::rotate) {
        OnSound().Raise(WheelOfFortuneSoundID::notPossible);
        return true;
    }
    Log::Info("WheelOfFortune: switch state from " + engine::ToString(state) + " to closed");
    // The state is set directly and not through SetState, which would clear the reward lines. An
    // uncollected reward thus keeps rewardIndex, its lines and m_won for the next Show.
    state = State::closed;
    dragActive = false;
    show = false;
    ShowPanel(false);
    OnShow().Raise(false);
    WheelEvents::OnShown.Raise(false);
    return true;
}

void WheelOfFortune::Close() {
    OnSound().Raise(WheelOfFortuneSoundID::button);
    OnBack();
}

void WheelOfFortune::OnButton(const std::string& id) {
    if (id == "collect")
        OnCollect();
    else if (id == "retry")
        OnRetryClicked();
    else if (id == "close")
        Close();
}

// Hides the panel through its group alpha and leaves the object itself active.
void WheelOfFortune::ShowPanel(bool visible) {
    Widgets::SetGroupAlpha(&gameObject(), visible ? 1.0f : 0.0f, visible);
    SetAnimatorBool(animator.get(), "show", visible);
    RefreshOfferWidgets();
}

// ---- Offers -----------------------------------------------------------------------------------

bool WheelOfFortune::FreeSpinDue() const {
    return WheelTimer::ready();
}

// Needs a retry left, a connection and a loaded video. With maxRetries 3, the counter values 0, 1
// and 2 still allow a video and 3 does not.
bool WheelOfFortune::VideoSpinPossible() const {
    engine::World& w = world();
    return retryCounter < maxRetries && GameServices::Get<IOnlineTester>(w).online() &&
           GameServices::Get<IAdManager>(w).IsRewardedVideoAdAvailable();
}

// Names what the player could get now. While the panel is closed this is a forecast, in which an
// uncollected reward blocks a new spin and a free spin goes before a video. While it is shown the
// state decides, and a wheel that is held, turning, collecting or closing offers nothing.
std::string WheelOfFortune::Offer() const {
    if (!show) {
        if (rewardIndex >= 0) return "none";
        if (FreeSpinDue()) return "free";
        return VideoSpinPossible() ? "video" : "none";
    }
    switch (state) {
    case State::start:
        if (m_spinIsFree) return "free";
        return m_videoSpinWaiting ? "video" : "none";
    case State::retry:
    case State::video:
        return "video";
    default:
        return "none";
    }
}

void WheelOfFortune::RefreshOfferWidgets() {
    const bool waitingForSwing = show && state == State::start && SpinWaiting();
    if (engine::GameObject* hint = objSwingHint.get()) hint->SetActive(waitingForSwing);
    // Start without a waiting spin is the one case in which the countdown shows; OnFrame calls
    // here each frame in that case to keep it current.
    const bool nothingOffered = show && state == State::start && !waitingForSwing;
    if (engine::GameObject* next = objNextFree.get()) next->SetActive(nothingOffered);
    if (nothingOffered) {
        const engine::TimeSpan left = WheelTimer::TimeLeft();
        char text[16];
        // The hours are cut to two digits: 26 total hours read 26, and 100 read 00.
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(left.TotalHours()) % 100,
                      left.Minutes(), left.Seconds());
        Widgets::SetText(txtNextFree.get(), text);
    }
}

// ---- State machine ----------------------------------------------------------------------------

void WheelOfFortune::SetState(State next) {
    Log::Info("WheelOfFortune: switch state from " + engine::ToString(state) + " to " +
              engine::ToString(next));
    switch (next) {
    case State::start:
        SetAnimatorInt("state", 0);
        break;
    case State::hold:
        wheelCurrentSpeed = 0.0f;
        // The drag measures its angle from this rotation, so the disc does not jump when it is
        // grabbed.
        wheelStartRotation = wheelCurrentRotation;
        SetAnimatorInt("state", 1);
        break;
    case State::rotate:
        // The spin a video bought is used up once the wheel turns, not when it is grabbed. A
        // counter above zero tells the listeners that this spin is a retry.
        m_videoSpinWaiting = false;
        OnSpinStarted().Raise(retryCounter > 0);
        WheelEvents::OnSpinStarted.Raise(retryCounter > 0);
        SetAnimatorInt("state", 2);
        OnSound().Raise(WheelOfFortuneSoundID::start);
        break;
    case State::collect:
        OnStopped().Raise();
        WheelEvents::OnSpinStopped.Raise();
        SetAnimatorInt("state", 3);
        OnSound().Raise(rewardIsJackpot ? WheelOfFortuneSoundID::stopJackpot : WheelOfFortuneSoundID::stop);
        break;
    case State::close:
        SetAnimatorInt("state", 5);
        break;
    case State::retry:
        SetAnimatorInt("state", 4);
        break;
    default:
        break;
    }
    // The events above are raised before this assignment, so their handlers still read the old
    // state.
    state = next;
    // Collect and retry buttons show only in their states, so an opening never shows both.
    if (engine::GameObject* b = buttonCollect.get()) b->SetActive(state == State::collect);
    if (engine::GameObject* b = buttonRetry.get())
        b->SetActive(state == State::retry || state == State::video);
    // While a video runs the button stays visible but dead, so a second video cannot be asked for.
    Widgets::SetInteractable(buttonRetry.get(), state == State::retry);
    if (engine::GameObject* icon = rewardIcon.get()) icon->SetActive(state == State::collect);
    Widgets::SetInteractable(btnClose.get(), state != State::rotate);
    // This also empties m_won, so a reward has to be paid out before the collect state is left.
    if (state != State::collect) ClearRewardEntries();
    RefreshOfferWidgets();
}

void WheelOfFortune::BlinkLights(float dt) {
    if (!show || lights.empty()) return;
    // The lights chase faster while the wheel turns.
    m_blinkTimer -= dt * (state == State::rotate ? 3.0f : 1.0f);
    if (m_blinkTimer > 0.0f) return;
    m_blinkTimer = kBlinkSeconds;
    // Each tick swaps the roles of the even and the odd lights, one half at full strength and the
    // other dimmed.
    m_blinkPhase = !m_blinkPhase;
    for (size_t i = 0; i < lights.size(); ++i) {
        engine::GameObject* light = lights[i].get();
        engine::Transform* bulb = light ? light->transform().Find("Bulb") : nullptr;
        if (!bulb) continue;
        engine::Color c = Widgets::GetColor(&bulb->gameObject());
        c.a = ((i % 2 == 0) == m_blinkPhase) ? 1.0f : 0.35f;
        Widgets::SetColor(&bulb->gameObject(), c);
    }
}

void WheelOfFortune::OnFrame() {
    if (!m_initialised) return;
    const float dt = time().unscaledDeltaTime();
    BlinkLights(dt);
    switch (state) {
    case State::hold:
        // A disc held still loses the speed of its last drag by 2 percent a frame, to about half
        // after 35 frames, so a swing that was stopped before the release counts as a weak one.
        wheelCurrentSpeed *= 0.98f;
        CheckClickSound();
        break;
    case State::rotate:
        StepRotation(dt);
        break;
    case State::close:
        if (show) {
            // The countdown was started by OnCollect with waitOnExit.
            closeTimer -= dt;
            if (closeTimer <= 0.0f) Close();
        }
        break;
    case State::start:
        // Only an open wheel without a spin polls here, and the free spin is tried before the
        // video.
        if (show && !SpinWaiting()) {
            // The free spin came due while the wheel was open, or a video came in.
            if (FreeSpinDue()) {
                m_spinIsFree = true;
                RefreshOfferWidgets();
            } else if (VideoSpinPossible()) {
                SetState(State::retry);
            } else {
                RefreshOfferWidgets();
            }
        }
        break;
    default:
        break;
    }
}

// Finishes what Show began for an uncollected reward, once per opening.
void WheelOfFortune::OnAfterFrame() {
    if (!m_pendingCollect) return;
    m_pendingCollect = false;
    if (rewardIndex >= 0 && rewardIndex < static_cast<int32_t>(rewards.size())) {
        if (curRewardIcons.empty()) {
            // The won lines went with an earlier screen: show what was won again.
            std::vector<WonReward> won = m_won;
            ClearRewardEntries();
            m_won = won;
            for (size_t i = 0; i < won.size(); ++i)
                AddRewardEntry(won[i], i);
        }
        SetState(State::collect);
    }
}

// ---- Grabbing and swinging --------------------------------------------------------------------

void WheelOfFortune::OnPointerDown(engine::PointerEventData& data) {
    if (state != State::start || !show) return;
    engine::GameObject* wheel = rectTransWheel.get();
    engine::GameObject* hit = data.pressHit.get();
    // Only the disc is grabbed; a touch on the panel around it does nothing.
    if (!wheel || !hit || !hit->transform().IsChildOf(wheel->transform())) return;
    if (!SpinWaiting() || entryData.empty()) {
        OnSound().Raise(WheelOfFortuneSoundID::notPossible);
        return;
    }
    // The centre is read again at each grab, so the angles fit the disc's present place on the
    // screen.
    if (auto* rt = wheel->GetComponent<engine::RectTransform>()) wheelCenter = rt->screenCenter();
    vecDiffStart = data.position - wheelCenter;
    dragActive = true;
    SetState(State::hold);
}

// Turns the disc with the finger. The angle is always taken between the grab point and the present
// point, so errors of single drag steps do not add up; the speed comes from the last step alone.
void WheelOfFortune::OnItemDrag(engine::PointerEventData* data) {
    if (state != State::hold) return;
    if (!data) {
        Log::Error("OnDrag data == null!");
        return;
    }
    const engine::Vec2 v = data->position - wheelCenter;
    float angle = 0.0f;
    const float la = glm::length(vecDiffStart), lb = glm::length(v);
    // At the very centre there is no direction to measure, and the angle stays zero.
    if (la > 0.0f && lb > 0.0f) {
        // Rounding can push the quotient just past 1, for which acos would give no number.
        const float c = std::clamp(glm::dot(vecDiffStart, v) / (la * lb), -1.0f, 1.0f);
        angle = std::acos(c) * 180.0f / 3.14159265358979f;
        const float cross = vecDiffStart.x * v.y - vecDiffStart.y * v.x;
        // acos cannot tell the two directions apart, so the cross product does. From (1,0) to
        // (0,1) the angle of 90 becomes 270, and subtracting it equals a turn of +90; from (1,0)
        // to (0,-1) it stays 90 and turns the disc by -90.
        if (cross > 0.0f) angle = 360.0f - angle;
    }
    const float rotation = wheelStartRotation - angle;
    // Crossing the grab line can take the rotation from -1 to -359; the raw step of -358 is
    // wrapped to the true +2.
    rotDiff = WrapHalfTurn(rotation - wheelCurrentRotation);
    const float dt = time().unscaledDeltaTime();
    // A drag notice in a frame that took no time says nothing about the speed: keep the last one.
    if (dt > 0.0f) wheelCurrentSpeed = std::clamp(rotDiff / dt, -startSpeedMax, startSpeedMax);
    wheelCurrentRotation = rotation;
    ApplyRotation();
}

// Releases the disc into its spin. The swing's direction is kept, and a speed of exactly zero
// counts as positive.
void WheelOfFortune::OnPointerUp(engine::PointerEventData&) {
    if (state != State::hold) return;
    dragActive = false;
    // A weak swing (or a tap) still turns the wheel at the least speed, in the swing's direction.
    if (wheelCurrentSpeed >= 0.0f && wheelCurrentSpeed < startSpeedMin)
        wheelCurrentSpeed = startSpeedMin;
    else if (wheelCurrentSpeed < 0.0f && wheelCurrentSpeed > -startSpeedMin)
        wheelCurrentSpeed = -startSpeedMin;
    // A speedRand of 40 shifts the speed by up to 20 either way. This comes after the least speed
    // is applied, so the spin may start somewhat below it.
    std::uniform_real_distribution<float> jitter(-speedRand / 2.0f, speedRand / 2.0f);
    wheelCurrentSpeed += speedRand > 0.0f ? jitter(m_random) : 0.0f;
    SetState(State::rotate);
}

// Advances the spin by one frame: slow down, then either settle on a segment or turn on. Settling
// is considered only at or below speedStop, and the rotation at that moment alone decides the
// reward.
void WheelOfFortune::StepRotation(float dt) {
    const float range = startSpeedMax - speedStop;
    const float t =
        range != 0.0f ? std::clamp((std::fabs(wheelCurrentSpeed) - speedStop) / range, 0.0f, 1.0f) : 0.0f;
    // The braking grows with the speed, from decelerationMin at speedStop to decelerationMax at
    // startSpeedMax. With speeds 10 and 510 and decelerations 40 and 80, a speed of 260 gives t =
    // 0.5 and brakes by 60.
    const float d = decelerationMin + (decelerationMax - decelerationMin) * t;
    const float sign = Sign(wheelCurrentSpeed);
    const float before = wheelCurrentSpeed;
    wheelCurrentSpeed -= sign * d * dt;
    // A long frame must not slow the wheel past standing still into a turn the other way.
    if (Sign(wheelCurrentSpeed) != sign) wheelCurrentSpeed = 0.0f;
    if (std::fabs(wheelCurrentSpeed) <= speedStop) {
        const int32_t index = GetIndex(wheelCurrentRotation);
        // The distance to the edge matters only after a gap was met. A wheel that slows down
        // inside a segment rests there, however close to its edge.
        if (index < 0) m_crept = true;
        if (index < 0 || (m_crept && NearEdge(index, wheelCurrentRotation))) {
            // In the gap between two segments: creep on until a segment is under the pointer, and
            // a little into it, so the pointer does not rest on the line between two segments.
            wheelCurrentSpeed = before;
            // A wheel that has all but stopped gets a push of at least 1 degree per second in its
            // old direction, since it would otherwise stay in the gap. A sign of zero counts as
            // forward.
            if (std::fabs(wheelCurrentSpeed) < 1.0e-3f)
                wheelCurrentSpeed = (sign < 0.0f ? -1.0f : 1.0f) * std::max(speedStop, 1.0f);
        } else {
            m_crept = false;
            const int32_t reward = entryData[static_cast<size_t>(index)].reward;
            // From here on the reward is owed: if the panel is closed before it is collected, Show
            // finds this index and offers it again.
            rewardIndex = reward;
            lastSegment = reward;
            const Reward& won = rewards[static_cast<size_t>(reward)];
            Widgets::SetSprite(rewardIcon.get(), won.icon);
            rewardIsJackpot = won.isJackpot;
            SetAnimatorBool(animatorUI.get(), "jackpot", rewardIsJackpot);
            // The lines are created before the state changes, as SetState keeps them when it
            // enters collect.
            CreateReward(won);
            wheelCurrentSpeed = 0.0f;
            Log::Info("WheelOfFortune: stopped on segment " + std::to_string(reward) +
                      (rewardIsJackpot ? " (jackpot)" : ""));
            SetState(State::collect);
            return;
        }
    }
    // fmod keeps the sign, so a wheel turning backwards has a rotation between -360 and 0, which
    // GetIndex brings back into range.
    wheelCurrentRotation = std::fmod(wheelCurrentRotation + wheelCurrentSpeed * dt, 360.0f);
    ApplyRotation();
    CheckClickSound();
}

// Finds the table entry under the pointer, or -1 in a gap or with an empty table. With 8 rewards
// and no spacing, -30 becomes 330, which lies in entry 7 from 292.5 to 337.5. Both ends are
// included, so where two entries touch, the lower index wins.
int32_t WheelOfFortune::GetIndex(float rotation) const {
    float r = std::fmod(rotation, 360.0f);
    while (r < 0.0f)
        r += 360.0f;
    for (size_t i = 0; i < entryData.size(); ++i)
        if (entryData[i].rotStart <= r && r <= entryData[i].rotEnd) return static_cast<int32_t>(i);
    return -1;
}

// Tells whether the pointer is within kCreepInto degrees of a segment's border. The index must be
// a valid one from GetIndex, as it is not checked here.
bool WheelOfFortune::NearEdge(int32_t index, float rotation) const {
    float r = std::fmod(rotation, 360.0f);
    while (r < 0.0f)
        r += 360.0f;
    const EntryData& e = entryData[static_cast<size_t>(index)];
    // Segment 0 is split over the seam: its halves have only one edge each.
    const bool startIsEdge = e.rotStart > 0.0f, endIsEdge = e.rotEnd < 360.0f;
    return (startIsEdge && r < e.rotStart + kCreepInto) || (endIsEdge && r > e.rotEnd - kCreepInto);
}

// Translates the table index into a reward index: with 8 rewards, entry 8 gives reward 0. A gap
// gives -1.
int32_t WheelOfFortune::GetRewardAt(float rotation) const {
    const int32_t index = GetIndex(rotation);
    return index < 0 ? -1 : entryData[static_cast<size_t>(index)].reward;
}

void WheelOfFortune::ApplyRotation() {
    if (engine::GameObject* wheel = rectTransWheel.get())
        wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, wheelCurrentRotation});
}

// Plays a random click whenever the rotation enters another multiple of clickAngle. With an angle
// of 30, going from 25 to 35 moves the division from 0 to 1 and clicks. One call plays at most one
// click, however many divisions were passed.
void WheelOfFortune::CheckClickSound() {
    if (!sounds || clickSounds.empty() || invClickAngle <= 0.0f) {
        // The last rotation is kept up even in silence, so it is never out of date.
        wheelLastRotation = wheelCurrentRotation;
        return;
    }
    const float d = std::fmod(wheelCurrentRotation - wheelLastRotation, 360.0f);
    const float k = std::floor((wheelLastRotation + d) * invClickAngle);
    if (k != wheelLastDiv) {
        std::uniform_int_distribution<size_t> pick(0, clickSounds.size() - 1);
        GameServices::PlayClip(world(), clickSounds[pick(m_random)], gameObject());
        wheelLastDiv = k;
    }
    wheelLastRotation = wheelCurrentRotation;
}

// ---- Rewards ----------------------------------------------------------------------------------

void WheelOfFortune::ClearRewardEntries() {
    for (const engine::Ref<WheelRewardEntry>& ref : curRewardIcons)
        if (WheelRewardEntry* entry = ref.get()) world().Destroy(entry->gameObject());
    curRewardIcons.clear();
    m_won.clear();
}

void WheelOfFortune::AddRewardEntry(const WonReward& won, size_t index) {
    engine::GameObject* source = rewardTemplate.get();
    // Without a template the won list still stands, and OnCollect pays from the reward icon's
    // position instead.
    if (!source) return;
    engine::GameObject& copy = engine::Instantiate(*source, source->transform().parent(), false);
    copy.SetName(std::to_string(index));
    copy.SetActive(true);
    if (auto* entry = copy.GetComponent<WheelRewardEntry>()) {
        entry->Set(won.id, won.icon, won.count);
        curRewardIcons.emplace_back(entry);
    }
}

// Writes down what was won, first the fixed items and then the draws from the pools, and builds a
// line for each. The pools are drawn when the wheel stops and not on collecting, so the player is
// paid exactly what is shown.
void WheelOfFortune::CreateReward(const Reward& reward) {
    ClearRewardEntries();
    for (const RewardItem& item : reward.itemRewards)
        m_won.push_back({item.id, item.count, item.icon});
    for (const RewardPoolReward& poolReward : reward.poolRewards)
        for (const RewardPool& pool : rewardPools)
            if (!pool.id.empty() && pool.id == poolReward.poolID)
                for (const RewardPoolItem& item : pool.GetItems(poolReward.numItems, m_random))
                    m_won.push_back({item.id, poolReward.itemsPerEntry, item.icon});
    for (size_t i = 0; i < m_won.size(); ++i)
        AddRewardEntry(m_won[i], i);
}

engine::Vec2 WheelOfFortune::ScreenPosition(const engine::GameObject* go) const {
    if (!go) return wheelCenter;
    const engine::Vec3 p = go->transform().position();
    return {p.x, p.y};
}

// Pays each won item through OnReward, with the screen point it should fly from. The state check
// keeps a second press from paying twice.
void WheelOfFortune::OnCollect() {
    if (state != State::collect) return;
    for (size_t i = 0; i < m_won.size(); ++i) {
        const WheelRewardEntry* entry = i < curRewardIcons.size() ? curRewardIcons[i].get() : nullptr;
        const engine::Vec2 from = entry ? entry->GetAnchor() : ScreenPosition(rewardIcon.get());
        OnReward().Raise(m_won[i].id, m_won[i].count, from);
    }
    // Marks the reward as paid, so the next Show looks for a new spin. The index is cleared after
    // the payment, while the SetState below empties the won list.
    rewardIndex = -1;
    m_spinIsFree = false;
    if (VideoSpinPossible()) {
        SetState(State::retry);
    } else {
        closeTimer = waitOnExit;
        SetState(State::close);
    }
    OnSound().Raise(WheelOfFortuneSoundID::collect);
    OnCollected().Raise();
    Track("WheelOfFortuneCollect");
}

void WheelOfFortune::OnRetryClicked() {
    if (state != State::retry) return;
    // The state changes before the video is asked for, so an answer given within the call is not
    // overwritten by it.
    SetState(State::video);
    Track("WheelOfFortuneRetry");
    Track("WheelVideoStarted");
    // The wheel may be destroyed while the video plays; the reference then yields null and the
    // answer is dropped.
    engine::Ref<WheelOfFortune> self(this);
    // A video closed early or one that never came goes back to the offer, so the wheel is never
    // left waiting for an answer that will not come.
    GameServices::Get<IAdManager>(world()).ShowRewardedVideo([self](RewardedVideoAnswer answer) {
        if (WheelOfFortune* wheel = self.get())
            wheel->OnVideoDone(answer == RewardedVideoAnswer::finished,
                               std::string(RewardedVideoAnswerName(answer)));
    });
    OnSound().Raise(WheelOfFortuneSoundID::button);
    OnRetry().Raise();
}

// Turns a finished video into a waiting spin, or goes back to the offer. m_videoSpinWaiting
// survives a closed panel, and Show then keeps the retry count too.
void WheelOfFortune::OnVideoDone(bool success, const std::string& message) {
    if (!message.empty()) Log::Info("WheelOfFortune.OnVideoDone: " + message);
    if (state != State::video) {
        // The wheel was closed meanwhile; a finished video still buys the spin for this opening.
        Log::Info("WheelOfFortune.OnVideoDone: the wheel left the video state (" + engine::ToString(state) +
                  ")");
    }
    if (success) {
        // Only a finished video counts against maxRetries. The raised counter also makes the next
        // spin announce itself as a retry.
        ++retryCounter;
        m_spinIsFree = false;
        m_videoSpinWaiting = true;
        rewardIndex = -1;
        SetState(State::start);
    } else {
        SetState(State::retry);
    }
    Track("WheelVideoDone", {{"success", success ? "True" : "False"}});
}

// ---- Helpers ----------------------------------------------------------------------------------

void WheelOfFortune::SetAnimatorInt(const char* name, int value) const {
    engine::GameObject* go = animatorUI.get();
    auto* a = go ? go->GetComponent<engine::Animator>() : nullptr;
    if (a && a->HasParameter(name)) a->SetInt(name, value);
}

void WheelOfFortune::SetAnimatorBool(engine::GameObject* target, const char* name, bool value) const {
    auto* a = target ? target->GetComponent<engine::Animator>() : nullptr;
    if (a && a->HasParameter(name)) a->SetBool(name, value);
}

void WheelOfFortune::Track(const std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& params) const {
    GameServices::Get<IEventTracker>(world()).OnEvent(name, params);
}
