#pragma once
// AuthoredCurve: an engine curve as an authored field. Content writes its keys as
// [time, value] or [time, value, inTangent, outTangent]; a pair gets linear slopes to its
// neighbours. Owned by value by the component that declares it.
#include "engine/core/Curve.h"
#include "engine/scene/FieldArchive.h"

struct AuthoredCurve {
    engine::Curve curve;

    AuthoredCurve() = default;
    AuthoredCurve(engine::Curve c) : curve(std::move(c)) {}

    float Evaluate(float t) const { return curve.Evaluate(t); }
    int KeyCount() const { return curve.KeyCount(); }

    void VisitFields(engine::FieldArchive& a);
};
