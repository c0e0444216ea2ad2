/*
 * Groups live mesh renderers by material look and shadow setting, then bakes each group of two or
 * more into a new child of the root and disables the originals. The groups last only for the call;
 * what remains is the changed scene and the counts, which StaticBatchRoot keeps and logs on start.
 */
#include "engine/render/StaticBatching.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <map>
#include <tuple>

namespace engine {
namespace StaticBatching {
namespace {

struct Group {
    Material look;
    bool castShadows = true;
    std::vector<MeshRenderer*> members;
};

bool SameGroup(const Group& g, const Material& m, bool castShadows) {
    return g.castShadows == castShadows && g.look.SameLook(m);
}

} // namespace

Result Combine(GameObject& root) {
    Result result;
    std::vector<Group> groups; // first-seen order keeps the draw order stable
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(false)) {
        if (!r->isActiveAndEnabled()) continue;
        const MeshFilter* f = r->GetComponent<MeshFilter>();
        if (!f || !f->mesh || f->mesh->indices.empty()) continue;
        const Material& m = r->drawnMaterial();
        Group* g = nullptr;
        for (Group& candidate : groups)
            if (SameGroup(candidate, m, r->castShadows)) g = &candidate;
        if (!g) {
            // Growing the vector can move the groups, so g is taken after the push and used only
            // within this pass of the loop.
            groups.push_back({m, r->castShadows, {}});
            g = &groups.back();
        }
        g->members.push_back(r);
    }
    // Vertices are baked into root's space, so the combined child shows them in place as long as
    // it adds no transform of its own.
    const Mat4 rootFromWorld = glm::inverse(root.transform().localToWorldMatrix());
    for (Group& g : groups) {
        if (g.members.size() < 2) continue;
        auto mesh = std::make_shared<Mesh>("Combined " + g.look.name);
        mesh->closed = true; // while every part is
        for (MeshRenderer* r : g.members) {
            const Mesh& src = *r->GetComponent<MeshFilter>()->mesh;
            mesh->Append(src, rootFromWorld * r->gameObject().transform().localToWorldMatrix());
            // One open part makes the whole mesh open, because the GL backend culls the inner
            // faces of closed meshes.
            mesh->closed = mesh->closed && src.closed;
        }
        mesh->MarkChanged();
        GameObject& combined = root.world().CreateObject("Combined " + g.look.name, &root.transform());
        combined.SetLayer(root.layer());
        combined.AddComponent<MeshFilter>().SetMesh(mesh);
        auto& renderer = combined.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(std::make_shared<Material>(g.look));
        renderer.castShadows = g.castShadows;
        // Without this the same geometry would be drawn twice.
        for (MeshRenderer* r : g.members)
            r->SetEnabled(false);
        // Five matching fences and one lone pole give merged 5 and batches 1.
        result.merged += static_cast<int>(g.members.size());
        ++result.batches;
    }
    return result;
}

} // namespace StaticBatching

void StaticBatchRoot::OnStarted() {
    lastResult = StaticBatching::Combine(gameObject());
    Log::Info("Render: merged " + std::to_string(lastResult.merged) + " static renderers of '" +
              gameObject().name() + "' into " + std::to_string(lastResult.batches));
}

} // namespace engine
