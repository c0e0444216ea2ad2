#pragma once
// Owns every running routine of one world and resumes them at the two points of the frame where
// routines run (after frame hooks; at the end of the frame).
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : m_world(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component& host, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& host);
    bool IsRunning(RoutineId id) const;
    size_t count() const { return m_records.size(); }

    // Frame step: resume routines whose wait is over (all but end-of-frame waits).
    void ResumeFrame();
    // End of frame: resume routines waiting for it.
    void ResumeEndOfFrame();

    // Used by awaiters: the routine being resumed right now.
    static RoutineScheduler* current() { return s_current; }
    World& world() { return m_world; }
    RoutineId StartChild(Routine::Handle child);

private:
    struct Record {
        uint64_t id;
        Handle host;
        Routine::Handle coro;
        uint64_t parent = 0;
        bool stopped = false;
        bool running = false;
    };
    void Run(Record& rec);
    bool Ready(const Record& rec) const;
    Record* Find(uint64_t id);
    const Record* Find(uint64_t id) const;
    void Sweep();
    void ResumeWhere(bool endOfFrame);

    World& m_world;
    std::vector<std::unique_ptr<Record>> m_records;
    uint64_t m_nextId = 1;
    Handle m_currentHost;
    uint64_t m_currentId = 0;
    static inline RoutineScheduler* s_current = nullptr;
};

} // namespace engine
