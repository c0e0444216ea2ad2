#pragma once
// Names the UI components for content (ComponentRegistry); called once at start-up.
namespace engine {

void RegisterUiComponents();

} // namespace engine
