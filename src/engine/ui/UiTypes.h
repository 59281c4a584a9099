// Makes the UI toolkit's components usable from templates: "Canvas", "CanvasScaler", "RectTransform",
// "CanvasGroup", "Image", "Text" and "Button", with the fields designers set (assets/README.md).
#pragma once

namespace engine {

/// Registers the UI component types and their enumeration names (repeats do nothing new).
void RegisterUiComponents();

/// Registers every engine component type templates can name: render, UI and audio (and physics, see the .cpp).
/// Call once at start-up, before the first template is instantiated.
void RegisterEngineComponents();

} // namespace engine
