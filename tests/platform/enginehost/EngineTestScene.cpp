/*
 * Drives the engine through a small scene whose pictures are computed in memory and whose events
 * go to the log. At launch the application gets a scene from the layer and hands it to the
 * director; the layer's init then has already placed everything, using fractions of the window
 * size. EngineTestLayout works in view points, and toEngine flips its centres where the nodes are
 * placed. Afterwards the scene changes through the orb's scheduled spin, touches that add dots and
 * button presses that recolour the patch. If a picture or font is not available, the node that
 * needs it is left out and the rest still runs.
 */
#include "platform/enginehost/EngineTestScene.h"

#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/TextureCache.h"
#include "engine/text/Label.h"

namespace platform {

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;

constexpr float kDotSide = 8;
constexpr size_t kMaxDots = 64;
constexpr float kSpinDegreesPerSecond = 90;

float minSide(Size size) { return std::min(size.width, size.height); }

Color4B opaque(Color3B c) { return {c.r, c.g, c.b, 255}; }

// View points (origin top left) to engine points (origin bottom left).
Vec2 toEngine(Size window, Vec2 view) { return {view.x, window.height - view.y}; }

// A white picture whose alpha comes from `coverage` (0..1) at each pixel centre.
template <typename Coverage>
engine::Texture* makeWhiteTexture(int width, int height, const std::string& key, Coverage coverage) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    engine::log("EngineTestScene: cannot make the picture %s: %s", key.c_str(), SDL_GetError());
    return nullptr;
  }
  for (int y = 0; y < height; ++y) {
    // The pitch counts bytes and may exceed width * 4, so the row is found through a byte pointer
    // before it is treated as 32-bit pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      // The clamp lets a coverage function return values below 0 or above 1, which both callers'
      // formulas rely on or may reach by rounding.
      const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      // Alpha sits in the top byte of ARGB8888 and the colour stays white, so a tint set on the
      // sprite decides what is seen. Coverage 0.5 gives lround(127.5) = 128, hence 0x80FFFFFF.
      row[x] = (static_cast<Uint32>(std::lround(a * 255)) << 24) | 0x00FFFFFFu;
    }
  }
  engine::Texture* texture =
      engine::Texture::createFromSurface(engine::TextureCache::shared().getRenderer(), surface, key);
  SDL_FreeSurface(surface);
  return texture;
}

// A sprite showing `texture`, which the sprite then holds alone.
engine::Sprite* spriteTaking(engine::Texture* texture) {
  if (!texture) return nullptr;
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  // Gives up the creator's reference, and only after the sprite has been made with the texture;
  // released earlier, the texture could be gone before the sprite takes it.
  texture->release();
  return sprite;
}

// Draws at pixel size, points times the content scale and at least 1 by 1, and returns null when
// the texture could not be made.
engine::Sprite* makeRoundedBar(Size points, Color3B color) {
  const float scale = engine::Director::shared().getContentScaleFactor();
  const int w = std::max(1, static_cast<int>(std::lround(points.width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(points.height * scale)));
  const float radius = h * 0.3f;
  engine::Sprite* bar = spriteTaking(makeWhiteTexture(w, h, "engine-test:button", [&](float x, float y) {
    // Distance outside the rectangle shrunk by the radius, against the radius.
    const float dx = std::max({radius - x, x - (w - radius), 0.0f});
    const float dy = std::max({radius - y, y - (h - radius), 0.0f});
    // A pixel centre exactly `radius` away gets 0.5, which smooths the corner over about one
    // pixel. For a 120 by 40 bar the radius is 12: the middle gives 12.5, clamped to 1, while the
    // corner pixel at (0.5, 0.5) is about 16.3 away and gives -3.8, clamped to 0.
    return radius + 0.5f - std::sqrt(dx * dx + dy * dy);
  }));
  if (bar) bar->setColor(color);
  return bar;
}

engine::Sprite* makeOrb(float diameterPoints) {
  const float scale = engine::Director::shared().getContentScaleFactor();
  const int side = std::max(2, static_cast<int>(std::lround(diameterPoints * scale)));
  const float r = side / 2.0f;
  // A white core that fades out into a glow, with one bright spoke so the spin shows.
  return spriteTaking(makeWhiteTexture(side, side, "engine-test:orb", [&](float x, float y) {
    // Distance from the centre as a fraction of the radius: 0 in the middle, 1 on the rim.
    const float d = std::hypot(x - r, y - r) / r;
    if (d > 1) return 0.0f;
    // Full up to 0.35, then falling linearly to 0 at the rim; squaring it on return makes the fade
    // steeper. At d = 0.675 the glow is 0.5 and the alpha 0.25.
    const float glow = d < 0.35f ? 1.0f : 1.0f - (d - 0.35f) / 0.65f;
    // The spoke covers the right half only, since a bar through the whole disc would look the same
    // after half a turn.
    const bool spoke = std::fabs(y - r) < r * 0.06f && x > r;
    return spoke ? 1.0f : glow * glow;
  }));
}

// The first bitmap font in the resources, if any.
std::string findFont() {
  namespace fs = std::filesystem;
  const fs::path fonts = fs::path(engine::FileUtils::shared().resourceRoot()) / "Fonts";
  std::error_code error;
  std::vector<std::string> found;
  // With the error code passed in, a missing Fonts folder yields an empty range instead of an
  // exception, and the result is then an empty string.
  for (const auto& entry : fs::directory_iterator(fonts, error))
    if (entry.path().extension() == ".fnt") found.push_back(entry.path().string());
  // Directory order is unspecified, so sorting makes the choice repeatable.
  std::sort(found.begin(), found.end());
  return found.empty() ? std::string() : found.front();
}

}  // namespace

float EngineTestLayout::patchSide(Size size) { return minSide(size) / 4; }

Vec2 EngineTestLayout::patchCentre(Size size) {
  const float m = minSide(size);
  // A margin of m/16 plus half the patch's side, m/8. With m = 320 the side is 80 and the centre
  // (60, 60), so the top left corner is at (20, 20).
  return {m / 16 + m / 8, m / 16 + m / 8};
}

Vec2 EngineTestLayout::buttonCentre(Size size) { return {size.width * 0.8f, size.height * 0.5f}; }

Size EngineTestLayout::buttonSize(Size size) { return {minSide(size) * 0.375f, minSide(size) / 8}; }

Vec2 EngineTestLayout::orbCentre(Size size) { return {size.width * 0.5f, size.height * 0.5f}; }

engine::Scene* EngineTestLayer::scene() { return engine::sceneWith(create()); }

EngineTestLayer* EngineTestLayer::create() { return engine::createInitialised<EngineTestLayer>(); }

// The second argument of addChild rises from 0 for the background to 6 for the dots, which fixes
// the stacking whatever parts are left out in between.
bool EngineTestLayer::init() {
  const Size window = engine::Director::shared().getWinSize();
  const float m = minSide(window);

  addChild(engine::LayerColor::create(opaque(EngineTestColors::kBackground)), 0);
  addChild(engine::LayerGradient::create(opaque(EngineTestColors::kBandTop), opaque(EngineTestColors::kBackground),
                                         window.width, window.height / 6),
           1);

  const float side = EngineTestLayout::patchSide(window);
  patch_ = engine::LayerColor::create(opaque(EngineTestColors::kPatchIdle), side, side);
  const Vec2 patchCentre = toEngine(window, EngineTestLayout::patchCentre(window));
  // The patch is placed by its bottom left corner, hence the half sides. In a 480 by 320 window
  // the view centre (60, 60) becomes (60, 260) and the position (20, 220).
  patch_->setPosition(patchCentre.x - side / 2, patchCentre.y - side / 2);
  addChild(patch_, 2);

  if (engine::Sprite* orb = makeOrb(m / 5)) {
    orb->setPosition(toEngine(window, EngineTestLayout::orbCentre(window)));
    // The step scales with dt, so the speed does not depend on the frame rate: 1/60 second turns
    // it 1.5 degrees. fmod keeps the angle below 360. The callback captures the very orb it is
    // scheduled on.
    orb->schedule("spin", [orb](float dt) { orb->setRotation(std::fmod(orb->getRotation() + kSpinDegreesPerSecond * dt, 360.0f)); });
    addChild(orb, 3);
  }

  const Size barSize = EngineTestLayout::buttonSize(window);
  engine::Sprite* normal = makeRoundedBar(barSize, EngineTestColors::kButton);
  engine::Sprite* pressed = makeRoundedBar(barSize, EngineTestColors::kButtonPressed);
  // The button needs both pictures; if either is missing there is no menu at all.
  if (normal && pressed) {
    auto* button = engine::MenuItemSprite::create(normal, pressed, [this](engine::MenuItem*) { buttonPressed(); });
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(toEngine(window, EngineTestLayout::buttonCentre(window)));
    addChild(menu, 4);
  }

  const std::string font = findFont();
  if (font.empty()) {
    engine::log("EngineTestScene: no bitmap font under %s/Fonts; the title is left out",
                engine::FileUtils::shared().resourceRoot().c_str());
  } else if (auto* title = engine::LabelBMFont::create("Halcyra\nengine test", font, engine::TextAlignment::Center)) {
    title->setPosition(window.width * 0.5f, window.height * 0.8f);
    addChild(title, 5);
  }

  dots_ = engine::Node::create();
  addChild(dots_, 6);

  // Input is enabled last, because the handlers use patch_ and dots_ without a null check.
  setTouchEnabled(true);
  setKeypadEnabled(true);
  return true;
}

void EngineTestLayer::addTouchDot(Vec2 worldPoint) {
  // Removing the front child before adding keeps the count at 64 or less; the 65th dot pushes out
  // the first. This relies on children staying in the order they were added.
  if (dots_->getChildrenCount() >= kMaxDots) dots_->removeChild(dots_->getChildren().front());
  engine::LayerColor* dot = engine::LayerColor::create(opaque(EngineTestColors::kTouchDot), kDotSide, kDotSide);
  // Centres the dot on the touch: (100, 50) gives the corner (96, 46). The world point is used
  // directly as a position inside dots_, so this layer and dots_ must stay unmoved and unscaled.
  dot->setPosition(worldPoint.x - kDotSide / 2, worldPoint.y - kDotSide / 2);
  dots_->addChild(dot);
}

void EngineTestLayer::touchesBegan(const engine::TouchSet& touches) {
  for (engine::Touch* touch : touches) addTouchDot(touch->getLocation());
}

void EngineTestLayer::touchesMoved(const engine::TouchSet& touches) {
  for (engine::Touch* touch : touches) addTouchDot(touch->getLocation());
}

void EngineTestLayer::keyBackClicked() {
  engine::log("EngineTestScene: back key; leaving");
  engine::Director::shared().end();
}

void EngineTestLayer::buttonPressed() {
  ++presses_;
  // Parity decides the colour, so the count must rise first: press 1 shows the toggled colour,
  // press 2 the idle one.
  patch_->setColor(presses_ % 2 ? EngineTestColors::kPatchToggled : EngineTestColors::kPatchIdle);
  // The clocks as the game reads them, so a test can tell frame clocks from real ones.
  engine::log("EngineTestScene: button pressed (%d) at wall clock %.3f, processor clock %" PRId64 " ms", presses_,
              engine::wallClockSeconds(), engine::processorClockMilliseconds());
}

bool EngineTestApplication::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::shared();
  director.setAnimationInterval(1.0 / 60);
  engine::Scene* scene = EngineTestLayer::scene();
  // Without a scene, launching reports failure before the director is given anything to run.
  if (!scene) return false;
  director.runWithScene(scene);
  engine::log("EngineTestScene: running");
  return true;
}

void EngineTestApplication::applicationDidEnterBackground() {
  engine::log("EngineTestScene: background");
  engine::Director::shared().stopAnimation();
  engine::AudioEngine::shared().pauseBackgroundMusic();
}

void EngineTestApplication::applicationWillEnterForeground() {
  engine::log("EngineTestScene: foreground");
  engine::Director::shared().startAnimation();
  engine::AudioEngine::shared().resumeBackgroundMusic();
}

}  // namespace platform
