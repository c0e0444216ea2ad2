#pragma once
// Shared helpers of the animation tests: a host and behaviours that write what they see into
// one journal, so tests can assert the interleaving of callbacks, events and poses.
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/AnimatorRuntime.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace animtest {

using Journal = std::vector<std::string>;

class RecordingHost : public engine::IAnimatorHost {
public:
    explicit RecordingHost(Journal* journal = nullptr) : m_journal(journal ? journal : &m_own) {}
    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        m_journal->push_back("event:" + e.functionName +
                             (e.intParameter ? ":" + std::to_string(e.intParameter) : ""));
    }
    void ApplyCurveValue(const engine::AnimationBinding& b, float value) override {
        values[b.path + "|" + b.property] = value;
    }
    Journal& journal() { return *m_journal; }
    std::map<std::string, float> values;

private:
    Journal m_own;
    Journal* m_journal;
};

class RecordingBehaviour : public engine::StateBehaviour {
public:
    RecordingBehaviour(Journal& journal, bool recordUpdates) : m_journal(journal), m_updates(recordUpdates) {}
    void OnStateEnter(engine::AnimatorRuntime&, const engine::AnimatorStateInfo& s, int) override {
        m_journal.push_back("enter:" + std::string(s.name));
    }
    void OnStateUpdate(engine::AnimatorRuntime&, const engine::AnimatorStateInfo& s, int) override {
        if (m_updates) m_journal.push_back("update:" + std::string(s.name));
    }
    void OnStateExit(engine::AnimatorRuntime&, const engine::AnimatorStateInfo& s, int) override {
        m_journal.push_back("exit:" + std::string(s.name));
    }

private:
    Journal& m_journal;
    bool m_updates;
};

// Loads a controller from text and fails the test on any loader error.
inline std::shared_ptr<const engine::AnimatorController> Load(const std::string& json) {
    auto result = engine::AnimatorControllerLoader::LoadFromString(json, "test.json");
    EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
    return result.controller;
}

// Attaches a recording behaviour to every state of layer 0.
inline void RecordAllStates(engine::AnimatorRuntime& rt, Journal& journal, bool updates = false) {
    for (const auto& s : rt.controller()->layers[0].states)
        rt.AddBehaviour(s.name, std::make_unique<RecordingBehaviour>(journal, updates));
}

} // namespace animtest
