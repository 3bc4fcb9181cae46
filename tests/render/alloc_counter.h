// Counts C++ heap allocations while a scope is active, for the render tests that
// check the per-frame paths allocate nothing. The replaced operator new lives in
// alloc_counter.cpp and serves the whole render test program.
#pragma once

namespace render_test {

class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  long count() const;

 private:
  long start_;
};

}  // namespace render_test
