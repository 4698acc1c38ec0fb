// The game's own executable, headless, on a fresh data directory: it creates
// the store there and shows the loading screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/StoreTestSupport.h"
#include "engine/TestFiles.h"
#include "platform/HostProcess.h"

namespace {

struct Pixel {
  int r, g, b;
};

Pixel pixelAt(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  const Uint32 value = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                                                        x * s->format->BytesPerPixel);
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

// The studio's mark is golden; nothing else on the screen (stars, violet nebula) is.
bool golden(Pixel p) { return p.r > 190 && p.g > 110 && p.b < 120; }

int goldenPixelsIn(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += golden(pixelAt(s, x, y));
  return n;
}

TEST(Startup, HeadlessRunCreatesTheStoreAndShowsTheLoadingScreen) {
  enginetest::ScratchDirectory scratch;
  const std::string dataDir = scratch.file("fresh/data");
  const std::string shot = scratch.file("loading.png");
  const hosttest::HostExit run = hosttest::runHostBinary(
      {"--headless", "--device", "phone", "--data-dir", dataDir, "--frames", "30", "--screenshot",
       "20:" + shot},
      scratch.path(), HALCYRA_GAME_BINARY);
  ASSERT_EQ(run.status, 0) << run.err;

  DatabaseReader db(dataDir + "/game.db");
  ASSERT_TRUE(db.ok());
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (Rows{{"level"}, {"var"}}));
  EXPECT_EQ(db.rows("SELECT name, value FROM var ORDER BY name"),
            (Rows{{"atoms", "300"}, {"database_version", "1.0.0.1"}}));
  EXPECT_NE(run.err.find("Screen size is 480.000000 X 320.000000"), std::string::npos) << run.err;

  SDL_Surface* picture = IMG_Load(shot.c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  ASSERT_EQ(picture->w, 480);
  ASSERT_EQ(picture->h, 320);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(picture);
  ASSERT_NE(rgb, nullptr);
  // The mark sits 100 points below the centre: y 260 from the top of a 320-point window.
  EXPECT_GT(goldenPixelsIn(rgb, 120, 235, 360, 285), 80) << "the studio's mark is missing";
  EXPECT_EQ(goldenPixelsIn(rgb, 0, 0, 480, 150), 0) << "gold where only the galaxy should be";
  // The galaxy behind it fills the window with violet light, not black.
  long blueSum = 0, greenSum = 0;
  for (int y = 0; y < 320; y += 4)
    for (int x = 0; x < 480; x += 4) {
      const Pixel p = pixelAt(rgb, x, y);
      blueSum += p.b;
      greenSum += p.g;
    }
  EXPECT_GT(blueSum, greenSum);
  EXPECT_GT(blueSum / (120 * 80), 20);
  SDL_FreeSurface(rgb);
}

}  // namespace
