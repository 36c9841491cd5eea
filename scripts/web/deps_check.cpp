// deps_check.cpp - links every browser-build library into one program and runs a little of each
// under node: an archive that is missing a symbol, was built for the wrong settings or does not
// work fails here (scripts/web/build-deps.sh runs it), before the game's link.
#include <SDL.h>
#include <SDL_mixer.h>
#include <btBulletDynamicsCommon.h>
#include <imgui.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace {

int failures = 0;

void expect(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

void checkSdl() {
  expect(SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0, "SDL starts its timer and events");
  SDL_version v;
  SDL_GetVersion(&v);
  expect(v.major == 2 && v.minor >= 26, "SDL reports version 2.26 or later");
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  SDL_Event got{};
  expect(SDL_PollEvent(&got) == 1 && got.type == SDL_USEREVENT, "an SDL event goes through the queue");
  const SDL_version* mv = Mix_Linked_Version();
  expect(mv != nullptr && mv->major == 2, "SDL_mixer is linked");
  SDL_Quit();
}

void checkSqlite() {
  sqlite3* db = nullptr;
  expect(sqlite3_open(":memory:", &db) == SQLITE_OK, "SQLite opens a database");
  char* err = nullptr;
  int rc = sqlite3_exec(db,
                        "CREATE TABLE kv(k TEXT PRIMARY KEY, v TEXT);"
                        "INSERT INTO kv VALUES('coins','120');"
                        "UPDATE kv SET v = CAST(v AS INTEGER) + 5 WHERE k = 'coins';",
                        nullptr, nullptr, &err);
  expect(rc == SQLITE_OK, "SQLite runs statements");
  sqlite3_free(err);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT v FROM kv WHERE k = 'coins'", -1, &st, nullptr);
  bool read = st && sqlite3_step(st) == SQLITE_ROW &&
              std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "125") == 0;
  expect(read, "SQLite reads back what it wrote");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

void checkBullet() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
  btRigidBody ground(0, nullptr, &groundShape);
  world.addRigidBody(&ground);

  btSphereShape ballShape(0.5f);
  btVector3 inertia;
  ballShape.calculateLocalInertia(1, inertia);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
  btRigidBody ball(1, &motion, &ballShape, inertia);
  world.addRigidBody(&ball);
  for (int i = 0; i < 240; ++i) world.stepSimulation(1.0f / 60, 4, 1.0f / 120);
  float y = ball.getCenterOfMassPosition().y();
  expect(y > 0.4f && y < 0.6f, "a Bullet ball falls and comes to rest on the ground");
  world.removeRigidBody(&ball);
  world.removeRigidBody(&ground);
}

void checkImgui() {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(844, 390);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  expect(pixels != nullptr && w > 0 && h > 0, "ImGui builds its font atlas");
  // A new auto-sized window is measured on its first frame and drawn from the second.
  for (int frame = 0; frame < 2; ++frame) {
    ImGui::NewFrame();
    ImGui::Begin("check");
    ImGui::Text("coins %d", 125);
    ImGui::End();
    ImGui::Render();
  }
  ImDrawData* dd = ImGui::GetDrawData();
  expect(dd != nullptr && dd->TotalVtxCount > 0, "ImGui draws a window");
  ImGui::DestroyContext();
  // The mixer's audio runs only in a page; taking its address makes the link resolve it.
  volatile void* inPageOnly[] = {reinterpret_cast<void*>(&Mix_OpenAudio)};
  (void)inPageOnly;
}

}  // namespace

int main() {
  checkSdl();
  checkSqlite();
  checkBullet();
  checkImgui();
  std::printf("%s\n", failures == 0 ? "deps check passed" : "deps check FAILED");
  return failures == 0 ? 0 : 1;
}
