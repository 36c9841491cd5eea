// waypoint_path.cpp - waypoint list building and preview geometry.
#include "level/waypoint_path.h"

#include <functional>

#include "engine/object.h"
#include "engine/registry.h"

// Collects an object's descendants as waypoints and lays out the lines and spheres that preview
// them. preview() reads only the stored list, so a change in the hierarchy shows after the next
// rebuild().
void EditorPath::rebuild() {
  path_objs.clear();
  std::function<void(eng::GameObject&)> visit = [&](eng::GameObject& o) {
    for (eng::GameObject* c : o.children()) {
      // Skipping a destroyed child skips everything below it too.
      if (c->destroyed()) continue;
      path_objs.emplace_back(c);
      visit(*c);
    }
  };
  visit(object());
}

EditorPath::Preview EditorPath::preview() const {
  Preview p;
  p.color = rayColor;
  std::vector<glm::vec3> points;
  for (const eng::ObjRef& w : path_objs)
    if (eng::GameObject* o = w.get()) points.push_back(o->position());
  // Writing i + 1 keeps an empty list from wrapping size() - 1 round to a huge value.
  for (size_t i = 0; i + 1 < points.size(); ++i) p.lines.emplace_back(points[i], points[i + 1]);
  p.spheres = points;
  return p;
}

OFFROAD_COMPONENT(EditorPath) {
  t.field("rayColor", &EditorPath::rayColor);
  t.field("path_objs", &EditorPath::path_objs);
  t.op("rebuild", &EditorPath::rebuild);
}
