// pointer_pick.h - which scene object the pointer rests over, for the pointer-over step.
//
// A ray goes from the screen camera through the pointer. The nearest visible shape it hits
// (scene_shapes.h: MeshShapes and solid colliders; not trigger zones, not the ground) wins. Only when it hits no shape, objects without a shape that carry
// behaviour of their own (any component besides cameras, audio, animation, UI and shapes) are
// tried as small spheres of diameter 1 times their largest world scale, so that a scene
// without shapes still reports its clickable objects. UI objects (under a "Canvas" root) are
// never picked: the UI takes its own touches.
#pragma once
#include "engine/handle.h"

namespace eng {
class Engine;
}

namespace platform {

// (nx, ny) run 0..1 from the top-left corner of the screen; `aspect` is width / height.
// Returns an empty handle when there is no screen camera or nothing is under the pointer.
eng::Handle objectUnderPointer(const eng::Engine& engine, float nx, float ny, float aspect);

}  // namespace platform
