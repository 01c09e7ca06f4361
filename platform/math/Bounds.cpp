/*
 * Prints a box by its centre and extents, so the second vector is half the full size.
 */
#include "platform/math/Bounds.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const Bounds& bounds) {
  return out << "Bounds(center " << bounds.center << ", extents " << bounds.extents << ")";
}

}  // namespace engine
