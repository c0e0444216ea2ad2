#pragma once
// WorldText: a short label that stands at a point of the world and always faces the viewer (a
// billboard): the number on an editor order badge, a name over a marker. It is drawn with the UI's
// glyphs as a text run placed where the main camera sees the point, under the UI and over the
// scene, and its size follows the distance like any object of `height` metres would. Drawing needs
// no window: the run reaches the frame's UI list, so headless runs and tests read it there.
//
// Lives on a scene object; its object's layer must be in the main camera's culling mask.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

class Camera;
struct UiDrawList;

class WorldText : public Component {
public:
    std::string text;                    // UTF-8, no markup
    std::string font;                    // resource path; the UI's default font when empty
    float height = 0.5f;                 // line height in metres
    Color color{1.0f, 1.0f, 1.0f, 1.0f}; // alpha 0 draws nothing
    Color outlineColor{0, 0, 0, 0};      // drawn one pixel around the glyphs when its alpha > 0
    float minPixelSize = 6.0f;           // smaller than this it is not drawn (too far to read)
    float maxPixelSize = 96.0f;          // a label close to the camera stays this size

    void VisitFields(FieldArchive& a) override;

    // Adds the runs of every live label of `camera`'s world that the camera sees to `list`, in
    // front of what is there (so the UI stays on top), far labels before near ones.
    static void Prepend(const Camera& camera, UiDrawList& list);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace engine
