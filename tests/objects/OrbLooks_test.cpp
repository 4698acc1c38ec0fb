// The seven orb looks drawn headless: each orb shows its own colours around
// a bright core, and the player's shield ring shows the mode's tint. Set
// HALCYRA_ORB_SHOT to a .png path to keep the picture for review.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/GameData.h"
#include "app/GameMode.h"
#include "engine/TestFiles.h"
#include "engine/core/Random.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"
#include "objects/Orb.h"
#include "physics/SpriteEX.h"
#include "support/GameFixture.h"

namespace {

constexpr int kWidth = 480, kHeight = 320;
constexpr float kShown = 3.0f;  // the orbs are drawn 3 x their rest size

class OrbLooksTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::Random::shared().seed(3);
  }

  // A body-less orb of `kind` with its lower left corner at (x, y).
  Orb* showOrb(int kind, float x, float y) {
    SpriteEX* carrier = SpriteEX::create("purple_planet.png");
    Orb* orb = Orb::addOrb(carrier, kind);
    scene()->addChild(orb);
    orb->setScale(orb->restScale * kShown);
    orb->setPosition(x, y);
    return orb;
  }

  // The orb's centre in window points.
  static engine::Vec2 centreOf(const Orb* orb) { return orb->convertToWorldSpace(engine::Vec2(15, 15)); }

  engine::Color4B pixel(engine::Renderer& renderer, engine::Vec2 p) {
    return renderer.readPixel(static_cast<int>(p.x), static_cast<int>(kHeight - 1 - p.y));
  }

  // The mean colour of a ring of pixels between two radii around `centre`.
  struct Mean {
    int r, g, b;
  };
  Mean ringMean(engine::Renderer& renderer, engine::Vec2 centre, float inner, float outer) {
    long r = 0, g = 0, b = 0, n = 0;
    for (float radius = inner; radius <= outer; radius += 1.0f) {
      for (int step = 0; step < 72; ++step) {
        const float a = static_cast<float>(step) * 0.0872665f;
        const engine::Color4B c =
            pixel(renderer, centre + engine::Vec2(std::sin(a), std::cos(a)) * radius);
        r += c.r;
        g += c.g;
        b += c.b;
        ++n;
      }
    }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
  }
};

TEST_F(OrbLooksTest, SevenLooksAndThreeShieldTints) {
  Orb* looks[7];
  for (int kind = 0; kind < 7; ++kind) {
    looks[kind] = showOrb(kind, 8.0f + static_cast<float>(kind) * 66.0f, 190.0f);
  }
  Orb* shielded[3];
  const int modes[3] = {kGameModeEasy, kGameModeMedium, kGameModeHard};
  for (int i = 0; i < 3; ++i) {
    GameData.GameMode = modes[i];
    shielded[i] = showOrb(Orb::kLookPlayer, 60.0f + static_cast<float>(i) * 130.0f, 40.0f);
    shielded[i]->shieldRing->setVisible(true);
  }
  stepActions(40);  // the rings are turning

  engine::Renderer renderer(engine::TextureCache::shared().getRenderer(), engine::Size(kWidth, kHeight));
  renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
  scene()->visit(renderer, engine::AffineTransform::identity());
  enginetest::ScratchDirectory scratch;
  const char* keep = std::getenv("HALCYRA_ORB_SHOT");
  const std::string shot = keep ? std::string(keep) : scratch.file("orbs.png");
  EXPECT_TRUE(renderer.saveScreenshot(shot));

  // Every look glows at its heart.
  for (int kind = 0; kind < 7; ++kind) {
    const engine::Color4B c = pixel(renderer, centreOf(looks[kind]));
    EXPECT_GT(c.r + c.g + c.b, 300) << "look " << kind;
  }
  // The shell's rim (radius 27 points here) carries the look's colour:
  // A red, B yellow, C green, D violet, E cyan, F orange.
  const float rim = 15.0f * 0.6f * kShown;
  auto shell = [&](int kind) { return ringMean(renderer, centreOf(looks[kind]), rim - 6.0f, rim - 2.0f); };
  const Mean a = shell(1), b = shell(2), c = shell(3), d = shell(4), e = shell(5), f = shell(6);
  EXPECT_GT(a.r, a.g + 20);
  EXPECT_GT(b.r, b.b + 20);
  EXPECT_GT(b.g, b.b + 20);
  EXPECT_GT(c.g, c.r + 20);
  EXPECT_GT(d.b, d.g + 20);
  EXPECT_GT(e.b, e.r + 20);
  EXPECT_GT(f.r, f.b + 20);

  // The shield ring reaches beyond the shell: red on easy, blue on medium,
  // near white (the picture's own colours) on hard.
  auto shieldRim = [&](int i) {
    return ringMean(renderer, centreOf(shielded[i]), rim * 1.2f - 5.0f, rim * 1.2f);
  };
  const Mean easy = shieldRim(0), medium = shieldRim(1), hard = shieldRim(2);
  EXPECT_GT(easy.r, easy.b + 20);
  EXPECT_GT(medium.b, medium.r + 20);
  EXPECT_GT(hard.g, easy.g);
  EXPECT_GT(hard.r, medium.r);
  renderer.endFrame();
}

}  // namespace
