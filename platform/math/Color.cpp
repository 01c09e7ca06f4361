/*
 * Writes a colour as text, its channels formatted by the stream's current settings.
 */
#include "platform/math/Color.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, Color c) {
  return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
