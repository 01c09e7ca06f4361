#pragma once
// Plain heap objects shaped like a component with one updating field. Made in their own
// file so that the benchmarks calling Update cannot see the class and must dispatch
// through the virtual table, as the engine does.

#include <memory>

namespace bench {

class BareBase {
 public:
  virtual ~BareBase() = default;
  virtual void Update();
};

std::unique_ptr<BareBase> MakeBareTicker();

}  // namespace bench
