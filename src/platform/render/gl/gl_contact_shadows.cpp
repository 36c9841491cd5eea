// gl_contact_shadows.cpp - handing the vehicles' contact patches to the lit program.
#include "platform/render/gl/gl_contact_shadows.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/gl_api.h"

namespace platform {

// Locations belong to one linked program, and a name it lacks yields -1, which bind() tests for.
void GlContactShadows::attachLitProgram(unsigned litProgram) {
  count_ = glGetUniformLocation(litProgram, "uContactCount");
  floor_ = glGetUniformLocation(litProgram, "uContactFloor");
  right_ = glGetUniformLocation(litProgram, "uContactRight");
  forward_ = glGetUniformLocation(litProgram, "uContactForward");
  up_ = glGetUniformLocation(litProgram, "uContactUp");
}

void GlContactShadows::bind(const RenderList& list) const {
  if (count_ < 0) return;
  // Capped at the size of the local arrays below; patches past the cap are dropped.
  const int n = std::min(static_cast<int>(list.contacts.size()), kMaxContactShadows);
  // Sent even when zero, so that a count left from an earlier list does not linger in the program.
  glUniform1i(count_, n);
  if (n == 0) return;
  glm::vec4 floor[kMaxContactShadows], right[kMaxContactShadows], forward[kMaxContactShadows];
  glm::vec3 up[kMaxContactShadows];
  for (int i = 0; i < n; ++i) {
    const ContactShadow& c = list.contacts[static_cast<size_t>(i)];
    // The w components carry the scalars: darkness with the floor, half width with right, half
    // length with forward.
    floor[i] = glm::vec4(c.floor, c.darkness);
    right[i] = glm::vec4(c.right, c.halfWidth);
    forward[i] = glm::vec4(c.forward, c.halfLength);
    up[i] = c.up;
  }
  // An array uniform's plain name locates its first element, so each call fills elements 0 to n -
  // 1.
  glUniform4fv(floor_, n, glm::value_ptr(floor[0]));
  glUniform4fv(right_, n, glm::value_ptr(right[0]));
  glUniform4fv(forward_, n, glm::value_ptr(forward[0]));
  glUniform3fv(up_, n, glm::value_ptr(up[0]));
}

}  // namespace platform
