// engine.h - the engine: objects, time, the frame loop, sequences, delayed calls and scenes.
//
// Frame order, one call of step(dt):
//   1. Clocks: frame + 1; wall-clock time + dt; game time + dt * timeScale.
//   2. Input phase: the input systems (key and button states of this frame, queued presses,
//      advert callbacks, pointer-over reports -> onMouseOver).
//   3. Start-up phase: start() of every component that is awake, active and not yet started,
//      repeated until none is left (a start() may activate further objects).
//   4. Physics phase: the physics systems (fixed steps, then trigger entries -> onTriggerEnter).
//   5. Update phase: update() of every active component, in wake order.
//   6. Sequence phase: sequences whose wait is over resume, in the order they were started;
//      then delayed calls whose time has come run, in the order they were scheduled.
//   7. Render phase: the render systems.
//   8. End of frame: objects marked for destruction are destroyed; then a pending scene load
//      replaces the scene: every object not marked to survive is torn down (onDisable,
//      onDestroy), the new scene is built and woken (awake, onEnable), and the scene-loaded
//      subscribers are told. Its start() steps run in the next frame's start-up phase.
//
// One engine is current at a time (the last one constructed); ObjRef and Slot resolve through
// it. The engine owns every object; nothing else frees them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/task.h"

namespace eng {

enum class Phase { Input, Physics, Render };
enum class LoadMode { Single };
const char* loadModeName(LoadMode m);

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent();

  // --- Frames -------------------------------------------------------------------------------
  void step(double realDt);
  uint64_t frame() const { return frame_; }
  // Where the last step's wall time went, in seconds on a steady clock: for the windowed run's
  // per-frame figures. Reading clocks changes nothing a step does.
  struct StepTimes {
    double input = 0, starts = 0, physics = 0, updates = 0, sequences = 0, render = 0, endOfFrame = 0;
  };
  const StepTimes& lastStepTimes() const { return stepTimes_; }

  // --- Time -----------------------------------------------------------------------------------
  double time() const { return time_; }          // game time, seconds
  double realtime() const { return realtime_; }  // wall-clock time since start, seconds
  float deltaTime() const { return deltaTime_; }  // this frame's game time
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);  // traced

  // --- Objects ----------------------------------------------------------------------------
  // Creates an active object under `parent` (a scene root when null). Components added later
  // wake at once while the object is active, except while a scene is being built.
  GameObject* createObject(const std::string& name, GameObject* parent = nullptr, bool active = true);
  // Destroys the object and its subtree at the end of the frame; until then it is inactive
  // for every step.
  void destroy(GameObject* obj);
  void markSurvivesLoad(GameObject* obj);
  GameObject* get(Handle h) const { return objects_.get(h); }
  Component* getComponent(Handle h) const { return components_.get(h); }
  // Finds by hierarchy path from the roots ("Canvas/PausePanel/ResumeBtn").
  GameObject* find(const std::string& path) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Visits every object depth first, in scene order.
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  Component* findComponent(const std::string& typeName) const;
  template <class T>
  T* findComponent() const {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
      if (!found) found = o.getComponent<T>();
    });
    return found;
  }

  // --- Scenes -------------------------------------------------------------------------------
  // Builds the named scene's objects into the engine (called between beginBuild/endBuild).
  // Returns false with a message when the scene cannot be built.
  using SceneBuilder = std::function<bool(Engine&, const std::string& name, std::string& error)>;
  void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Asks for a load at the end of this frame; the last request of a frame wins.
  void loadScene(const std::string& name);
  // Loads at once (start-up and tests). Returns false with the error when building fails;
  // the engine is then left with no scene objects except the survivors.
  bool loadSceneNow(const std::string& name, std::string* error = nullptr);
  const std::string& sceneName() const { return sceneName_; }
  // A load has been asked for and not applied yet (it will be at the end of the next frame).
  bool loadPending() const { return hasPendingScene_; }
  // Why the latest load failed; empty once a load has succeeded (the runner stops on it).
  const std::string& loadError() const { return loadError_; }

  using SceneLoaded = std::function<void(const std::string& scene, LoadMode mode)>;
  int subscribeSceneLoaded(SceneLoaded fn);
  void unsubscribeSceneLoaded(int id);

  void quit();
  bool quitRequested() const { return quit_; }

  // --- Systems --------------------------------------------------------------------------------
  // Platform services hook into the frame here (input, physics, render); run in the order added.
  int addSystem(Phase phase, std::function<void()> fn);
  void removeSystem(int id);
  // Called after a scene has been built and woken, before the subscribers (physics uses it).
  void setSceneBuiltHook(std::function<void()> fn) { sceneBuiltHook_ = std::move(fn); }

  // --- Used by Component and the loader ------------------------------------------------------
  void startSequence(Component& owner, Task task);
  void stopSequences(const Component& owner);
  void scheduleInvoke(Component& owner, const std::string& operation, double seconds);
  size_t runningSequences() const;
  // While building, new objects and components do not wake; endBuild wakes the scene's roots.
  void beginBuild();
  void endBuild();
  bool building() const { return building_; }

 private:
  friend class GameObject;
  struct Sequence;
  struct Invoke {
    Handle owner;
    std::string operation;
    double due;
    uint64_t frame;
  };

  void registerObject(GameObject* obj);
  void registerComponent(GameObject& obj, Component* comp);
  void onHierarchyChanged(const std::vector<Handle>& changed);
  void syncComponent(Component& c);
  void wake(GameObject& obj);
  void runStarts();
  void runUpdates();
  void runSequences();
  void runInvokes();
  void runSystems(Phase phase);
  void destroyNow(GameObject* obj);
  void destroyPending();
  void applySceneLoad();
  void tearDownScene();
  void resume(Sequence& s);

  SlotTable<GameObject> objects_;
  SlotTable<Component> components_;
  std::vector<std::unique_ptr<GameObject>> owned_;  // every live object, in creation order
  std::vector<GameObject*> roots_;
  std::vector<Handle> awakeComponents_;             // wake order, for start and update
  std::vector<Handle> pendingStarts_;
  std::vector<std::unique_ptr<Sequence>> sequences_;
  std::vector<Invoke> invokes_;
  std::vector<GameObject*> pendingDestroy_;
  struct System {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<System> systems_;
  int nextSystemId_ = 1;
  std::vector<std::pair<int, SceneLoaded>> sceneLoaded_;
  int nextSubscriberId_ = 1;
  std::function<void()> sceneBuiltHook_;
  SceneBuilder builder_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::string loadError_;
  bool building_ = false;
  bool quit_ = false;
  uint64_t frame_ = 0;
  StepTimes stepTimes_;
  double time_ = 0.0;
  double realtime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  Engine* previous_ = nullptr;
};

// Flat helpers for game code (the current engine).
inline Engine& engine() { return Engine::current(); }
inline double gameTime() { return Engine::current().time(); }
inline float deltaTime() { return Engine::current().deltaTime(); }
inline float timeScale() { return Engine::current().timeScale(); }
inline void setTimeScale(float s) { Engine::current().setTimeScale(s); }
inline void loadScene(const std::string& name) { Engine::current().loadScene(name); }

}  // namespace eng
