#pragma once
// The game's 32-bit random source: PCG32 (O'Neill's permuted congruential
// generator, XSH RR output). The same seed gives the same sequence on every
// machine, which keeps headless runs and screenshots reproducible. It starts
// from kDefaultSeed until the host seeds it. Engine thread only.
#include <cstdint>

namespace engine {

class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 1;
  // Which of PCG's independent sequences; any value will do.
  static constexpr uint64_t kDefaultStream = 0x48616c63ULL;

  static Random& shared();

  Random() { seed(kDefaultSeed); }
  explicit Random(uint32_t seedValue, uint64_t stream = kDefaultStream) { seed(seedValue, stream); }

  void seed(uint32_t seedValue, uint64_t stream = kDefaultStream);
  uint32_t next();

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 1;
};

}  // namespace engine
