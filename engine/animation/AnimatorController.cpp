/*
 * Looks up controller data by name or id and builds the indices derived from it. Finalize must run
 * after parameters, layers and clips are filled in, and again after they change, or the searches
 * by id compare against stale values. The searches are linear, return the first match and give -1
 * when there is none.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "float";
}

const char* AnimatorConditionModeName(AnimatorConditionMode mode) {
    switch (mode) {
    case AnimatorConditionMode::Greater:
        return "greater";
    case AnimatorConditionMode::Less:
        return "less";
    case AnimatorConditionMode::Equals:
        return "equals";
    case AnimatorConditionMode::NotEqual:
        return "notEqual";
    case AnimatorConditionMode::If:
        return "if";
    case AnimatorConditionMode::IfNot:
        return "ifNot";
    }
    return "if";
}

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorLayer::FindStateById(int nameId) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameId == nameId) return static_cast<int>(i);
    return -1;
}

// 32-bit FNV-1a over the bytes of the text. The result may be negative, so a negative id does not
// mean a missing name.
int AnimatorController::NameToId(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void AnimatorController::Finalize() {
    for (AnimatorParameter& p : parameters)
        p.id = NameToId(p.name);
    for (AnimatorLayer& layer : layers)
        for (AnimatorStateData& s : layer.states) {
            s.nameId = NameToId(s.name);
            s.tagId = NameToId(s.tag);
        }
    // Each distinct binding gets one slot, numbered by first appearance. If clip 0 drives A and B
    // and clip 1 drives B and C, m_bindings is A, B, C and the slot lists are {0, 1} and {1, 2},
    // each in the order of its clip's curves.
    m_bindings.clear();
    m_clipBindingSlots.assign(clips.size(), {});
    for (size_t c = 0; c < clips.size(); ++c) {
        // A null clip keeps its empty list, so clip indices and slot lists stay in step.
        if (!clips[c]) continue;
        for (const AnimationCurveBinding& curve : clips[c]->curves) {
            int slot = -1;
            for (size_t b = 0; b < m_bindings.size(); ++b)
                if (m_bindings[b] == curve.binding) slot = static_cast<int>(b);
            if (slot < 0) {
                slot = static_cast<int>(m_bindings.size());
                m_bindings.push_back(curve.binding);
            }
            m_clipBindingSlots[c].push_back(slot);
        }
    }
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameterById(int id) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view clipName) const {
    // Null clips are skipped but still count in the index.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i] && clips[i]->name == clipName) return static_cast<int>(i);
    return -1;
}

} // namespace engine
