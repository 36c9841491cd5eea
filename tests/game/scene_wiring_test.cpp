// The game's generated scenes, checked for what a player meets: modes labelled for what they
// do and links that look like links; garage vehicles that stay on the ground and carry their
// names and the level's own figures; episode cameras that stand by their episode and look at
// it; a photo frame and top banners that cover no control; walk-through props whose every click moves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "content/euler_angles.h"
#include "platform/ui/ad_placement.h"

namespace {

using nlohmann::json;
// Built from a path fixed at compile time, so the tests do not depend on the directory they are
// run from.
const std::string kScenes = std::string(OFFROAD_SOURCE_DIR) + "/scenes/";

// A missing file is first reported by name, and then the parser throws on the empty input and ends
// the test. EXPECT is used because ASSERT cannot return from a function that has a result.
json readJson(const std::string& relative) {
  std::ifstream in(kScenes + relative);
  EXPECT_TRUE(in) << relative;
  return json::parse(in);
}

// The object at a hierarchy path; included files are read in place.
const json* child(const json& o, const std::string& name, json& includeHolder) {
  if (!o.contains("children")) return nullptr;
  for (const json& c : o["children"]) {
    // An include entry stands for the root object of another file. That file is read into the
    // caller's holder and the result points into it, so the holder must live as long as the
    // pointer is used; the next include overwrites it. For an ordinary child the result points
    // into the parent object instead.
    if (c.contains("include")) {
      includeHolder = readJson(c["include"].get<std::string>());
      if (includeHolder["name"] == name) return &includeHolder;
      continue;
    }
    if (c["name"] == name) return &c;
  }
  return nullptr;
}

// Holds a copy of the object, so it stays valid after the scene or an included file is gone.
struct Found {
  json value;
  bool ok = false;
};

// Wraps the scene's top-level objects as children of a made-up root, so that the first name is
// looked up like the others. For "Canvas/ModePanel/OffRoadBtn" the names start at 0, 7 and 17, and
// the loop ends when no slash follows. Among siblings of the same name the first one wins.
Found at(const json& scene, const std::string& path) {
  json root = {{"children", scene["objects"]}};
  json current = root;
  size_t from = 0;
  while (from <= path.size()) {
    const size_t slash = path.find('/', from);
    const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    json holder;
    const json* next = child(current, name, holder);
    if (!next) return {};
    // The pointer may lie inside current itself. The json assignment takes its argument by value,
    // so the copy is complete before the old value is released; it also outlives the holder, which
    // ends with this pass.
    current = *next;
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return {current, true};
}

// Gives the first component of that type, or null if there is none. The pointer lies inside the
// object passed in, so that object has to outlive it.
const json* component(const json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const json& c : o["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// A missing key means the default transform: zero suits positions and angles, but a scale needs a
// fallback of one.
glm::vec3 vec(const json& o, const char* key, glm::vec3 fallback = glm::vec3(0.0f)) {
  if (!o.contains(key)) return fallback;
  return {o[key][0].get<float>(), o[key][1].get<float>(), o[key][2].get<float>()};
}

glm::quat turn(const json& o) { return content::eulerDegreesToQuat(vec(o, "euler")); }

// A button without a Label child gives an empty text, which can never pass for a marked link.
std::string labelText(const json& button) {
  json holder;
  const json* label = child(button, "Label", holder);
  return label ? (*component(*label, "Text"))["text"].get<std::string>() : std::string();
}

// --- Modes and links -------------------------------------------------------------------------

TEST(SceneWiring, ModesSayWhatTheyPlayAndLinksLookLikeLinks) {
  const json menu = readJson("MainMenu.json");
  const struct {
    const char* path;
    const char* text;
  } modes[] = {{"Canvas/ModePanel/OffRoadBtn", "Off-road"}, {"Canvas/ModePanel/ParkingBtn", "Parking"}};
  for (const auto& m : modes) {
    const Found b = at(menu, m.path);
    ASSERT_TRUE(b.ok) << m.path;
    EXPECT_EQ(labelText(b.value), m.text) << m.path;
  }
  // Every button that opens an outside page is drawn as a link (blue, with the link mark), and
  // no other button is.
  const std::set<std::string> linkOps = {"PrivacyPolicy", "MoreGames", "RateUs", "Share", "MenuAd",
                                         "ModeSelectionLink", "MenuGameLink", "OpenUrl"};
  // Counted so that the test cannot pass merely because the walk found no links.
  int links = 0;
  for (const char* file : {"MainMenu.json", "OverView.json"}) {
    const json scene = readJson(file);
    // A std::function and not auto, because the lambda has to call itself by name.
    std::function<void(const json&, const std::string&)> walk = [&](const json& o, const std::string& path) {
      if (const json* b = component(o, "Button")) {
        // One outside operation among the click actions is enough; actions without a call are
        // passed over.
        bool leaves = false;
        for (const json& a : (*b)["onClick"])
          if (a.contains("call")) {
            const std::string op = a["call"].get<std::string>();
            // Compares the part after the dot, so "Menu.RateUs" is looked up as "RateUs". Without
            // a dot, find gives npos, adding one wraps it to 0, and the whole string is used.
            leaves |= linkOps.count(op.substr(op.find('.') + 1)) > 0;
          }
        const json& color = (*component(o, "Image"))["color"];
        // Blue here means that the third colour channel is above the first.
        const bool blue = color[2].get<float>() > color[0].get<float>();
        const std::string text = labelText(o);
        // The size must be above 2, so a label that consists of the mark alone does not count.
        const bool marked = text.size() > 2 && text.compare(text.size() - 2, 2, " >") == 0;
        // Works in both directions: an outside button fails if it lacks the colour or the mark,
        // and any other button fails if it has both.
        EXPECT_EQ(leaves, blue && marked) << file << ": " << path << " \"" << text << "\"";
        links += leaves;
      }
      if (o.contains("children"))
        for (const json& c : o["children"]) walk(c, path + "/" + c["name"].get<std::string>());
    };
    for (const json& o : scene["objects"]) walk(o, o["name"].get<std::string>());
  }
  EXPECT_GE(links, 9);
}

// --- Garage ----------------------------------------------------------------------------------

TEST(SceneWiring, GarageVehiclesStayOnTheGroundAndShowTheLevelsFigures) {
  const json menu = readJson("MainMenu.json");
  const json level = readJson("GamePlay.json");
  const Found display = at(menu, "Environment/Garage/JeepPosition");
  ASSERT_TRUE(display.ok);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Found v = at(menu, "Environment/Garage/Vehicle" + std::to_string(i));
    ASSERT_TRUE(v.ok);
    // It stands on its four wheels: each one's lowest point on the garage floor.
    const float rest = vec(v.value, "position").y;
    EXPECT_FLOAT_EQ(vec(display.value, "position").y, rest);
    int wheels = 0;
    for (const json& child : v.value.value("children", json::array())) {
      const json* shape = component(child, "MeshShape");
      // Children with another shape, or none, are passed over and do not add to the count of four.
      if (!shape || (*shape)["shape"] != "wheel") continue;
      ++wheels;
      // The floor is at height 0 and size.x is the wheel's diameter. A body at 0.9 with a wheel at
      // -0.5 and a diameter of 0.8 gives 0.9 - 0.5 - 0.4 = 0.
      EXPECT_NEAR(rest + vec(child, "position").y - vec(*shape, "size").x / 2, 0.0f, 1e-4f);
    }
    EXPECT_EQ(wheels, 4);
    for (const json& pose : (*component(v.value, "Animator"))["statePositions"])
      EXPECT_FLOAT_EQ(pose[1].get<float>(), rest) << "every pose keeps the body on the ground";

    // Garage and level are matched by index: Vehicle0 goes with Jeep0, and so on.
    const Found jeep = at(level, "Jeeps/Jeep" + std::to_string(i));
    ASSERT_TRUE(jeep.ok);
    EXPECT_EQ((*component(v.value, "MeshShape"))["shape"], (*component(jeep.value, "MeshShape"))["shape"])
        << "the garage shows the model the level drives";
    const json& drive = *component(jeep.value, "VehicleController");
    const json& body = *component(jeep.value, "RigidBody");
    // The figures are rounded to whole numbers, so a torque of 449.6 reads "450 N m". The match
    // with the garage text is exact, so a change to a jeep's torque, speed or mass needs the same
    // change in the menu scene.
    const std::string figures = std::to_string(std::lround(drive["maxEngineTorque"].get<double>())) + " N m, " +
                                std::to_string(std::lround(drive["maxSpeed"].get<double>())) + " km/h, " +
                                std::to_string(std::lround(body["mass"].get<double>())) + " kg";
    const Found shown = at(menu, "Environment/Garage/Vehicle" + std::to_string(i) + "/Figures");
    ASSERT_TRUE(shown.ok);
    EXPECT_EQ((*component(shown.value, "Text"))["text"], figures);
    const Found name = at(menu, "Environment/Garage/Vehicle" + std::to_string(i) + "/Name");
    ASSERT_TRUE(name.ok);
    EXPECT_FALSE((*component(name.value, "Text"))["text"].get<std::string>().empty());
  }
}

// --- Episode cameras -------------------------------------------------------------------------

struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

// The child's offset is turned by the parent before it is added. With the parent at (10, 0, 0) and
// a quarter turn that takes +z to +x, a child at (0, 0, 4) ends up at (14, 0, 0).
Pose compose(const Pose& parent, const json& o) {
  return {parent.position + parent.rotation * vec(o, "position"), parent.rotation * turn(o)};
}

// The camera of `episode` (its first child) must stand within reach of `subject` and see it
// near the middle of its view.
void expectFrames(const json& episode, const Pose& parent, glm::vec3 subject, const std::string& what) {
  const Pose piece = compose(parent, episode);
  ASSERT_TRUE(episode.contains("children")) << what;
  // The order of the children matters: the camera has to come first, or the next check fails.
  const json& cam = episode["children"][0];
  ASSERT_NE(component(cam, "Camera"), nullptr) << what << ": its first child films it";
  const Pose eye = compose(piece, cam);
  const glm::vec3 toSubject = subject - eye.position;
  EXPECT_LT(glm::length(toSubject), 25.0f) << what << ": the camera stands by the vehicle";
  // Cameras look along their own +z axis.
  const glm::vec3 forward = eye.rotation * glm::vec3(0, 0, 1);
  // Rounding can push the dot product slightly past 1, where acos gives NaN; a camera aimed
  // exactly at the vehicle would then fail the comparison below, hence the clamp.
  const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(forward), glm::normalize(toSubject)), -1.0f, 1.0f)));
  EXPECT_LT(angle, 20.0f) << what << ": the vehicle is near the middle of the view";
}

TEST(SceneWiring, EveryIntroAndEndingCameraFramesItsLevelsVehicle) {
  const json scene = readJson("GamePlay.json");
  const Pose origin{glm::vec3(0.0f), glm::quat(1, 0, 0, 0)};
  for (int n = 1; n <= 5; ++n) {
    const json level = readJson("gameplay/level" + std::to_string(n) + ".json");
    const Found start = at(scene, "Levels/Level" + std::to_string(n) + "/StartPoint");
    ASSERT_TRUE(start.ok);
    // Read without the transforms of its parents, so it is a world position only while Levels and
    // the level object stay at the origin, unturned.
    const glm::vec3 startAt = vec(start.value, "position");
    const Found zoneList = at(scene, "Levels/Level" + std::to_string(n) + "/Zones");
    ASSERT_TRUE(zoneList.ok);
    const json& zones = zoneList.value["children"];
    // The last zone in the list is the one where the level ends, so the order of the zones
    // matters.
    const json& ending = zones.back();
    // The vehicle is taken to be 1 up and 4 ahead in the zone's own frame: an unturned zone at (0,
    // 0, 100) gives (0, 1, 104).
    const glm::vec3 endAt = vec(ending, "position") + turn(ending) * glm::vec3(0, 1, 4);
    // Levels 1 to 4 have their episodes in the main scene, with endings numbered from 0, so level
    // 1 ends with Complete0. Level 5 has its intro as the first child of its own file, and its
    // ending is not looked up here.
    if (n <= 4) {
      const Found intro = at(scene, "CutScenes/Intro" + std::to_string(n));
      ASSERT_TRUE(intro.ok);
      expectFrames(intro.value, origin, startAt, "intro of level " + std::to_string(n));
      const Found complete = at(scene, "CompleteCutscenes/Complete" + std::to_string(n - 1));
      ASSERT_TRUE(complete.ok);
      expectFrames(complete.value, origin, endAt, "ending of level " + std::to_string(n));
    } else {
      expectFrames(level["children"][0], origin, startAt, "intro of level 5");
    }
    // The episodes of the zones: each zone's scene pieces look at the vehicle in the zone.
    for (const json& zone : zones) {
      if (!zone.contains("children")) continue;
      for (const json& c : zone["children"]) {
        // A child counts as an episode only if its own first child is a camera; everything else in
        // the zone is passed over.
        if (!c.contains("children") || !component(c["children"][0], "Camera")) continue;
        const Pose zonePose{vec(zone, "position"), turn(zone)};
        expectFrames(c, zonePose, zonePose.position + zonePose.rotation * glm::vec3(0, 1, 4),
                     zone["name"].get<std::string>() + "/" + c["name"].get<std::string>());
      }
    }
  }
}

// --- Photo frame -----------------------------------------------------------------------------

struct Rect {
  float x0, y0, x1, y1;
  // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x
  // = 320 leaves a control starting at 320 free.
  bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Every UI box under a scene's Canvas, in screen pixels of the 1280 x 720 layout the scenes are
// authored for, with whether it is a control a finger presses.
struct UiBox {
  std::string path;
  Rect box;
  bool control;
  // Points into the canvas passed to uiBoxes, which has to outlive the list.
  const json* object;
};

// Lists the canvas and everything below it, whether shown or not, so controls on panels that start
// hidden are checked too.
std::vector<UiBox> uiBoxes(const json& canvas) {
  std::vector<UiBox> boxes;
  std::function<void(const json&, float, float, const std::string&)> walk = [&](const json& o, float px, float py,
                                                                              const std::string& path) {
    const json* r = component(o, "UiRect");
    // Offsets add up from parent to child, with y subtracted. Below a parent at (100, 300), a
    // child with x 20, y 50, width 200 and height 60 covers 120 to 320 across and 250 to 310 down.
    // An object without a UiRect hands its parent's point on to its children and gets an empty
    // box.
    const float x = px + (r ? (*r)["x"].get<float>() : 0.0f), y = py - (r ? (*r)["y"].get<float>() : 0.0f);
    const Rect box = r ? Rect{x, y, x + (*r)["width"].get<float>(), y + (*r)["height"].get<float>()} : Rect{};
    const bool control = component(o, "Button") || component(o, "PedalButton") || component(o, "SteeringWheel");
    boxes.push_back({path, box, control, &o});
    if (o.contains("children"))
      for (const json& c : o["children"]) walk(c, x, y, path + "/" + c["name"].get<std::string>());
  };
  walk(canvas, 0, 0, "Canvas");
  return boxes;
}

TEST(SceneWiring, ThePhotoFrameCoversNoControlAndTakesNoTouches) {
  const json scene = readJson("GamePlay.json");
  const Found canvas = at(scene, "Canvas");
  ASSERT_TRUE(canvas.ok);
  const std::vector<UiBox> boxes = uiBoxes(canvas.value);
  const auto frame = std::find_if(boxes.begin(), boxes.end(), [](const UiBox& b) { return (*b.object)["name"] == "FrameImage"; });
  ASSERT_NE(frame, boxes.end());
  // With raycastTarget off the image takes no touches, so a press goes through to whatever is
  // beneath.
  EXPECT_FALSE((*component(*frame->object, "Image"))["raycastTarget"].get<bool>());
  size_t controls = 0;
  for (const UiBox& b : boxes) {
    if (!b.control) continue;
    ++controls;
    EXPECT_FALSE(frame->box.overlaps(b.box)) << "the photo frame covers " << b.path;
  }
  // A lower bound, so that the loop cannot pass by finding no controls.
  EXPECT_GE(controls, 10u);
}

// The test network's two top banners (320 x 50 dp at the top corners, drawn over everything)
// must leave every control of every scene free.
TEST(SceneWiring, NoControlLiesUnderTheTopBanners) {
  // Turns a position and size into edges. The screen size given here must be the one the boxes are
  // laid out for, or the two could not be compared.
  auto slot = [](platform::AdSlot s) {
    const platform::ScreenRect r = platform::adSlotRect(s, 1280, 720);
    return Rect{r.x, r.y, r.x + r.width, r.y + r.height};
  };
  const Rect banners[] = {slot(platform::AdSlot::BannerTopLeft), slot(platform::AdSlot::BannerTopRight)};
  for (const char* file : {"MainMenu.json", "OverView.json", "GamePlay.json", "Structure_01.json"}) {
    const json scene = readJson(file);
    const Found canvas = at(scene, "Canvas");
    ASSERT_TRUE(canvas.ok) << file;
    for (const UiBox& b : uiBoxes(canvas.value)) {
      if (!b.control) continue;
      for (const Rect& banner : banners) EXPECT_FALSE(banner.overlaps(b.box)) << file << ": a test banner covers " << b.path;
    }
  }
}

// --- Walk-through props ----------------------------------------------------------------------

TEST(SceneWiring, EveryPropsFirstClickMovesItAndItsSecondBringsItBack) {
  const json scene = readJson("Structure_01.json");
  // The first name serves both as the root object and as its component type; the second is the
  // field that holds the path of the moving part.
  const std::pair<const char*, const char*> props[] = {
      {"BlindOpenClose", "Blinds"}, {"FlipBox", "FlipOpenClose"}, {"openclosesecuritybox", "openandcloseSB"},
      {"openclosesejail", "openandclosejail"}, {"opencloseslide", "openandcloseslide"},
      {"ShowerCurtainOC", "ShowerCurtain"}};
  for (const auto& [cls, field] : props) {
    SCOPED_TRACE(cls);
    const Found root = at(scene, cls);
    ASSERT_TRUE(root.ok);
    // The path is looked up from the top of the scene and not from the prop, so it includes the
    // prop's own name.
    const std::string moverPath = (*component(root.value, cls))[field].get<std::string>();
    EXPECT_NE(moverPath, cls) << "the moving part is not the whole prop";
    const Found mover = at(scene, moverPath);
    ASSERT_TRUE(mover.ok) << moverPath;
    ASSERT_GE(root.value["children"].size(), 2u) << "built of more than one shape";
    const json& anim = *component(mover.value, "Animator");
    // Counts the kinds of pose list present; the check at the end wants exactly one, so a prop
    // slides, turns or scales but never mixes them.
    int poses = 0;
    for (const char* key : {"statePositions", "stateRotations", "stateScales"}) {
      if (!anim.contains(key)) continue;
      ++poses;
      const json& p = anim[key];  // Idle, first click, second click
      ASSERT_EQ(p.size(), 3u);
      EXPECT_NE(p[1], p[0]) << key << ": the first click moves it";
      EXPECT_EQ(p[2], p[0]) << key << ": the second click brings it back";
      const char* authored = std::string(key) == "statePositions" ? "position"
                             : std::string(key) == "stateRotations" ? "euler"
                                                                     : "scale";
      // A transform key left out of the scene means scale one, or zero for position and angles, so
      // Idle is compared with that default.
      const glm::vec3 fallback = std::string(key) == "stateScales" ? glm::vec3(1) : glm::vec3(0);
      const glm::vec3 at0 = vec(mover.value, authored, fallback);
      EXPECT_EQ(glm::vec3(p[0][0].get<float>(), p[0][1].get<float>(), p[0][2].get<float>()), at0)
          << key << ": Idle is where the scene puts it";
    }
    EXPECT_EQ(poses, 1);
  }
}

}  // namespace
