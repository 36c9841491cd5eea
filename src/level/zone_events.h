// zone_events.h - JeepCollisions: the player vehicle's trigger-zone script, respawn pose,
// follow-camera moves and screen capture.
//
// It sits on each vehicle's root object (the one with the rigid body). When the vehicle first
// becomes active it stores itself in Instance and hides the passenger. Each trigger entry
// starts one sequence on this component, chosen by the zone's tag in the order
//   "Finish" (levels 1-3 only; elsewhere nothing, tag kept), "checkPoint", "Coins",
//   "DummyJeep", "DeAttach", "Bander", "Gorila", "GiraffeCutScene", "Army", "Warning",
//   "SmallBander", "NoFuel", "Capture", "Memories", "Final";
// any other tag does nothing. Its steps up to the first wait run inside the entry; every wait
// is scaled, so a paused game holds every sequence. Clearing the tag ("Untagged") consumes the
// zone. Sequences are never cancelled by one another; they end with the vehicle or the scene.
// The sequences reach the level controller through GamePlay::Instance; with no live controller
// the steps that need it are skipped with a warning. A missing zone child skips its step.
// Sources: zone_events.cpp (start-up, dispatch), zone_events_respawn.cpp (respawn and bounds), zone_event_sequences.cpp (the
// fifteen tags), zone_camera_effects.cpp (CameraBack, CameraBackReset, CaptureScreenshot).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/refs.h"
#include "engine/task.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"

class GamePlay;

class JeepCollisions : public eng::Component {
 public:
  // --- Scene fields, in declaration order ----------------------------------------------------
  eng::ObjRef Smoke;      // shown while the gas pedal is held
  eng::ObjRef Passanger;  // hidden when the vehicle becomes active, shown by the intro's end
  eng::ObjRef dummyJeep;  // the towed jeep (own rigid body and TrailerLink)
  eng::ObjRef tuChain;
  glm::vec3 Pos{0.0f};                        // respawn position, world space
  glm::quat Ros{1.0f, 0.0f, 0.0f, 0.0f};      // respawn rotation, world space
  eng::CompRef<platform::ParticleSystem> Magic;  // checkpoint effect
  eng::CompRef<platform::ParticleSystem> stars;  // coin effect
  static eng::Slot<JeepCollisions> Instance;

  using eng::Component::start;
  void awake() override;
  void onTriggerEnter(eng::GameObject& zone) override;

  // --- Respawn: world position Pos, then world rotation Ros, at rest ---------------------------
  // The vehicle's body (and a body it tows) stops dead: a respawn that kept the velocity would
  // fire a falling vehicle into the ground. Drag is untouched. Traced. A trailer it tows that
  // is not one of its children comes along, straight behind it on the hitch, also at rest.
  void SetPos();
  // Each frame of game time, the vehicle is put back with SetPos() when it is more than
  // kOutsideMargin outside the box of the world's static ground sideways, more than kFallDepth
  // below that box or kSunkDepth below the ground surface under it (sunk through it), or lies
  // on its side or roof (its up axis below kTippedUp) for kTippedSeconds. A kinematic vehicle
  // (held by an episode) is left alone.
  static constexpr float kOutsideMargin = 5.0f;
  static constexpr float kFallDepth = 5.0f;
  static constexpr float kSunkDepth = 0.5f;
  static constexpr float kTippedUp = 0.25f;
  static constexpr float kTippedSeconds = 3.0f;
  void update() override;

  // --- Effects, each run as its own sequence of this component --------------------------------
  // Follow camera 7.5/2.38 -> 14/3.1 over about 2 s (t += 0.5 * scaled frame time each frame,
  // the first pass in the starting frame, ending exactly on the end values).
  eng::Task CameraBack();
  // 14/3.1 -> 7.5/2.38 likewise.
  eng::Task CameraBackReset();
  // Renders GamePlay.targetCamera into a screen-sized RGB picture shown in GamePlay.frameImage
  // for 3 s of game time.
  eng::Task CaptureScreenshot();

 private:
  // The sequence a trigger entry into `zone` starts (an empty Task when its tag starts none).
  eng::Task sequenceFor(eng::ObjRef zone);

  // --- One sequence per tag --------------------------------------------------------------------
  eng::Task finishLevel1(eng::ObjRef zone);
  eng::Task finishLevel2(eng::ObjRef zone);
  eng::Task finishLevel3(eng::ObjRef zone);
  eng::Task checkPointZone(eng::ObjRef zone);
  eng::Task coinsZone(eng::ObjRef zone);
  eng::Task dummyJeepZone(eng::ObjRef zone);
  eng::Task deAttachZone(eng::ObjRef zone);
  eng::Task banderZone(eng::ObjRef zone);
  eng::Task gorilaZone(eng::ObjRef zone);
  eng::Task giraffeZone(eng::ObjRef zone);
  eng::Task armyZone(eng::ObjRef zone);
  eng::Task warningZone(eng::ObjRef zone);
  eng::Task smallBanderZone(eng::ObjRef zone);
  eng::Task noFuelZone(eng::ObjRef zone);
  eng::Task captureZone(eng::ObjRef zone);
  eng::Task memoriesZone(eng::ObjRef zone);
  eng::Task finalZone(eng::ObjRef zone);

  // --- Step words shared by the sequences -------------------------------------------------------
  static GamePlay* controller(const char* step);
  eng::ObjRef levelObject(eng::ObjRef GamePlay::*field);
  eng::ObjRef cutScene(int index);
  void showControls(bool shown);
  void drag(float value);
  void capture();
  void aimCaptureAt(int cutSceneIndex);  // targetCamera = the camera on child 0 of cut scene i
  // Stands the cut scene `piece` where the vehicle is, turned to its heading seen from above, so
  // its camera (which looks at the point 1 m up and `lookAhead` m along the piece) frames the
  // vehicle wherever it came to rest: an ending that is no finish line has no fixed place.
  void placeAtVehicle(eng::ObjRef piece, float lookAhead);
  void completeLevel();
  void playLevelSound(eng::CompRef<platform::AudioSource> GamePlay::*field);
  static void clearTag(const eng::ObjRef& zone);
  void setFollowCamera(float distance, float height);
  void respawn(const char* reason);

  float tippedFor_ = 0.0f;  // game seconds the vehicle has lain on its side or roof
};
