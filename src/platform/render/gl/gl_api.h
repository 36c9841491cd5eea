// gl_api.h - the OpenGL 3.3 core (desktop) or OpenGL ES 3.0 (WebGL 2) entry points the
// renderer uses.
//
// The system's GL library exports every core function, so they are declared as prototypes
// rather than loaded one by one; emscripten binds the ES 3.0 ones to WebGL 2.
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
