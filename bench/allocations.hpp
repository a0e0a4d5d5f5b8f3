// How many times `operator new` has run in this program. Benchmarks report what one round of their work allocates.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t allocations();

}  // namespace bench
