// gl_contact_shadows.h - the lit program's uniforms for the soft patches under the vehicles
// (contact_shadows.h): found once a lit program is built, set from each render list.
//
// A program without them (the plain fallback) finds none, and binding sets nothing. Runs on
// the GL context's thread.
#pragma once

#include "platform/render/render_list.h"

namespace platform {

class GlContactShadows {
 public:
  // --- Making --------------------------------------------------------------------------------------
  // Finds the uniforms in `litProgram` (again after every rebuild of it).
  void attachLitProgram(unsigned litProgram);

  // --- Drawing -------------------------------------------------------------------------------------
  // Hands `list`'s patches to the lit program, which must be in use.
  void bind(const RenderList& list) const;

 private:
  int count_ = -1, floor_ = -1, right_ = -1, forward_ = -1, up_ = -1;
};

}  // namespace platform
