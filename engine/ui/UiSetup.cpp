/*
 * Fills the shared ComponentRegistry with the UI component types, pairing a C++ class with the
 * string name that content uses for it. One function does this in a single run of Register calls
 * and keeps no state of its own.
 */
#include "engine/ui/UiSetup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArrows.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    // The string is independent of the type: if a class is renamed, keep its string here, or
    // content written with the old name no longer matches.
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<RawImage>("RawImage");
    r.Register<HitArea>("HitArea");
    r.Register<Text>("Text");
    r.Register<Shadow>("Shadow");
    r.Register<Outline>("Outline");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    // Registered apart from Toggle because the group is a component of its own, which toggles
    // point to through their group field.
    r.Register<ToggleGroup>("ToggleGroup");
    r.Register<Slider>("Slider");
    r.Register<Scrollbar>("Scrollbar");
    r.Register<InputField>("InputField");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<ScrollArrows>("ScrollArrows");
    r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Register<GridLayoutGroup>("GridLayoutGroup");
    r.Register<ContentSizeFitter>("ContentSizeFitter");
    r.Register<LayoutElement>("LayoutElement");
    r.Register<RectMask>("RectMask");
    r.Register<EventSystem>("EventSystem");
    r.Register<EventTrigger>("EventTrigger");
}

} // namespace engine
