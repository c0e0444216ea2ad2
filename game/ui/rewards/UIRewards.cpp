/*
 * Turns each reward into icons held in m_objects and moves them through wait, grow, fly, shrink
 * and waitEnd, frame by frame. Fly is the service entry: it wraps the arrival callback, picks
 * start and target, and goes through Generate or GenerateSingle to Add, which queues the icon;
 * Step then moves it and delivers its share on landing. Icons of one reward share a group number,
 * by which the last delivery is recognised. CollectAll credits outstanding shares without removing
 * icons, so it has to run before the list is cleared; otherwise the destructors of undelivered
 * icons pay out and log errors.
 */
#include "game/ui/rewards/UIRewards.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/services/GameServices.h"

#include <algorithm>
#include <cmath>

namespace UISystem {

void UIRewards::VisitFields(engine::FieldArchive& a) {
    a("maxValuePerCoin", maxValuePerCoin);
    a("maxAtOnce", maxAtOnce);
    a("iconSize", iconSize);
}

std::vector<int32_t> UIRewards::Split(FlyingObjectType type, int32_t value, int32_t maxValuePerCoin,
                                      int32_t maxAtOnce) {
    std::vector<int32_t> parts;
    if (value < 1) return parts;
    int32_t each = type == FlyingObjectType::coin ? std::max(1, maxValuePerCoin) : 1;
    // Raises the share when the normal one would give too many icons: 100 coins at 3 each make 33,
    // above 20, so each icon carries 100 / 20 = 5. A maxAtOnce of zero or less switches this off.
    if (maxAtOnce > 0 && value / each > maxAtOnce) each = std::max(1, value / maxAtOnce);
    int32_t given = 0;
    while (given + each <= value) {
        parts.push_back(each);
        given += each;
    }
    // The remainder gets an icon of its own, so the parts add up to value: 10 coins at 3 each
    // become 3, 3, 3 and 1.
    if (given < value) parts.push_back(value - given);
    return parts;
}

float UIRewards::screenDiagonal() const {
    return std::sqrt(screenSize.x * screenSize.x + screenSize.y * screenSize.y);
}

int32_t UIRewards::IconsInFlight() const {
    int32_t n = 0;
    for (const auto& icon : m_objects)
        if (!icon->delivered) ++n;
    return n;
}

void UIRewards::SetTarget(FlyingObjectType type, engine::Vec2 target) {
    const auto i = static_cast<size_t>(type);
    if (i >= m_targets.size()) return;
    m_targets[i] = target;
    m_hasTarget[i] = true;
}

engine::Vec2 UIRewards::TargetOf(FlyingObjectType type) const {
    const auto i = static_cast<size_t>(type);
    if (i < m_targets.size() && m_hasTarget[i]) return m_targets[i];
    // Until a counter says where it is: the coin counter sits in the top-left corner of the
    // in-game bar, the booster panel in the bottom-left one (screen origin bottom-left).
    const engine::Vec2 lo = m_origin - screenSize * 0.5f;
    // Kinds other than booster share the coin corner. With a 1280 by 720 screen centred on (640,
    // 360), lo is (0, 0), boosters go to (102.4, 108) and the rest to (102.4, 676.8).
    if (type == FlyingObjectType::booster)
        return lo + engine::Vec2(screenSize.x * 0.08f, screenSize.y * 0.15f);
    return lo + engine::Vec2(screenSize.x * 0.08f, screenSize.y * 0.94f);
}

void UIRewards::Generate(FlyingObjectType type, BaseRewardData data, engine::Vec2 start,
                         engine::Vec2 target) {
    // One number for the whole reward, taken before the split, so each part can find its siblings
    // when `last` is worked out.
    const uint64_t group = m_nextGroup++;
    for (int32_t part : Split(type, data.value, maxValuePerCoin, maxAtOnce)) {
        BaseRewardData share = data;
        share.value = part;
        // The arrival callback built in Fly passes on only the flight record, so the part's value
        // has to be written there as well; otherwise each landing would report the whole reward.
        share.flight.value = part;
        Add(type, std::move(share), start, target, group);
    }
}

void UIRewards::GenerateSingle(FlyingObjectType type, BaseRewardData data, engine::Vec2 start,
                               engine::Vec2 target) {
    if (data.value <= 0) return;
    Add(type, std::move(data), start, target, m_nextGroup++);
}

void UIRewards::Add(FlyingObjectType type, BaseRewardData data, engine::Vec2 start, engine::Vec2 target,
                    uint64_t group) {
    if (data.value <= 0) return;
    if (type == FlyingObjectType::undef || type == FlyingObjectType::COUNT) {
        // No icon can show it, but the reward is still the player's.
        engine::Log::Error("UIRewards.Add: no icon template for type " +
                           std::to_string(static_cast<int32_t>(type)));
        if (data.callback) data.callback(data, !GroupOnTheWay(group, nullptr));
        return;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float angle = unit(m_random) * 6.2831853f;
    // The square root spreads the starts evenly over the disc; a plain random radius would crowd
    // them near the centre.
    const float radius = randRadius * std::sqrt(unit(m_random));
    const engine::Vec2 jittered = start + engine::Vec2(std::cos(angle), std::sin(angle)) * radius;

    // A negative counter is the time left to wait. While the newest icon is still waiting, the
    // next one queues 0.1 s behind it, even across rewards: three icons added together to an empty
    // list start at -0.1, -0.2 and -0.3.
    float counter = -timeBetweenItems;
    if (!m_objects.empty() && m_objects.back()->counter < 0.0f &&
        m_objects.back()->state == RewardIcon::State::wait)
        counter = m_objects.back()->counter - timeBetweenItems;
    m_objects.push_back(std::make_unique<RewardIcon>(type, std::move(data), jittered, target, counter, 0.0f,
                                                     screenDiagonal(), group));
}

// Passing undef matches every type. This goes by state, not by delivery: after CollectAll an icon
// still in the air counts here, though ValueInFlight no longer includes it.
bool UIRewards::OnTheWay(FlyingObjectType type) const {
    for (const auto& icon : m_objects)
        if ((type == FlyingObjectType::undef || icon->type == type) &&
            icon->state != RewardIcon::State::shrink && icon->state != RewardIcon::State::waitEnd)
            return true;
    return false;
}

bool UIRewards::GroupOnTheWay(uint64_t group, const RewardIcon* except) const {
    for (const auto& icon : m_objects)
        if (icon.get() != except && icon->group == group && !icon->delivered) return true;
    return false;
}

int32_t UIRewards::ValueInFlight() const {
    int32_t sum = 0;
    for (const auto& icon : m_objects)
        if (!icon->delivered) sum += icon->data.value;
    return sum;
}

void UIRewards::CollectAll() {
    // Index walk: a callback may start a new reward, which then flies normally.
    const size_t count = m_objects.size();
    for (size_t i = 0; i < count && i < m_objects.size(); ++i) {
        RewardIcon* icon = m_objects[i].get();
        if (icon->delivered) continue;
        // The group check skips the icon being delivered, so three icons of one reward report
        // false, false, true. Delivered icons stay in the list and finish their animation without
        // paying again.
        icon->Deliver(!GroupOnTheWay(icon->group, icon));
    }
}

void UIRewards::ShowIcon(RewardIcon& icon, float scale) {
    const auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::GameObject* view = icon.view.get();
    if (!view) {
        view = &world().CreateObject("RewardIcon", &transform());
        auto& r = view->AddComponent<engine::RectTransform>();
        r.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {iconSize, iconSize});
        auto& image = view->AddComponent<engine::Image>();
        image.raycastTarget = false;
        const std::string& sprite = icon.data.flight.icon;
        // Both coin kinds show the "coin" sprite whatever the flight names; other kinds use their
        // own and fall back to it when none is given.
        image.sprite = sprite.empty() || icon.type == FlyingObjectType::coin ||
                               icon.type == FlyingObjectType::courseEndDoubleCoin
                           ? std::string("coin")
                           : sprite;
        icon.view = view;
    }
    if (auto* r = view->GetComponent<engine::RectTransform>()) {
        r->SetAnchoredPosition(rect->ScreenToLocal(icon.position));
        r->SetLocalScale(engine::Vec3(std::clamp(scale, 0.0f, 1.0f)));
    }
}

void UIRewards::HideIcon(RewardIcon& icon) {
    if (engine::GameObject* view = icon.view.get()) world().Destroy(*view);
    icon.view.Reset();
}

void UIRewards::ClearIcons() {
    for (auto& icon : m_objects)
        HideIcon(*icon);
    m_objects.clear();
}

void UIRewards::Remove(size_t index) {
    HideIcon(*m_objects[index]);
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_objects.empty()) m_onEmpty.Raise();
}

void UIRewards::Step(float deltaTime) {
    // Runs backwards, so that erasing entry n leaves the ones still to visit in place, and icons
    // appended by a callback wait for the next step.
    for (size_t n = m_objects.size(); n-- > 0;) {
        if (n >= m_objects.size()) continue;
        RewardIcon& icon = *m_objects[n];
        icon.counter += deltaTime;
        switch (icon.state) {
        case RewardIcon::State::wait:
            if (icon.counter >= 0.0f) {
                icon.counter = 0.0f;
                icon.state = RewardIcon::State::grow;
                ShowIcon(icon, 0.0f);
                m_flyEvent.Raise(icon.type, false);
            }
            break;
        case RewardIcon::State::grow:
            if (icon.counter >= growDuration) {
                icon.counter = 0.0f;
                icon.state = RewardIcon::State::fly;
            }
            ShowIcon(icon, icon.state == RewardIcon::State::fly ? 1.0f : icon.counter / growDuration);
            break;
        case RewardIcon::State::fly:
            if (icon.counter <= icon.flyDuration) {
                const float t = icon.flyDuration > 0.0f ? icon.counter / icon.flyDuration : 1.0f;
                // Mixes t squared with a fifth of linear motion: halfway in time, t = 0.5 gives
                // 0.25 + 0.25 * 0.2 = 0.3. SetProgress squares that again for y, so the icon is
                // then 30% along in x but only 9% in y.
                icon.SetProgress(t * t + (t - t * t) * percentageLinearFlight);
                ShowIcon(icon, 1.0f);
            } else {
                icon.SetProgress(1.0f);
                ShowIcon(icon, 1.0f);
                // The state changes before the event and the callback, so OnTheWay called from
                // either no longer counts this icon.
                icon.state = RewardIcon::State::shrink;
                icon.counter = 0.0f;
                const FlyingObjectType type = icon.type;
                const bool last = !GroupOnTheWay(icon.group, &icon);
                m_flyEvent.Raise(type, true);
                // The callback may start another reward: `icon` is not touched afterwards.
                m_objects[n]->Deliver(last);
            }
            break;
        case RewardIcon::State::shrink:
            if (icon.counter >= shrinkDuration) {
                icon.counter = 0.0f;
                icon.state = RewardIcon::State::waitEnd;
                HideIcon(icon);
            } else {
                ShowIcon(icon, 1.0f - icon.counter / shrinkDuration);
            }
            break;
        case RewardIcon::State::waitEnd:
            if (icon.counter > icon.waitEndDuration) {
                if (icon.type == FlyingObjectType::unlock) icon.Deliver(true);
                Remove(n);
            }
            break;
        }
    }
}

void UIRewards::Fly(RewardFlight flight) {
    BaseRewardData data;
    data.id = flight.id;
    data.value = flight.value;
    if (flight.onArrived) {
        data.callback = [onArrived = flight.onArrived](const BaseRewardData& share, bool last) {
            onArrived(share.flight, last);
        };
    }
    const FlyingObjectType type = flight.kind;
    // A start of exactly (0, 0) counts as not given, and the flight then begins at the screen
    // centre.
    const engine::Vec2 start = flight.from == engine::Vec2(0.0f) ? standardOrigin() : flight.from;
    data.flight = std::move(flight);
    data.flight.onArrived = nullptr;
    if (type == FlyingObjectType::coin || type == FlyingObjectType::courseEndDoubleCoin)
        Generate(type, std::move(data), start, TargetOf(type));
    else
        GenerateSingle(type, std::move(data), start, TargetOf(type));
}

void UIRewards::OnCreated() {
    m_scene = &world().activeScene();
    m_origin = screenSize * 0.5f;
    ProvideLink<IRewardDisplay>(world(), this);
    m_provided = true;
}

void UIRewards::OnFrame() {
    // A new scene takes the counters away: what was still flying is credited now.
    if (m_scene != &world().activeScene()) {
        m_scene = &world().activeScene();
        if (!m_objects.empty()) {
            // Crediting first means ClearIcons destroys icons with nothing left to pay. The event
            // is raised here because ClearIcons, unlike Remove, does not raise it.
            CollectAll();
            ClearIcons();
            m_onEmpty.Raise();
        }
    }
    if (const auto* rect = GetComponent<engine::RectTransform>()) {
        const engine::UiRect r = rect->screenRect();
        // A rect without area keeps the previous size and centre, so the diagonal and the default
        // targets stay usable.
        if (r.width > 0.0f && r.height > 0.0f) {
            screenSize = r.size();
            m_origin = r.center();
        }
    }
    // Real time: a paused game clock must not hold rewards in the air.
    Step(time().unscaledDeltaTime());
}

void UIRewards::OnAppPause(bool paused) {
    if (paused) CollectAll();
}

void UIRewards::OnAppQuit() {
    CollectAll();
}

void UIRewards::OnDestroyed() {
    CollectAll();
    // The views go with this object.
    m_objects.clear();
    if (m_provided) WithdrawLink<IRewardDisplay>(world(), this);
    m_provided = false;
}

} // namespace UISystem
