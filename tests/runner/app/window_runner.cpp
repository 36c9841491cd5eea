// The runner's sources are built only into the offroad program; this compiles window_runner.cpp into the
// test program as well, one source a file so that their file-local helpers stay apart.
#include "../../../app/window_runner.cpp"
