/*
 * Resets an obstacle for a run, switches its arrow and builds its bars from named placeholders.
 * Initialize hands the obstacle to its pieces as their owner, which is how they later reach the
 * shared IsInError flag. CreateBars is a separate preparation step that rewrites the children and
 * colliders of barRoot.
 */
#include "game/riding/obstacles/Obstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"

#include "game/riding/obstacles/ObstaclePiece.h"
#include <vector>

void Obstacle::VisitFields(engine::FieldArchive& a) {
    EditorObjectAsset::VisitFields(a);
    a("jumpData", jumpData);
    a("arrow", arrow);
    a("useBarSupports", useBarSupports);
    a("barRoot", barRoot);
}

void Obstacle::OnCreated() {
    if (engine::GameObject* marker = arrow.get()) {
        engine::Vec3 p = marker->transform().localPosition();
        // Added once to the authored height; the arrow then stays hidden until ShowUserInterface.
        p.y += 0.025f;
        marker->transform().SetLocalPosition(p);
        marker->SetActive(false);
    }
}

void Obstacle::Initialize() {
    IsInError = false;
    // mode is read here, so it must be set before Initialize is called.
    const bool enablePhysics = mode == Mode::playable;
    for (ObstaclePiece* piece : gameObject().GetComponentsInChildren<ObstaclePiece>(false))
        piece->Init(this, enablePhysics);
}

void Obstacle::ShowUserInterface() {
    if (engine::GameObject* marker = arrow.get()) marker->SetActive(true);
}

void Obstacle::HideUserInterface() {
    if (engine::GameObject* marker = arrow.get()) marker->SetActive(false);
}

void Obstacle::CreateBars() {
    engine::GameObject* root = barRoot.get();
    if (!root) return;
    // The supports are added to this same object further down, so old colliders have to go first
    // or they would pile up on a second call.
    for (engine::Collider* collider : root->GetComponents<engine::Collider>())
        world().DestroyImmediate(*collider);
    engine::SceneManager* scenes = engine::SceneManager::instance();
    std::vector<engine::GameObject*> placeholders;
    std::vector<engine::GameObject*> made;
    // Collected up front, because the child list changes once placeholders are destroyed and bars
    // attached.
    for (engine::Transform* child : root->transform().children())
        placeholders.push_back(&child->gameObject());
    for (engine::GameObject* placeholder : placeholders) {
        const std::string& name = placeholder->name();
        engine::GameObject* bar = scenes ? scenes->templates().Get(std::string(baseBarPath) + name) : nullptr;
        // The placeholder is still destroyed at the end, so an unknown name leaves its place
        // empty.
        if (!bar) {
            engine::Log::Warning("bar with name '" + name + "' not found");
            continue;
        }
        engine::GameObject& copy = engine::Instantiate(*bar);
        copy.SetName(name);
        copy.transform().SetPositionAndRotation(placeholder->transform().position(),
                                                placeholder->transform().rotation());
        made.push_back(&copy);
        if (!useBarSupports) continue;
        const auto* barBox = copy.GetComponentInChildren<engine::BoxCollider>(true);
        const float halfHeight = barBox ? 0.5f * barBox->size().y : 0.0f;
        const engine::Vec3 local = placeholder->transform().localPosition();
        // The ends lie at z -1.4 and 1.4 from the root's origin, whatever the placeholder's own z.
        // For a placeholder at height 1.0 and a bar box 0.1 high, the support centre is at 1.0 -
        // 0.05 - 0.025 = 0.925.
        for (float end : {-0.5f * barLength, 0.5f * barLength}) {
            auto& support = root->AddComponent<engine::BoxCollider>();
            support.SetSize(supportSize);
            if (barBox) support.SetMaterial(barBox->material());
            support.SetCenter(engine::Vec3(local.x, local.y - halfHeight - supportSize.y, end));
        }
    }
    // Destroyed after the loop above, which still reads their names and poses.
    for (engine::GameObject* placeholder : placeholders)
        world().DestroyImmediate(*placeholder);
    for (engine::GameObject* bar : made)
        bar->transform().SetParent(&root->transform(), true);
}
