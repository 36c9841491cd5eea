// imgui_gl.h - the OpenGL 3.3 core (desktop) or OpenGL ES 3.0 (WebGL 2) entry points the UI
// backend's files call, from the one place that says which header holds them.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
