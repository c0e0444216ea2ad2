/*
 * Stores a curve as a JSON list of keys, with one method for both directions. Reading collects the
 * valid keys, fills in slopes for those that gave none, and only then replaces the curve as a
 * whole.
 */
#include "game/cameras/AuthoredCurve.h"

#include <cmath>
#include <vector>

namespace {

bool Finite(const engine::Json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

} // namespace

void AuthoredCurve::VisitFields(engine::FieldArchive& a) {
    engine::Json keys = engine::Json::array();
    if (a.writing()) {
        for (const engine::Keyframe& k : curve.Keys())
            keys.push_back(engine::Json::array({k.time, k.value, k.inTangent, k.outTangent}));
        a("keys", keys);
        return;
    }
    // Null marks "not found": it is still there after the visit if the archive had no such field.
    keys = nullptr;
    a("keys", keys);
    if (keys.is_null()) return; // field absent: keep the current curve
    if (!keys.is_array()) {
        a.Error("keys", "expected a list of [time, value] keys");
        return;
    }
    std::vector<engine::Keyframe> out;
    std::vector<bool> explicitSlopes;
    for (const engine::Json& k : keys) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !Finite(k[0]) || !Finite(k[1]) ||
            (k.size() == 4 && (!k[2].is_number() || !k[3].is_number()))) {
            a.Error("keys", "key " + k.dump() + " is not [time, value] or [time, value, in, out] (skipped)");
            continue;
        }
        engine::Keyframe key{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        out.push_back(key);
        explicitSlopes.push_back(k.size() == 4);
    }
    // Pairs are straight segments: slopes towards the neighbours.
    for (size_t i = 0; i < out.size(); ++i) {
        // Example: [0, 0] and [2, 1] give (1 - 0) / (2 - 0) = 0.5 as the first key's out slope and
        // the second's in slope. The outer slopes stay 0, as do those between keys of equal time,
        // which would divide by zero.
        if (explicitSlopes[i]) continue;
        if (i > 0 && out[i].time > out[i - 1].time)
            out[i].inTangent = (out[i].value - out[i - 1].value) / (out[i].time - out[i - 1].time);
        if (i + 1 < out.size() && out[i + 1].time > out[i].time)
            out[i].outTangent = (out[i + 1].value - out[i].value) / (out[i + 1].time - out[i].time);
    }
    curve = engine::Curve(std::move(out));
}
