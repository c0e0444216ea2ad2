#pragma once
// IFootprintSensor: what a placed object's footprint sensor tells the parcours scene when it saves
// a course, namely how many other placed objects stand inside the footprint. The course editor's
// sensor is one; it counts only while it is active and enabled (while the editor is open), so the
// scene measures the footprints itself otherwise. Lives on a child of its placed object.
#include "engine/core/Component.h"

class IFootprintSensor : public engine::Component {
public:
    virtual int OverlapCount() const = 0;
};
