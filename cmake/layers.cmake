# layers.cmake - the layers of the code and what each may use: the one table both the build
# (one object library a layer, linked by its USES) and the include check (check_layers.cmake,
# run before anything compiles) read.
#
#   offroad_layer(<folder> [BACKEND] [USES <layer>...] [INCLUDES <layer>...] [LIBS <target>...])
#
# <folder> is under src/ (app is the folder app/). A file belongs to the deepest layer folder
# holding it. A layer may include headers of its own folder and of the layers it USES; an
# INCLUDES layer may be included without a link (only for an edge that would close a circle).
# Only a BACKEND layer may include a third-party platform library's headers (SDL, GL, ImGui,
# Bullet, SQLite); LIBS are the third-party targets it compiles and links against.
# Uses are not transitive: list every layer a folder includes.

# --- The engine and the scene data ---
offroad_layer(engine LIBS nlohmann_json::nlohmann_json glm::glm Threads::Threads)
offroad_layer(world LIBS glm::glm)  # terrain maps, ground and scenery fields: plain data, shared by content, physics and rendering
offroad_layer(content USES engine world)
offroad_layer(art USES engine LIBS glm::glm)  # models, meshes and textures made in code: plain data, no GL

# --- Platform interfaces: what the game calls; no third-party library headers ---
offroad_layer(platform)  # the service table
offroad_layer(platform/files)  # where the game's own files and the player's files are
offroad_layer(platform/store)
offroad_layer(platform/ads USES engine)
offroad_layer(platform/analytics USES engine)
offroad_layer(platform/anim USES engine content)
offroad_layer(platform/device USES engine)
offroad_layer(platform/input USES engine platform)
offroad_layer(platform/physics USES engine world)
offroad_layer(platform/audio USES engine platform)
offroad_layer(platform/ui USES engine platform platform/input)  # widget types register themselves in its widget table
offroad_layer(platform/vehicle USES engine platform platform/audio platform/input platform/physics platform/ui)
offroad_layer(platform/render USES engine world art platform platform/store platform/vehicle
  LIBS offroad::stb)
offroad_layer(platform/window USES engine platform/anim platform/audio platform/files platform/render platform/store
  platform/ui)

# --- Backends: one library each, behind an interface ---
offroad_layer(platform/files/sdl BACKEND USES platform/files LIBS SDL2::SDL2)
offroad_layer(platform/store/sqlite BACKEND USES engine platform/files platform/store LIBS SQLite::SQLite3)
offroad_layer(platform/audio/sdl_mixer BACKEND USES engine platform/audio
  LIBS PkgConfig::SDL2_MIXER SDL2::SDL2)
offroad_layer(platform/device/sdl BACKEND USES engine platform/device LIBS SDL2::SDL2)
offroad_layer(platform/physics/bullet BACKEND USES engine world platform/physics LIBS PkgConfig::BULLET)
offroad_layer(platform/vehicle/bullet BACKEND
  USES engine world platform/audio platform/physics platform/physics/bullet platform/vehicle LIBS PkgConfig::BULLET)
offroad_layer(platform/render/gl BACKEND USES engine platform/render LIBS OpenGL::GL)
offroad_layer(platform/ui/imgui BACKEND USES engine platform/render platform/render/gl platform/ui
  LIBS PkgConfig::IMGUI OpenGL::GL)
offroad_layer(platform/window/sdl BACKEND
  USES engine content platform platform/ads platform/audio platform/audio/sdl_mixer platform/device/sdl
       platform/files platform/input platform/render platform/render/gl platform/ui platform/ui/imgui
       platform/window
  LIBS SDL2::SDL2 OpenGL::GL)

# --- The game: shared game rules, then the scene controllers ---
offroad_layer(game USES engine content platform platform/ads platform/audio platform/device platform/files platform/render platform/store
  platform/ui)
offroad_layer(level USES engine world game platform platform/ads platform/anim platform/audio
  platform/physics platform/render platform/store platform/ui platform/vehicle)
offroad_layer(menu USES engine game platform platform/ads platform/analytics platform/anim
  platform/audio platform/device platform/render platform/store platform/ui)
offroad_layer(overview USES engine game platform platform/ads platform/audio platform/render platform/store)
offroad_layer(props USES engine game platform platform/anim platform/device platform/input platform/render)

# --- The runner: command line, scripts, autopilot, headless and window runs; sets up backends ---
offroad_layer(app USES engine world art content game level menu overview props platform platform/files platform/store
  platform/ads platform/analytics platform/anim platform/audio platform/device platform/input
  platform/physics platform/render platform/ui platform/vehicle platform/window
  platform/files/sdl platform/store/sqlite platform/audio/sdl_mixer platform/device/sdl platform/physics/bullet
  platform/vehicle/bullet platform/render/gl platform/ui/imgui platform/window/sdl
  LIBS CLI11::CLI11)
