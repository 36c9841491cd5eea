// gl_api.h - the OpenGL 3.3 core entry points the renderer uses.
//
// The system's GL library exports every core function, so they are declared as prototypes
// rather than loaded one by one.
#pragma once
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
