// The runner's sources are built only into the offroad program; this compiles run_trace.cpp into the
// test program as well, one source a file so that their file-local helpers stay apart.
#include "../../../app/run_trace.cpp"
