#pragma once
// Every heap allocation of the process goes through a counting global operator new,
// so a benchmark can report how many a steady frame makes.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
