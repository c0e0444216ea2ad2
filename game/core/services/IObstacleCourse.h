#pragma once
// The course run of a parcours scene as the scene flow and the course list reach it: build the run
// from the placed objects, take the horse away, pick the test area or none. The obstacle course manager
// provides it while it lives; without one (a scene with no course) nothing happens.
class IObstacleCourse {
public:
    virtual ~IObstacleCourse() = default;
    virtual void BuildCourse(bool enable) = 0;
    virtual void DeletePlayer() = 0;
    // The editor's test area or the riding one.
    virtual void SetTestArea(bool editor) = 0;
    // Neither test area (the stable shows none).
    virtual void SwitchTestAreaOff() = 0;
};
