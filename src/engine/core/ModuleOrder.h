// Where each engine module runs within a phase of the frame: the one table of module priorities.
#pragma once

namespace engine {

/// SceneModule::Priority values. Scene::Step walks the modules once per hook, in ascending value; modules of equal
/// value keep the order they were made in. Only modules that take the same hook are ordered against each other:
///
///   platform events  Window (pumps SDL into Input), Input (this frame's state), EventSystem (pointers to UI)
///   fixed steps      tweens, then Physics (step, then contact callbacks), each in a walk of its own
///   late tweens      tweens, then Audio (lets go of the voices that ended during the frame)
///   render           Window (binds and clears the frame), SceneRenderer (world cameras), CanvasRenderer
///                    (canvases over the world), Present (shows the frame)
///
/// The walk that tells modules of a destroyed object (OnObjectDestroyed) takes the same order.
enum class eModuleOrder : int {
    Window = -100,
    Input = -90,
    EventSystem = -80,
    Physics = -10,
    /// Every module without a place of its own: tweens, haptics, the slicer, the game's modules.
    Default = 0,
    WorldRender = 0,
    CanvasRender = 100,
    Audio = 900,
    Present = 1000,
};

} // namespace engine
