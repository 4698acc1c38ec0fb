/*
 * Holds the project's float writer and reader to the answers of std::to_chars and std::from_chars.
 * One test compares written text on fixed and random values, one sends random bit patterns through
 * the writer and then the reader, and one compares verdict and value on a list of hand-picked
 * texts. Numbers read back are compared by their bits, so a lost minus sign on zero is a failure.
 * The random engines have fixed seeds, so a failing bit pattern comes up again on the next run.
 */
#include "platform/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

using platform::formatFloatText;
using platform::parseFloatText;

// The standard library's own answer, where it has one: the scripts written
// before must read and write the same.
std::string standardText(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buffer, end);
}

// A text counts as read when it is used up to its last character. On "1e5.5" from_chars stops
// after "1e5" without an error, and the end check turns that into a refusal.
bool standardParse(const std::string& text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// With == the two zeros would pass as equal; the bytes tell 0.0f from -0.0f.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(FloatText, WritesWhatToCharsWritesForEveryKindOfFloat) {
  for (float value : {0.0f, -0.0f, 1.0f, 480.0f, 0.5f, 123.25f, 1e10f, 1e-4f, 100000.0f, 123456789.0f,
                      16777216.0f, 0.001f, 1e-5f, 1.17549435e-38f, 1e-45f, 3.4028235e38f, -240823472.0f})
    EXPECT_EQ(formatFloatText(value), standardText(value)) << value;

  // Every bit pattern class: random words, touch-like coordinates and
  // quarter points.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> points(0.0f, 2048.0f);
  int mismatches = 0;
  for (int i = 0; i < 60000; ++i) {
    // Taking the 32 random bits as a float spreads the values over all exponents, denormals
    // included, which a uniform range would hardly touch.
    uint32_t bits = static_cast<uint32_t>(random());
    float word;
    std::memcpy(&word, &bits, sizeof word);
    const float coordinate = points(random);
    // The third value snaps the coordinate to a quarter: 10.3 times 4 is 41.2, rounds to 41 and
    // gives 10.25.
    for (float value : {word, coordinate, std::round(coordinate * 4.0f) / 4.0f}) {
      if (!std::isfinite(value)) continue;
      // The && counts real differences alone, and the first nine are printed; the total is checked
      // after the loop.
      if (formatFloatText(value) != standardText(value) && ++mismatches < 10)
        ADD_FAILURE() << standardText(value) << " written as " << formatFloatText(value);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FloatText, ReadsBackEveryFloatItWrites) {
  std::mt19937 random(11);
  for (int i = 0; i < 60000; ++i) {
    uint32_t bits = static_cast<uint32_t>(random());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    float back = 0.0f;
    ASSERT_TRUE(parseFloatText(formatFloatText(value), back)) << formatFloatText(value);
    ASSERT_TRUE(sameBits(back, value)) << formatFloatText(value);
  }
}

TEST(FloatText, AcceptsAndRefusesWhatFromCharsDoes) {
  // Infinity and NaN are left out on purpose: no script may hold them.
  for (const char* text : {"1",
                           "1.",
                           ".5",
                           "-.5",
                           "-0",
                           "00012",
                           "1e5",
                           "1E5",
                           "1.5e+3",
                           "2.5e-3",
                           "1e-40",
                           "1e-45",
                           "1.17549435e-38",
                           "3e38",
                           "123.456",
                           "",
                           "-",
                           ".",
                           "+1",
                           " 1",
                           "1 ",
                           "0x10",
                           "1e",
                           "1e+",
                           "e5",
                           "1..2",
                           "1e5.5",
                           "4e38",
                           "1e39",
                           "1e-50",
                           "7e-46",
                           "1,5",
                           "--1"}) {
    // Both start at -7, a number that no text in the list spells, so a value written during a
    // refusal shows up below.
    float expected = -7.0f, got = -7.0f;
    const bool standard = standardParse(text, expected);
    EXPECT_EQ(parseFloatText(text, got), standard) << '"' << text << '"';
    if (standard) {
      EXPECT_TRUE(sameBits(got, expected)) << text;
    } else {
      EXPECT_TRUE(sameBits(got, -7.0f)) << "a refused text left a value: " << text;
    }
  }
  // from_chars accepts these two words, so they cannot go through the comparison above.
  float out = 0.0f;
  EXPECT_FALSE(parseFloatText("inf", out));
  EXPECT_FALSE(parseFloatText("nan", out));
}

}  // namespace
