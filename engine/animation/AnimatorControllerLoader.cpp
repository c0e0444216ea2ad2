/*
 * Turns controller JSON into a finalized AnimatorController and collects messages on the way. The
 * text becomes one Json tree, from which parameters, clips and layers are read in that order,
 * because states and transitions refer by name to parameters and clips that must already have an
 * index. The reading functions append what they accept to the controller and report through one
 * Reader, which writes into the caller's result. A faulty parameter, clip or state is left out
 * before it gets an index, so stored indices match the finished vectors. Finalize runs last, when
 * nothing more is added.
 */
#include "engine/animation/AnimatorControllerLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/JsonReader.h"
#include "engine/storage/PlayerFolder.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace engine {

namespace {
using Json = nlohmann::json;

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Collects messages with the file name and writes them to the log as they come.
class Reader {
public:
    // Copies the file name but only refers to the result, so the result must outlive the Reader.
    // Both load functions declare the result first, in the same scope.
    Reader(std::string_view file, AnimatorControllerLoadResult& result) : m_file(file), m_result(result) {}

    // The where argument is a finished prefix ending in a colon and a space; callers lengthen it
    // as they go deeper, from layer to state to transition. It is empty for the top level. One
    // entry here makes ok() false, even if a controller is still returned.
    void Error(const std::string& where, const std::string& what) {
        std::string text = "AnimatorControllerLoader: " + m_file + ": " + where + what;
        Log::Error(text);
        m_result.errors.push_back(std::move(text));
    }
    // Same layout as Error, but kept in the list that ok() does not look at, so a file with
    // nothing but warnings still counts as ok.
    void Warning(const std::string& where, const std::string& what) {
        std::string text = "AnimatorControllerLoader: " + m_file + ": " + where + what;
        Log::Warning(text);
        m_result.warnings.push_back(std::move(text));
    }

    // The value must already be known to be an object, since asking an array iterator for its key
    // throws in nlohmann::json. A field newly read elsewhere must also be added to that caller's
    // list, or it is reported as ignored although it is used.
    void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (const char* k : known)
                found = found || it.key() == k;
            if (!found) Warning(where, "unknown key " + Quoted(it.key()) + " ignored");
        }
    }

    // Typed optional fields: a missing key gives the fallback quietly; a key of the wrong type
    // gives the fallback with an error.
    bool String(const Json& obj, const char* key, const std::string& where, std::string& out) {
        // The fallback is whatever out holds on entry: it is written only on success. False covers
        // both a missing and a mistyped key, so callers that require the field add their own error
        // after it.
        const auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_string()) {
            Error(where, Quoted(key) + " must be a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    bool Number(const Json& obj, const char* key, const std::string& where, float& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return false;
        // Integers pass too, so 2 and 2.0 are both accepted. The type test has to come first,
        // because get<double>() throws on a string.
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Error(where, Quoted(key) + " must be a number");
            return false;
        }
        out = static_cast<float>(it->get<double>());
        return true;
    }
    // A value written as 3.0 is a floating-point number to the JSON library and is refused; it has
    // to be written as 3.
    bool Integer(const Json& obj, const char* key, const std::string& where, int& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
            Error(where, Quoted(key) + " must be a 32-bit integer");
            return false;
        }
        out = static_cast<int>(it->get<int64_t>());
        return true;
    }
    bool Bool(const Json& obj, const char* key, const std::string& where, bool& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return false;
        // Numbers are not converted: 0 and 1 are errors here, and out keeps its value.
        if (!it->is_boolean()) {
            Error(where, Quoted(key) + " must be true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    const Json* Array(const Json& obj, const char* key, const std::string& where) {
        const auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Error(where, Quoted(key) + " must be an array");
            return nullptr;
        }
        // Points into the parsed tree instead of copying, so it is valid only while the root
        // lives. An empty array gives a non-null pointer; null means missing or mistyped.
        return &*it;
    }

private:
    std::string m_file;
    AnimatorControllerLoadResult& m_result;
};

// Compares with the names that AnimatorParameterTypeName gives, so the spelling in files and in
// messages has one source. The match is exact, and out is untouched on failure. A new enumerator
// cannot be loaded until it is added to this list.
bool ParseParameterType(std::string_view text, AnimatorParameterType& out) {
    for (AnimatorParameterType t : {AnimatorParameterType::Float, AnimatorParameterType::Int,
                                    AnimatorParameterType::Bool, AnimatorParameterType::Trigger})
        if (text == AnimatorParameterTypeName(t)) {
            out = t;
            return true;
        }
    return false;
}

// Works like ParseParameterType. A mode added to the enum needs an entry here, a rule in
// ModeFitsType and a case in the runtime's ConditionsHold.
bool ParseConditionMode(std::string_view text, AnimatorConditionMode& out) {
    for (AnimatorConditionMode m :
         {AnimatorConditionMode::Greater, AnimatorConditionMode::Less, AnimatorConditionMode::Equals,
          AnimatorConditionMode::NotEqual, AnimatorConditionMode::If, AnimatorConditionMode::IfNot})
        if (text == AnimatorConditionModeName(m)) {
            out = m;
            return true;
        }
    return false;
}

// Says which comparisons a parameter type allows. Floats take only Greater and Less, so a loaded
// condition cannot hang on exact float equality; bools and triggers have no order and take only If
// and IfNot.
bool ModeFitsType(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    case AnimatorParameterType::Int:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
               mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
        return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    }
    // Reached only by a value outside the enum, since each enumerator has its case above.
    return false;
}

// The position of an accepted entry in c.parameters is the index that conditions and speed
// parameters store. Dropped entries leave no gap: after one good and one bad entry, the third gets
// index 1, although messages call it parameter 2 until its name is known.
void ReadParameters(Reader& r, const Json& root, AnimatorController& c) {
    const Json* list = r.Array(root, "parameters", "");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& p = (*list)[i];
        std::string where = "parameter " + std::to_string(i) + ": ";
        if (!p.is_object()) {
            r.Error(where, "must be an object (dropped)");
            continue;
        }
        r.CheckKeys(p, where, {"name", "type", "default"});
        AnimatorParameter param;
        if (!r.String(p, "name", where, param.name) || param.name.empty()) {
            r.Error(where, "needs a \"name\" (dropped)");
            continue;
        }
        where = "parameter " + Quoted(param.name) + ": ";
        std::string type;
        // When the type is missing or not a string, the text stays empty and the message shows
        // empty quotes.
        if (!r.String(p, "type", where, type) || !ParseParameterType(type, param.type)) {
            r.Error(where, "type " + Quoted(type) + " is not float, int, bool or trigger (dropped)");
            continue;
        }
        // The name is tested before the id so that a plain duplicate gets the plain message; equal
        // names would have equal ids as well.
        if (c.FindParameter(param.name) >= 0) {
            r.Error(where, "defined twice (second dropped)");
            continue;
        }
        // Set here already, not left to Finalize, because the collision test for later entries
        // searches the ids of the earlier ones.
        param.id = AnimatorController::NameToId(param.name);
        // Two different names can hash to the same 32-bit value. A lookup by id could then reach
        // only one of them, so the later one is dropped.
        if (c.FindParameterById(param.id) >= 0) {
            r.Error(where, "its id collides with parameter " +
                               Quoted(c.parameters[c.FindParameterById(param.id)].name) + " (dropped)");
            continue;
        }
        // Testing for the key first matters for triggers: without it, each trigger would get the
        // warning whether or not it has a default. A mistyped default is reported, but the
        // parameter stays, with zero or false.
        if (p.contains("default")) switch (param.type) {
            case AnimatorParameterType::Float:
                r.Number(p, "default", where, param.defaultFloat);
                break;
            case AnimatorParameterType::Int:
                r.Integer(p, "default", where, param.defaultInt);
                break;
            case AnimatorParameterType::Bool:
                r.Bool(p, "default", where, param.defaultBool);
                break;
            case AnimatorParameterType::Trigger:
                r.Warning(where, "a trigger has no default; ignored");
                break;
            }
        c.parameters.push_back(std::move(param));
    }
}

// Reads the keys, lets the curve compute tangents for its mode, then puts authored tangents back.
// The output is filled only at the very end, so a false return leaves it as it was. One bad key
// rejects the whole curve, because leaving out a single key would change its shape.
bool ReadCurve(Reader& r, const Json& j, const std::string& where, AnimationCurveBinding& out) {
    if (!j.is_object()) {
        r.Error(where, "must be an object (dropped)");
        return false;
    }
    r.CheckKeys(j, where, {"path", "property", "tangents", "keys"});
    std::string path, property, tangents = "linear";
    // The path may be missing and then stays empty; only the property is required.
    r.String(j, "path", where, path);
    if (!r.String(j, "property", where, property) || property.empty()) {
        r.Error(where, "needs a \"property\" (dropped)");
        return false;
    }
    // Linear also remains for a mistyped or unknown tangents value, which is reported but does not
    // cost the curve.
    AnimationCurve::TangentMode mode = AnimationCurve::TangentMode::Linear;
    if (r.String(j, "tangents", where, tangents)) {
        if (tangents == "smooth")
            mode = AnimationCurve::TangentMode::Smooth;
        else if (tangents == "step")
            mode = AnimationCurve::TangentMode::Step;
        else if (tangents != "linear")
            r.Error(where, "tangents " + Quoted(tangents) + " is not linear, smooth or step (linear used)");
    }
    const Json* keys = r.Array(j, "keys", where);
    if (!keys || keys->empty()) {
        r.Error(where, "needs a non-empty \"keys\" array (dropped)");
        return false;
    }
    std::vector<CurveKey> parsed;
    // Runs parallel to parsed, one flag per key, and remembers which keys came with four numbers.
    // The key itself cannot show that, as an authored tangent may equal the default.
    std::vector<bool> explicitTangents;
    for (const Json& k : *keys) {
        // Two numbers or four are valid, not three: the in and out tangents come as a pair. The
        // loop below stops at the first element that fails.
        bool good = k.is_array() && (k.size() == 2 || k.size() == 4);
        for (size_t n = 0; good && n < k.size(); ++n)
            good = k[n].is_number() && std::isfinite(k[n].get<double>());
        if (!good) {
            r.Error(where,
                    "each key must be [time, value] or [time, value, inTangent, outTangent] (curve dropped)");
            return false;
        }
        CurveKey key;
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        parsed.push_back(key);
        explicitTangents.push_back(k.size() == 4);
    }
    // Only a step backwards fails. Times 0, 0.5, 0.5, 1 pass, while 0, 0.5, 0.4 are refused. The
    // keys are known to be non-empty here, so a single key simply skips the loop.
    for (size_t i = 1; i < parsed.size(); ++i)
        if (parsed[i].time < parsed[i - 1].time) {
            r.Error(where, "key times must not decrease (curve dropped)");
            return false;
        }
    // This first curve exists only to have its tangents computed. The keys are copied in, not
    // moved, because the authored tangents are taken from parsed further down.
    AnimationCurve curve(parsed);
    curve.SetTangents(mode);
    // Authored tangents win over the curve's mode, key by key.
    std::vector<CurveKey> finalKeys = curve.keys();
    // The index pairs the curve's keys with parsed, so both must have the same order and number.
    // In step mode authored tangents are left out even when given, so that the mode holds for the
    // whole curve.
    for (size_t i = 0; i < finalKeys.size(); ++i)
        if (explicitTangents[i] && mode != AnimationCurve::TangentMode::Step) finalKeys[i] = parsed[i];
    out.binding = MakeBinding(std::move(path), std::move(property));
    out.curve = AnimationCurve(std::move(finalKeys));
    return true;
}

// States refer to clips by their position in c.clips, so a clip is appended only once it is known
// to be kept. A bad event or curve costs only itself; the clip stays, even with none left.
void ReadClips(Reader& r, const Json& root, AnimatorController& c) {
    const Json* list = r.Array(root, "clips", "");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        std::string where = "clip " + std::to_string(i) + ": ";
        if (!j.is_object()) {
            r.Error(where, "must be an object (dropped)");
            continue;
        }
        r.CheckKeys(j, where, {"name", "length", "loop", "events", "curves"});
        auto clip = std::make_shared<AnimationClip>();
        if (!r.String(j, "name", where, clip->name) || clip->name.empty()) {
            r.Error(where, "needs a \"name\" (dropped)");
            continue;
        }
        where = "clip " + Quoted(clip->name) + ": ";
        // States find clips by name, so a second clip of the same name could not be told from the
        // first.
        if (c.FindClip(clip->name) >= 0) {
            r.Error(where, "defined twice (second dropped)");
            continue;
        }
        // Has to be settled before the events, which are checked against it. With a length of -2
        // the clip becomes 1 second long, and an event at 1.5 is then moved to 1.
        if (!r.Number(j, "length", where, clip->length) || clip->length <= 0.0f) {
            r.Error(where, "needs a positive \"length\" in seconds (1 used)");
            clip->length = 1.0f;
        }
        r.Bool(j, "loop", where, clip->loop);
        if (const Json* events = r.Array(j, "events", where))
            for (size_t e = 0; e < events->size(); ++e) {
                const Json& ej = (*events)[e];
                const std::string ewhere = where + "event " + std::to_string(e) + ": ";
                if (!ej.is_object()) {
                    r.Error(ewhere, "must be an object (dropped)");
                    continue;
                }
                r.CheckKeys(ej, ewhere, {"time", "function", "int", "float", "string"});
                AnimationEvent ev;
                if (!r.String(ej, "function", ewhere, ev.functionName) || ev.functionName.empty()) {
                    r.Error(ewhere, "needs a \"function\" (dropped)");
                    continue;
                }
                if (!r.Number(ej, "time", ewhere, ev.time)) {
                    r.Error(ewhere, "needs a \"time\" in seconds (dropped)");
                    continue;
                }
                // Both ends belong to the clip. With a length of 2, an event at 2 stays where it
                // is and one at 2.5 is moved to 2.
                if (ev.time < 0.0f || ev.time > clip->length) {
                    r.Error(ewhere, "time " + std::to_string(ev.time) + " is outside the clip (clamped)");
                    ev.time = std::clamp(ev.time, 0.0f, clip->length);
                }
                // The three payload fields are optional, so the results are not looked at: a
                // missing or mistyped one leaves the default of the event.
                r.Integer(ej, "int", ewhere, ev.intParameter);
                r.Number(ej, "float", ewhere, ev.floatParameter);
                r.String(ej, "string", ewhere, ev.stringParameter);
                clip->events.push_back(std::move(ev));
            }
        // Needed because the file may list events in any order, and done after the clamping above,
        // which can change their times.
        clip->SortEvents();
        if (const Json* curves = r.Array(j, "curves", where))
            for (size_t k = 0; k < curves->size(); ++k) {
                AnimationCurveBinding curve;
                if (ReadCurve(r, (*curves)[k], where + "curve " + std::to_string(k) + ": ", curve))
                    clip->curves.push_back(std::move(curve));
            }
        // The controller holds clips as pointers to const, so every change to the clip, sorting
        // included, has to happen before this.
        c.clips.push_back(std::move(clip));
    }
}

// Returns false if the transition must be dropped; the reason is already reported.
bool ReadTransition(Reader& r, const Json& j, const std::string& where, const AnimatorController& c,
                    const AnimatorLayer& layer, const Json& stateNames, AnimatorTransition& t) {
    // The transition may be half filled when this returns false, so the caller must discard it;
    // ReadLayer stores it only on true.
    if (!j.is_object()) {
        r.Error(where, "must be an object (dropped)");
        return false;
    }
    r.CheckKeys(j, where,
                {"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                 "canTransitionToSelf"});
    std::string to;
    if (!r.String(j, "to", where, to)) {
        r.Error(where, "needs a destination \"to\" (dropped)");
        return false;
    }
    // Names stand at the same positions as layer.states, so the matching position is the
    // destination index. ReadLayer has removed duplicates, so at most one name matches.
    t.destination = -1;
    for (size_t s = 0; s < stateNames.size(); ++s)
        if (stateNames[s].get<std::string>() == to) t.destination = static_cast<int>(s);
    if (t.destination < 0) {
        r.Error(where, "destination state " + Quoted(to) + " does not exist in layer " + Quoted(layer.name) +
                           " (dropped)");
        return false;
    }
    // At run time all conditions must hold together. Leaving out a bad one would let the
    // transition fire more easily than authored, so any fault in a condition drops the whole
    // transition.
    if (const Json* conditions = r.Array(j, "conditions", where))
        for (size_t k = 0; k < conditions->size(); ++k) {
            const Json& cj = (*conditions)[k];
            const std::string cwhere = where + "condition " + std::to_string(k) + ": ";
            if (!cj.is_object()) {
                r.Error(cwhere, "must be an object (transition dropped)");
                return false;
            }
            r.CheckKeys(cj, cwhere, {"parameter", "mode", "threshold"});
            AnimatorCondition cond;
            std::string param, mode;
            // Stores the index as part of the test. A missing key and an unknown name end in the
            // same error, the first with empty quotes.
            if (!r.String(cj, "parameter", cwhere, param) || (cond.parameter = c.FindParameter(param)) < 0) {
                r.Error(cwhere, "parameter " + Quoted(param) + " does not exist (transition dropped)");
                return false;
            }
            const AnimatorParameterType type = c.parameters[cond.parameter].type;
            if (!r.String(cj, "mode", cwhere, mode) || !ParseConditionMode(mode, cond.mode)) {
                r.Error(cwhere,
                        "mode " + Quoted(mode) +
                            " is not greater, less, equals, notEqual, if or ifNot (transition dropped)");
                return false;
            }
            if (!ModeFitsType(cond.mode, type)) {
                r.Error(cwhere, "mode " + Quoted(mode) + " does not apply to " +
                                    AnimatorParameterTypeName(type) + " parameter " + Quoted(param) +
                                    " (transition dropped)");
                return false;
            }
            // If and IfNot look only at the flag. A threshold given with them is a known key, so
            // it passes without a message and is not read.
            const bool needsThreshold =
                cond.mode != AnimatorConditionMode::If && cond.mode != AnimatorConditionMode::IfNot;
            if (needsThreshold) {
                if (!r.Number(cj, "threshold", cwhere, cond.threshold)) {
                    r.Error(cwhere, "needs a numeric \"threshold\" (transition dropped)");
                    return false;
                }
                // An int never equals 2.5, so such a condition is refused; 2 and 2.0 both pass, as
                // each equals its own floor.
                if (type == AnimatorParameterType::Int && cond.threshold != std::floor(cond.threshold)) {
                    r.Error(cwhere, "int parameter " + Quoted(param) +
                                        " needs a whole threshold (transition dropped)");
                    return false;
                }
            }
            t.conditions.push_back(cond);
        }
    r.Bool(j, "hasExitTime", where, t.hasExitTime);
    // The sign is tested only on a value that was really read. A missing or mistyped exitTime
    // keeps the default of 1, the end of the first pass.
    if (r.Number(j, "exitTime", where, t.exitTime) && t.exitTime < 0.0f) {
        r.Error(where, "exitTime must not be negative (0 used)");
        t.exitTime = 0.0f;
    }
    if (r.Number(j, "duration", where, t.duration) && t.duration < 0.0f) {
        r.Error(where, "duration must not be negative (0 used)");
        t.duration = 0.0f;
    }
    // Decides the unit of duration: 0.25 means a quarter of a second when true, but half a second
    // when false and the source clip is 2 seconds long.
    r.Bool(j, "fixedDuration", where, t.hasFixedDuration);
    if (r.Number(j, "offset", where, t.offset) && t.offset < 0.0f) {
        r.Error(where, "offset must not be negative (0 used)");
        t.offset = 0.0f;
    }
    // Accepted on a state's own transitions too, though the runtime consults it only for any-state
    // ones.
    r.Bool(j, "canTransitionToSelf", where, t.canTransitionToSelf);
    if (t.conditions.empty() && !t.hasExitTime) {
        // It would fire at once, every time: a state could never be stayed in.
        r.Error(where, "has neither conditions nor an exit time (dropped)");
        return false;
    }
    return true;
}

// Adds exactly one layer for each array entry, whatever is wrong with it, so layer numbers used at
// run time match positions in the file. States are collected first and filled in by a second pass.
void ReadLayer(Reader& r, const Json& j, size_t index, AnimatorController& c) {
    std::string lwhere = "layer " + std::to_string(index) + ": ";
    AnimatorLayer layer;
    layer.name = "Layer " + std::to_string(index);
    if (!j.is_object()) {
        r.Error(lwhere, "must be an object (left empty)");
        // An empty layer is stored here instead of nothing; dropping it would shift the numbers of
        // all later layers.
        c.layers.push_back(std::move(layer));
        return;
    }
    r.CheckKeys(j, lwhere, {"name", "defaultState", "states", "anyState"});
    r.String(j, "name", lwhere, layer.name);
    lwhere = "layer " + Quoted(layer.name) + ": ";

    // First pass: the states that exist, so transitions may point forward.
    const Json* states = r.Array(j, "states", lwhere);
    // Grows in step with layer.states and names, only after a state is accepted. For a good, a bad
    // and a good entry, index 1 means the third entry in all three. The pointers lead into the
    // parsed tree, which outlives this function.
    std::vector<const Json*> stateJson;
    Json names = Json::array();
    if (states)
        for (size_t s = 0; s < states->size(); ++s) {
            const Json& sj = (*states)[s];
            const std::string where = lwhere + "state " + std::to_string(s) + ": ";
            std::string name;
            if (!sj.is_object() || !r.String(sj, "name", where, name) || name.empty()) {
                r.Error(where, "needs an object with a \"name\" (dropped)");
                continue;
            }
            if (layer.FindState(name) >= 0) {
                r.Error(lwhere, "state " + Quoted(name) + " defined twice (second dropped)");
                continue;
            }
            AnimatorStateData state;
            state.name = name;
            layer.states.push_back(std::move(state));
            stateJson.push_back(&sj);
            names.push_back(name);
        }
    if (layer.states.empty()) r.Error(lwhere, "has no states (the layer does nothing)");

    // Each state now has its final index, so transitions can be resolved in both directions.
    // Nothing may be added to layer.states in this loop, because state refers to an element of it.
    for (size_t s = 0; s < layer.states.size(); ++s) {
        const Json& sj = *stateJson[s];
        AnimatorStateData& state = layer.states[s];
        const std::string where = lwhere + "state " + Quoted(state.name) + ": ";
        r.CheckKeys(sj, where,
                    {"name", "tag", "clip", "speed", "speedParameter", "behaviours", "transitions"});
        r.String(sj, "tag", where, state.tag);
        std::string clip;
        // A failed lookup stores a negative index, which is also how a state without a clip is
        // marked, so the state remains usable as a destination.
        if (r.String(sj, "clip", where, clip) && (state.clip = c.FindClip(clip)) < 0)
            r.Error(where, "clip " + Quoted(clip) + " does not exist (state plays no clip)");
        r.Number(sj, "speed", where, state.speed);
        std::string speedParam;
        // The index is stored only after the type check. Otherwise it keeps its default of none,
        // and the state's speed applies alone.
        if (r.String(sj, "speedParameter", where, speedParam)) {
            const int p = c.FindParameter(speedParam);
            if (p < 0 || c.parameters[p].type != AnimatorParameterType::Float)
                r.Error(where,
                        "speedParameter " + Quoted(speedParam) + " is not a float parameter (ignored)");
            else
                state.speedParameter = p;
        }
        // Only the form of a name is checked here. Whether a behaviour of that name is registered
        // shows when an AnimatorRuntime is built, which warns and skips it.
        if (const Json* behaviours = r.Array(sj, "behaviours", where))
            for (const Json& b : *behaviours) {
                if (b.is_string() && !b.get<std::string>().empty())
                    state.behaviours.push_back(b.get<std::string>());
                else
                    r.Error(where, "behaviours must be names (one skipped)");
            }
        if (const Json* transitions = r.Array(sj, "transitions", where))
            for (size_t t = 0; t < transitions->size(); ++t) {
                AnimatorTransition tr;
                const std::string twhere = where + "transition " + std::to_string(t) + ": ";
                if (ReadTransition(r, (*transitions)[t], twhere, c, layer, names, tr))
                    state.transitions.push_back(std::move(tr));
            }
    }
    if (const Json* any = r.Array(j, "anyState", lwhere))
        for (size_t t = 0; t < any->size(); ++t) {
            AnimatorTransition tr;
            const std::string twhere = lwhere + "any-state transition " + std::to_string(t) + ": ";
            if (ReadTransition(r, (*any)[t], twhere, c, layer, names, tr))
                layer.anyStateTransitions.push_back(std::move(tr));
        }
    // Without the key, the default stays 0, the first state. In a layer without states, 0 refers
    // to nothing, which the runtime allows for by testing for an empty list first.
    std::string defaultState;
    if (r.String(j, "defaultState", lwhere, defaultState)) {
        layer.defaultState = layer.FindState(defaultState);
        if (layer.defaultState < 0) {
            r.Error(lwhere, "default state " + Quoted(defaultState) + " does not exist (first state used)");
            layer.defaultState = 0;
        }
    }
    c.layers.push_back(std::move(layer));
}

} // namespace

// Yields no controller only when the text does not parse or its top level is not an object. In
// other cases the controller is returned along with any errors, so callers that want a flawless
// asset must test ok() and not just the pointer.
AnimatorControllerLoadResult AnimatorControllerLoader::LoadFromString(std::string_view text,
                                                                      std::string_view fileName) {
    AnimatorControllerLoadResult result;
    Reader r(fileName, result);
    const Json root = ReadJson(text, /*ignoreComments=*/true);
    if (root.is_discarded()) {
        r.Error("", "not valid JSON");
        return result;
    }
    if (!root.is_object()) {
        r.Error("", "the top level must be an object");
        return result;
    }
    r.CheckKeys(root, "", {"name", "parameters", "clips", "layers"});
    auto controller = std::make_shared<AnimatorController>();
    // Set before the read, because String leaves its output alone when the key is missing.
    controller->name = std::string(fileName);
    r.String(root, "name", "", controller->name);
    // Parameters and clips must come before the layers: ReadLayer looks both up by name, and
    // against empty lists each such reference would be reported as unknown.
    ReadParameters(r, root, *controller);
    ReadClips(r, root, *controller);
    if (const Json* layers = r.Array(root, "layers", ""))
        for (size_t l = 0; l < layers->size(); ++l)
            ReadLayer(r, (*layers)[l], l, *controller);
    // Fills in what the readers leave open, such as state ids and binding slots. It has to precede
    // the hand-over below, because the result holds the controller as const.
    controller->Finalize();
    result.controller = std::move(controller);
    return result;
}

AnimatorControllerLoadResult AnimatorControllerLoader::LoadFromFile(const std::filesystem::path& path) {
    // Bounded by what was read, not by a size asked beforehand: the file may grow meanwhile.
    FileResult read;
    // An empty optional means failure, and read then holds the reason, which separates a file over
    // the limit of 8388608 bytes from one that cannot be read.
    const std::optional<std::string> text = PlayerFolder::ReadAllText(path, kMaxFileBytes, &read);
    if (!text) {
        AnimatorControllerLoadResult result;
        Reader r(path.string(), result);
        r.Error("", read.error == std::errc::file_too_large
                        ? "is larger than " + std::to_string(kMaxFileBytes) + " bytes"
                        : "cannot be read");
        return result;
    }
    // The path serves as the source name in messages and as the controller's name if the JSON
    // gives none.
    return LoadFromString(*text, path.string());
}

} // namespace engine
