/*
 * Pins the generator to a known PCG32 sequence and checks that reseeding restarts it, for the
 * shared instance as for a separate one.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomTest, MatchesThePcg32ReferenceSequence) {
  // pcg32-demo's first round: pcg32_srandom_r(&rng, 42u, 54u).
  engine::Random random(42u, 54u);
  for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
    EXPECT_EQ(random.next(), expected);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  engine::Random& shared = engine::Random::shared();
  auto draw = [&](uint32_t seed) {
    shared.seed(seed);
    std::vector<uint32_t> values;
    for (int i = 0; i < 64; ++i) values.push_back(shared.next());
    return values;
  };
  const auto first = draw(7);
  EXPECT_EQ(draw(7), first);
  EXPECT_NE(draw(8), first);
  EXPECT_EQ(engine::Random(7).next(), first[0]);
  // Other code in this process draws from the shared generator too, so its default seed is put
  // back.
  shared.seed(engine::Random::kDefaultSeed);
}

}  // namespace
