/*
 * Scatters twinkling star sprites over a screen and places a large galaxy picture behind a menu.
 * Both functions take the window size from the Director, hand their finished sprites to the
 * caller's node and keep no state of their own. A star's place, size, brightness and pace are all
 * drawn from the shared random generator while it is being built.
 */
#include "screens/StarField.h"

#include <cstdint>

#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"

namespace {
// Every use of r draws a fresh number, as the layout of the field was designed.
uint32_t r() { return engine::Random::shared().next(); }
}  // namespace

void addStars(engine::Node* screen, int z) {
  if (!screen) return;
  const engine::Size win = engine::Director::shared().getWinSize();
  const float s = GameData.Scale;
  const int width = static_cast<int>(win.width);
  const int height = static_cast<int>(win.height);
  if (width <= 0 || height <= 0) return;

  // One star for every 960 × Scale square points: a 480 × 320 window at Scale 1 gives 153600 / 32
  // / 30 = 160 stars.
  const int count = static_cast<int>((win.width * win.height / 32) / (30 * s));
  const std::string picture = GameData.getResourcePath("star.png");
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(r() % static_cast<uint32_t>(width) + 10);
    const float y = static_cast<float>(static_cast<int>(10 * s + static_cast<float>(r() % static_cast<uint32_t>(height))));
    const float size = static_cast<float>(r() % 7 + 1);

    engine::Sprite* star = engine::Sprite::create(picture);
    if (!star) return;  // the picture is missing; the log already says so
    star->setPosition(x, y);
    star->setScale(size * 0.1f);

    // k runs from 0.4 to 1.1, so dim lies in 60..165 and bright in 90..247, and both fit a
    // uint8_t.
    const float k = static_cast<float>((r() & 7) + 4) * 0.1f;
    const auto dim = static_cast<uint8_t>(150 * k);
    const auto bright = static_cast<uint8_t>(225 * k);
    star->setOpacity(dim);

    const float d = static_cast<float>(r() % 10 + 2);
    // d is 2 to 11, so a fade takes 0.3 to 1.65 seconds. The star already stands at dim, so the
    // first fade of the first round changes nothing; in later rounds it brings the star down from
    // bright.
    star->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::FadeTo::create(d * 0.15f, dim),
        engine::DelayTime::create(d * 0.2f),
        engine::FadeTo::create(d * 0.15f, bright),
    })));
    screen->addChild(star, z);
  }
}

void addGalaxyBackdrop(engine::Node* screen) {
  engine::Sprite* galaxy = engine::Sprite::create(GameData.getResourcePath("galaxy2.png"));
  if (!galaxy) return;
  const engine::Size win = engine::Director::shared().getWinSize();
  galaxy->setScale(7.5f);
  galaxy->setPosition(win.width / 2, win.height / 2);
  screen->addChild(galaxy, 0);
}
