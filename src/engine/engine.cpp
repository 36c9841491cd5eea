// engine.cpp - frame loop, lifecycle, sequences, delayed calls and scene loads.
#include "engine/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/log.h"
#include "engine/trace.h"

namespace eng {
namespace {
// Runs a scene frame by frame: step() advances the clocks, runs the phases from input to
// rendering, and only then frees destroyed objects and loads a requested scene. Callbacks may
// create, disable or destroy objects along the way, so the start, update and delayed-call lists
// hold handles that are looked up again before use, and destroy() only marks what destroyPending()
// later frees. syncComponent() decides which of awake(), onEnable() and onDisable() a component
// gets. During a scene build building_ holds it back, so components wake after the builder has
// finished.
Engine* gCurrent = nullptr;
// Waits are compared with a little slack so that sums of frame steps (1/60 s) that land on a
// wait's end by arithmetic are not pushed one frame late by rounding.
constexpr double kTimeSlack = 1e-7;
}  // namespace

const char* loadModeName(LoadMode m) {
  switch (m) {
    case LoadMode::Single: return "Single";
  }
  return "?";
}

// One started task with the wait it is parked on. The entry owns the coroutine; an empty handle
// marks one that has ended and is yet to be swept from sequences_.
struct Engine::Sequence {
  Task::Handle handle;
  Handle owner;
  WaitRequest wait;
  double since = 0.0;  // clock value when the wait began
  uint64_t frame = 0;  // frame in which the wait began
  bool running = false;
  bool cancelled() const { return handle && handle.promise().cancelled; }
};

// Engines can nest: the newest becomes current and hands the place back when it is destroyed.
Engine::Engine() : previous_(gCurrent) { gCurrent = this; }

Engine::~Engine() {
  // Coroutines go first, while the components they belong to still exist.
  for (auto& s : sequences_) {
    if (s->handle) s->handle.destroy();
  }
  sequences_.clear();
  // Tear down every object, survivors included, with the usual teardown steps.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots) destroy(r);
  destroyPending();
  if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::current() { return *gCurrent; }
bool Engine::hasCurrent() { return gCurrent != nullptr; }

void Engine::setTimeScale(float scale) {
  if (scale == timeScale_) return;
  timeScale_ = scale;
  trace().event("timeScale", {{"scale", scale}});
}

// --- Objects --------------------------------------------------------------------------------

GameObject* Engine::createObject(const std::string& name, GameObject* parent, bool active) {
  auto obj = std::make_unique<GameObject>(*this, name);
  GameObject* o = obj.get();
  o->handle_ = objects_.insert(o);
  o->active_ = active;
  o->parent_ = parent;
  o->inHierarchy_ = active && (!parent || parent->inHierarchy_);
  (parent ? parent->children_ : roots_).push_back(o);
  owned_.push_back(std::move(obj));
  return o;
}

void Engine::registerComponent(GameObject& obj, Component* comp) {
  comp->handle_ = components_.insert(comp);
  // Outside a build the component can wake within this very call; during one, endBuild() sees to
  // it.
  if (!building_ && obj.activeInHierarchy()) syncComponent(*comp);
}

void Engine::markSurvivesLoad(GameObject* obj) {
  while (obj->parent_) obj = obj->parent_;  // only whole trees survive
  // The root's flag is enough, as tearDownScene() tests roots alone.
  obj->survivesLoad_ = true;
}

GameObject* Engine::find(const std::string& path) const {
  const std::vector<GameObject*>* level = &roots_;
  GameObject* found = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    found = nullptr;
    // The first live sibling of that name is final: a later namesake is not tried when the rest of
    // the path fails under this one.
    for (GameObject* o : *level)
      if (o->name_ == part && !o->destroyPending_) {
        found = o;
        break;
      }
    if (!found) return nullptr;
    if (slash == std::string::npos) break;
    level = &found->children_;
    start = slash + 1;
  }
  return found;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    if (o->destroyPending_) return;
    fn(*o);
    // Indexing lets `fn` append children during the walk; they are visited too.
    for (size_t i = 0; i < o->children_.size(); ++i) visit(o->children_[i]);
  };
  for (size_t i = 0; i < roots_.size(); ++i) visit(roots_[i]);
}

Component* Engine::findComponent(const std::string& typeName) const {
  Component* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!found) found = o.getComponent(typeName);
  });
  return found;
}

// --- Lifecycle ------------------------------------------------------------------------------

// Brings one component's enable state in line with its object's state in hierarchy: wakes it
// the first time, calls onEnable/onDisable on changes and ends its sequences on disable.
void Engine::syncComponent(Component& c) {
  GameObject& o = *c.object_;
  bool shouldRun = o.activeInHierarchy();
  if (shouldRun && !c.enabled_) {
    if (!c.awoken_) {
      // Set before the call, so that a nested sync from inside awake() does not wake the component
      // twice.
      c.awoken_ = true;
      awakeComponents_.push_back(c.handle_);
      c.awake();
      if (!o.activeInHierarchy()) return;  // awake() deactivated or destroyed it
    }
    c.enabled_ = true;
    c.onEnable();
    // Disabling and enabling again before the first start queues the handle twice; runStarts()
    // skips the second through started_.
    if (!c.started_) pendingStarts_.push_back(c.handle_);
  } else if (!shouldRun && c.enabled_) {
    c.enabled_ = false;
    stopSequences(c);
    c.onDisable();
  }
}

void Engine::onHierarchyChanged(const std::vector<Handle>& changed) {
  if (building_) return;
  for (Handle h : changed) {
    GameObject* o = objects_.get(h);
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      syncComponent(*c);
    }
  }
}

void Engine::beginBuild() { building_ = true; }

void Engine::endBuild() {
  // Cleared first, or onHierarchyChanged() would return without waking anything.
  building_ = false;
  std::vector<Handle> all;
  forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && !o.survivesLoad_) all.push_back(o.handle_);
  });
  onHierarchyChanged(all);
}

void Engine::runStarts() {
  // A start() may wake further components; keep going until none is pending.
  while (!pendingStarts_.empty()) {
    std::vector<Handle> batch;
    batch.swap(pendingStarts_);
    for (Handle h : batch) {
      Component* c = components_.get(h);
      // A component disabled before its turn is dropped here; syncComponent() queues it again when
      // it is next enabled.
      if (!c || c->started_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
      c->started_ = true;
      c->start();
    }
  }
}

void Engine::runUpdates() {
  // Components that wake during this phase are updated from the next frame on.
  size_t count = awakeComponents_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_.get(awakeComponents_[i]);
    // The started_ test holds back a component enabled after this frame's start phase, for example
    // during physics, until it has been started in a later frame.
    if (!c || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
    c->update();
  }
}

void Engine::destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_) return;
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    subtree.push_back(o);
    for (GameObject* c : o->children_) collect(c);
  };
  collect(obj);
  // The whole subtree is marked before the first onDisable() runs, so a destroy() call on any of
  // it from such a callback returns at once.
  for (GameObject* o : subtree) o->destroyPending_ = true;
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
  pendingDestroy_.push_back(obj);
}

void Engine::destroyNow(GameObject* obj) {
  for (size_t i = 0; i < obj->children_.size(); ++i) destroyNow(obj->children_[i]);
  for (auto& c : obj->components_) {
    // Children have been handled by now, so their onDestroy() comes before the parent's. A
    // component that never woke gets none.
    if (c->awoken_) c->onDestroy();
    stopSequences(*c);
    components_.erase(c->handle_);
  }
  objects_.erase(obj->handle_);
}

void Engine::destroyPending() {
  // An onDestroy() may destroy further objects; they gather in the emptied list and are taken in
  // another round.
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(pendingDestroy_);
    for (GameObject* root : batch) {
      // Reading the handle is possible even then, because memory is freed only after the whole
      // batch.
      if (!objects_.get(root->handle_)) continue;  // already gone with an ancestor
      auto& list = root->parent_ ? root->parent_->children_ : roots_;
      list.erase(std::remove(list.begin(), list.end(), root), list.end());
      destroyNow(root);
    }
    // Free the memory of everything that left the tables.
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [&](const std::unique_ptr<GameObject>& o) { return !objects_.get(o->handle_); }),
                 owned_.end());
  }
  awakeComponents_.erase(std::remove_if(awakeComponents_.begin(), awakeComponents_.end(),
                                        [&](Handle h) { return !components_.get(h); }),
                         awakeComponents_.end());
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const std::unique_ptr<Sequence>& s) { return !s->handle && !s->running; }),
                   sequences_.end());
}

// --- Sequences and delayed calls --------------------------------------------------------------

// The handle is the outermost sequence of a chain of awaits; the innermost one holds the wait.
void Engine::resume(Sequence& s) {
  const WaitRequest ended = s.wait;
  const double endedAt = s.since + ended.seconds;
  // While this is set, stopSequences() only flags the sequence, since a coroutine must not be
  // destroyed while it is executing.
  s.running = true;
  Task::innermost(s.handle).resume();
  s.running = false;
  if (s.cancelled() || s.handle.done()) {
    s.handle.destroy();  // frees every sequence it awaits with it
    s.handle = {};
    return;
  }
  s.wait = Task::innermost(s.handle).promise().pending;
  const double now = s.wait.kind == WaitKind::RealTime ? realtime_ : time_;
  // A timed wait that follows one on the same clock begins where that one was due, not at the
  // frame it was noticed: a chain of waits keeps its total length instead of gaining up to a
  // frame per wait.
  const bool timed = s.wait.kind == WaitKind::GameTime || s.wait.kind == WaitKind::RealTime;
  // With frames of 0.02 s, a 0.05 s wait begun at 0 is noticed at 0.06, yet the next one counts
  // from 0.05 and a second 0.05 s wait is due at 0.10, not 0.11. The minimum keeps the start out
  // of the future when kTimeSlack ended a wait early. Times on different clocks cannot be
  // compared, so a change of clock starts from now.
  s.since = timed && ended.kind == s.wait.kind ? std::min(endedAt, now) : now;
  // Bars another resume in this frame, so even a wait of zero seconds lasts until the next one.
  s.frame = frame_;
}

void Engine::startSequence(Component& owner, Task task) {
  if (!task.valid()) return;
  if (!owner.object_->activeInHierarchy()) {
    warn("sequence not started: " + owner.object_->path() + " is inactive");
    return;  // the Task frees the coroutine
  }
  auto s = std::make_unique<Sequence>();
  s->handle = task.release();
  s->owner = owner.handle_;
  Sequence& ref = *s;
  // Listed before it first runs, so that its own code can stop it. The reference stays valid when
  // the list grows, as entries are held by pointer.
  sequences_.push_back(std::move(s));
  resume(ref);
}

void Engine::stopSequences(const Component& owner) {
  // Entries are emptied but not erased, because runSequences() may be walking the list by index.
  for (auto& s : sequences_) {
    if (s->owner != owner.handle_ || !s->handle) continue;
    if (s->running) {
      s->handle.promise().cancelled = true;  // freed as soon as it suspends
    } else {
      s->handle.destroy();
      s->handle = {};
    }
  }
}

size_t Engine::runningSequences() const {
  size_t n = 0;
  for (const auto& s : sequences_) n += s->handle && !s->cancelled() ? 1 : 0;
  return n;
}

void Engine::runSequences() {
  // Sequences started during this phase began their wait this frame and are not due yet.
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    Sequence& s = *sequences_[i];
    if (!s.handle || s.running || s.frame >= frame_) continue;
    bool due = false;
    switch (s.wait.kind) {
      // time_ follows the time scale and realtime_ does not: at scale 0 this wait stands still
      // while a RealTime one goes on.
      case WaitKind::GameTime: due = time_ - s.since + kTimeSlack >= s.wait.seconds; break;
      case WaitKind::RealTime: due = realtime_ - s.since + kTimeSlack >= s.wait.seconds; break;
      case WaitKind::Frame:
      case WaitKind::None: due = true; break;
    }
    if (due) resume(s);
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const std::unique_ptr<Sequence>& s) { return !s->handle && !s->running; }),
                   sequences_.end());
}

void Engine::scheduleInvoke(Component& owner, const std::string& operation, double seconds) {
  // Checked here so that runInvokes() can call the operation without testing for it.
  if (!owner.type_ || !owner.type_->operation(operation)) {
    warn("invoke: " + owner.typeName() + " has no operation \"" + operation + "\"");
    return;
  }
  // The frame number makes a delay of 0 wait for a later frame.
  invokes_.push_back({owner.handle_, operation, time_ + seconds, frame_});
}

void Engine::runInvokes() {
  std::vector<Invoke> due;
  std::vector<Invoke> later;
  for (auto& inv : invokes_) {
    if (inv.frame < frame_ && time_ + kTimeSlack >= inv.due)
      due.push_back(std::move(inv));
    else
      later.push_back(std::move(inv));
  }
  // Put back before the calls, so an operation that schedules another adds to the list that is
  // kept. Due calls run in the order they were scheduled, not by due time.
  invokes_.swap(later);
  for (const Invoke& inv : due) {
    Component* c = components_.get(inv.owner);
    // Being inactive does not cancel a call; only destruction does.
    if (!c || c->object_->destroyed()) continue;
    c->type_->operation(inv.operation)->call(*c, std::monostate{});
  }
}

// --- Systems ------------------------------------------------------------------------------------

int Engine::addSystem(Phase phase, std::function<void()> fn) {
  systems_.push_back({nextSystemId_, phase, std::move(fn)});
  return nextSystemId_++;
}

void Engine::removeSystem(int id) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [&](const System& s) { return s.id == id; }),
                 systems_.end());
}

void Engine::runSystems(Phase phase) {
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].phase == phase) systems_[i].fn();
}

// --- Scenes -------------------------------------------------------------------------------------

int Engine::subscribeSceneLoaded(SceneLoaded fn) {
  sceneLoaded_.emplace_back(nextSubscriberId_, std::move(fn));
  return nextSubscriberId_++;
}

void Engine::unsubscribeSceneLoaded(int id) {
  sceneLoaded_.erase(std::remove_if(sceneLoaded_.begin(), sceneLoaded_.end(),
                                    [&](const auto& p) { return p.first == id; }),
                     sceneLoaded_.end());
}

void Engine::loadScene(const std::string& name) {
  trace().event("loadRequested", {{"scene", name}});
  // A later request in the same frame replaces this one; applySceneLoad() acts on it at the end of
  // step().
  pendingScene_ = name;
  hasPendingScene_ = true;
}

void Engine::quit() {
  trace().event("quit");
  quit_ = true;
}

void Engine::tearDownScene() {
  std::vector<GameObject*> doomed;
  // Gathered first, because callbacks run by destroy() may add roots.
  for (GameObject* r : roots_)
    if (!r->survivesLoad_) doomed.push_back(r);
  for (GameObject* r : doomed) destroy(r);
  destroyPending();
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [&](const Invoke& inv) { return !components_.get(inv.owner); }),
                 invokes_.end());
}

bool Engine::loadSceneNow(const std::string& name, std::string* error) {
  // The old scene goes before the builder is even checked, so a failed load leaves just the
  // surviving trees.
  tearDownScene();
  if (!builder_) {
    if (error) *error = "no scene builder installed";
    return false;
  }
  std::string err;
  beginBuild();
  bool ok = builder_(*this, name, err);
  if (!ok) {
    // endBuild() is bypassed because it would wake the half-built objects.
    building_ = false;
    tearDownScene();
    if (error) *error = err;
    loadError_ = err;
    trace().event("loadFailed", {{"scene", name}, {"error", err}});
    return false;
  }
  // Set before endBuild(), so that components already see the new name as they wake.
  sceneName_ = name;
  loadError_.clear();
  endBuild();
  if (sceneBuiltHook_) sceneBuiltHook_();
  trace().event("sceneLoaded", {{"scene", name}});
  auto subscribers = sceneLoaded_;  // a subscriber may unsubscribe itself
  for (auto& [id, fn] : subscribers) fn(name, LoadMode::Single);
  return true;
}

void Engine::applySceneLoad() {
  if (!hasPendingScene_) return;
  // Cleared before loading, with the name copied, so a loadScene() call made during the load stays
  // pending for the next frame's end.
  hasPendingScene_ = false;
  std::string name = pendingScene_;
  std::string err;
  if (!loadSceneNow(name, &err)) warn("cannot load scene \"" + name + "\": " + err);
}

// --- The frame ----------------------------------------------------------------------------------

void Engine::step(double realDt) {
  // Counted up first, since waits and delayed calls compare their own frame with it.
  ++frame_;
  unscaledDeltaTime_ = static_cast<float>(realDt);
  deltaTime_ = static_cast<float>(realDt * timeScale_);
  realtime_ += realDt;
  // With realDt 0.02 and a time scale of 0.5, time_ gains 0.01 and realtime_ 0.02. A scale set
  // later in this step counts from the next.
  time_ += realDt * timeScale_;

  using StepClock = std::chrono::steady_clock;
  StepClock::time_point mark = StepClock::now();
  auto lap = [&mark](double& into) {
    const StepClock::time_point now = StepClock::now();
    into = std::chrono::duration<double>(now - mark).count();
    mark = now;
  };
  runSystems(Phase::Input);
  lap(stepTimes_.input);
  runStarts();
  lap(stepTimes_.starts);
  runSystems(Phase::Physics);
  lap(stepTimes_.physics);
  runUpdates();
  lap(stepTimes_.updates);
  runSequences();
  runInvokes();
  lap(stepTimes_.sequences);
  runSystems(Phase::Render);
  lap(stepTimes_.render);
  // Freeing before loading lets destroyed objects last through every phase of the frame.
  destroyPending();
  applySceneLoad();
  lap(stepTimes_.endOfFrame);
}

}  // namespace eng
