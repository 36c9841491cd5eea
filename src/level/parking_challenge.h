// parking_challenge.h - ParkingChallenge: one parking challenge's rules, clock and judge. It sits
// on the challenge's root (Parking/ChallengeN), which GamePlay activates in parking mode instead
// of a career level.
//
// Starting, it shows its HUD (rules, clock, bay hint), makes its start point the respawn pose,
// opens the respawn button and raises the follow camera to cameraDistance / cameraHeight. The clock runs in game time from the first frame the player
// vehicle's engine runs, so a pause holds it. Each frame while running it judges:
//   - a cone (a child of `cones`) the vehicle's footprint touches is knocked over, once, and adds
//     conePenalty seconds;
//   - a wall (a child of `walls` with a BoxCollider) the footprint comes within kWallTouch of
//     adds wallPenalty seconds, once per touch (a new touch needs the vehicle to leave it
//     first), or fails the challenge when wallFails;
//   - the clock (with its penalties) past timeLimit fails it;
//   - all four wheels inside the bay (`bay`, baySize across and along its +Z) and the speed
//     under stopKmh for holdSeconds wins it: GamePlay::ParkingComplete with the time.
// With a `trailer` (an object with a TrailerLink, inactive in the scene, placed behind the start
// point as it is to be towed) the challenge hooks it on once the vehicle stands at the start
// point; a respawn brings it along behind the vehicle (JeepCollisions::SetPos). Cones and walls count for the
// trailer's footprint as for the vehicle's; the bay is won by the trailer's footprint (its box
// collider) wholly inside it with vehicle and trailer under stopKmh for holdSeconds, and the
// hint speaks of the trailer. A hitch angle (vehicle to trailer heading) past jackknifeDeg is a
// jack-knife: it fails the challenge when jackknifeFails, else adds jackknifePenalty seconds,
// once until the angle comes back kJackknifeRearm degrees under the limit.
// A failure kills the engine, hides the controls and shows failPanel with its reason. After a
// win or a failure nothing more is judged. Hits, wins and failures are traced.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/refs.h"
#include "level/parking_geometry.h"
#include "platform/ui/ui_elements.h"

// --- The HUD's rules text -----------------------------------------------------------------------
// "<title>: <rules>", or the rules alone without a title. The rules hold their own line break,
// so each line stays whole at the HUD's smallest text rather than ending in an ellipsis.
std::string rulesLine(const std::string& title, const std::string& rules);

class ParkingChallenge : public eng::Component {
 public:
  // --- Scene fields ------------------------------------------------------------------------------
  std::string title;  // the challenge's name: "Cone lane"
  std::string rules;  // the goal, a newline, what a cone and a wall cost, as the player reads it
  float timeLimit = 60.0f;
  float conePenalty = 5.0f;
  float wallPenalty = 5.0f;
  bool wallFails = false;
  float stopKmh = 1.0f;
  float holdSeconds = 1.0f;
  float bayWidth = 3.4f;
  float bayLength = 6.2f;
  float cameraDistance = 9.0f;  // the follow camera stands higher and looks down on the bay
  float cameraHeight = 7.0f;
  float cameraLookBehind = 0.0f;   // metres behind the vehicle the camera looks at (a trailer)
  float reverseLookBehind = 0.0f;  // ... while a trailer is backed: more of what lies behind
  // While a trailer is backed the camera also stands this far back and this high (0: as when
  // towing), so the vehicle, its trailer and the bay behind sit in the screen's free middle,
  // clear of the HUD's lines at the top. The pose moves with the look point.
  float reverseCameraDistance = 0.0f;
  float reverseCameraHeight = 0.0f;
  eng::ObjRef bay;        // the bay's centre; its +Z is the bay's axis
  eng::ObjRef bayInside;  // lit while all four wheels stand inside
  eng::ObjRef cones;
  eng::ObjRef walls;
  eng::ObjRef startPoint;
  eng::ObjRef trailer;
  float jackknifeDeg = 60.0f;
  float jackknifePenalty = 10.0f;
  bool jackknifeFails = false;
  eng::ObjRef hud;
  eng::ObjRef failPanel;
  eng::CompRef<platform::Text> timerText;
  eng::CompRef<platform::Text> hintText;
  eng::CompRef<platform::Text> rulesText;
  eng::CompRef<platform::Text> failText;

  static constexpr float kWallTouch = 0.12f;  // metres: solid walls stop the body just short of them
  static constexpr float kConeRadius = 0.25f;
  static constexpr double kNoticeSeconds = 1.5;  // a penalty's notice replaces the hint this long
  static constexpr float kJackknifeRearm = 10.0f;
  static constexpr float kJackknifeWarn = 0.7f;  // of the limit: the hint asks to straighten up
  static constexpr float kHookWithin = 0.5f;  // metres from the start point: the vehicle stands there
  static constexpr float kBackingKmh = 0.5f;  // slower than this backwards is not backing
  static constexpr float kLookShiftRate = 2.5f;  // m/s the camera's look point moves between the two

  enum class State { Waiting, Running, Won, Failed };

  using eng::Component::start;
  void start() override;
  void update() override;
  void onDisable() override;  // the HUD goes with the challenge

  State state() const { return state_; }
  double clock() const { return elapsed_ + penalties_; }
  int coneHits() const { return coneHits_; }
  int wallHits() const { return wallHits_; }
  int jackknifes() const { return jackknifes_; }
  bool trailerHooked() const { return hooked_; }
  // Degrees from the vehicle's heading to the trailer's, on the ground, -180..180 (positive:
  // the trailer's nose points to the vehicle's right); 0 without a hooked trailer.
  float hitchAngle(const eng::GameObject& vehicle) const;

 private:
  void judge(eng::GameObject& vehicle, float speedKmh);
  void knockCones(const parking::Footprint& body);
  void touchWalls(const parking::Footprint& body, const parking::Footprint* towed);
  bool wheelsInside(eng::GameObject& vehicle, const parking::Footprint& bayBox) const;
  // --- The trailer (parking_trailer.cpp) ---
  // Hooks the trailer on once the vehicle stands at the start point.
  void keepTrailer(eng::GameObject& vehicle);
  void hookTrailer(eng::GameObject& vehicle);
  eng::GameObject* hookedTrailer() const;
  bool trailerInside(const parking::Footprint& bayBox) const;
  float trailerKmh() const;
  void watchJackknife(const eng::GameObject& vehicle);
  void aimCamera(float speedKmh);
  void notice(const std::string& text);
  void fail(const std::string& reason);
  void showClock();

  State state_ = State::Waiting;
  double elapsed_ = 0.0;
  double penalties_ = 0.0;
  double stillFor_ = 0.0;
  double noticeUntil_ = -1.0;
  int coneHits_ = 0;
  int wallHits_ = 0;
  int jackknifes_ = 0;
  bool jackknifed_ = false;
  bool hooked_ = false;
  glm::vec3 trailerOffset_{0.0f};  // the trailer's pose in the start point's frame, as placed
  glm::quat trailerTurn_{1.0f, 0.0f, 0.0f, 0.0f};
  float lookBehind_ = 0.0f;  std::vector<eng::ObjRef> knocked_;
  std::vector<eng::ObjRef> touching_;
};
