// The pictures of the three resource directories: the same set in each, sizes
// in the screen classes' ratio, nothing blank, and white where the game tints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "resources/ResourceFiles.h"

namespace resources {
namespace {

// The phone directory serves as the reference list. The later tests look up its names in the other
// directories, so a picture found only elsewhere is noticed by the directory comparison alone.
std::vector<std::string> phonePictures() { return filesWithExtension(resourcesDir() / "IPhone", ".png"); }

TEST(Pictures, EveryDirectoryHoldsTheSamePictures) {
  const auto phone = phonePictures();
  // A missing directory lists as empty, and empty lists would compare equal, so a minimum count is
  // required first.
  ASSERT_GE(phone.size(), 60u) << "too few pictures in " << resourcesDir() / "IPhone";
  for (const PictureDirectory& dir : pictureDirectories())
    EXPECT_EQ(filesWithExtension(resourcesDir() / dir.name, ".png"), phone) << dir.name;
}

TEST(Pictures, SizesKeepTheScreenClassRatioWithinAPixel) {
  for (const std::string& name : phonePictures()) {
    // All sizes of one picture are loaded before any is compared, because each is measured against
    // the phone's.
    std::map<std::string, Image> images;
    for (const PictureDirectory& dir : pictureDirectories()) {
      images[dir.name] = loadPng(resourcesDir() / dir.name / name);
      ASSERT_TRUE(images[dir.name].ok) << images[dir.name].error;
    }
    const Image& base = images["IPhone"];
    for (const PictureDirectory& dir : pictureDirectories()) {
      const Image& img = images[dir.name];
      // Whole pixels cannot hit the factor exactly. A phone width of 50 gives 50 * 2.1333333 =
      // 106.67 on IPad, so 106 and 107 pass while 105 and 108 fail.
      EXPECT_LE(std::fabs(img.width - base.width * dir.factor), 1.0)
          << name << " in " << dir.name << " is " << img.width << " wide, phone " << base.width;
      EXPECT_LE(std::fabs(img.height - base.height * dir.factor), 1.0)
          << name << " in " << dir.name << " is " << img.height << " high, phone " << base.height;
    }
  }
}

TEST(Pictures, NoPictureIsBlank) {
  for (const PictureDirectory& dir : pictureDirectories())
    for (const std::string& name : phonePictures()) {
      Image img = loadPng(resourcesDir() / dir.name / name);
      ASSERT_TRUE(img.ok) << img.error;
      // One pixel of at least half opacity is enough: an alpha byte of 128 gives 0.502 and passes,
      // 127 gives 0.498 and does not.
      double strongest = 0;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) strongest = std::max(strongest, img.at(x, y).a);
      EXPECT_GE(strongest, 0.5) << dir.name << "/" << name << " shows nothing";
    }
}

// A live force field is a line of its dots two points apart and must be the
// easiest thing in a level to see: across its middle a field dot has a bright
// core at least a quarter of its width (the soft orb dot's is a point) and a
// strong glow over at least two thirds of it, in every picture size.
TEST(Pictures, FieldDotsAreBoldEnoughToReadAsABarrier) {
  for (const PictureDirectory& dir : pictureDirectories()) {
    SCOPED_TRACE(dir.name);
    Image img = loadPng(resourcesDir() / dir.name / "fieldDot.png");
    ASSERT_TRUE(img.ok) << img.error;
    int core = 0, glow = 0;
    const int y = img.height / 2;
    for (int x = 0; x < img.width; ++x) {
      const Colour c = img.at(x, y);
      if (c.a >= 0.85 && std::min({c.r, c.g, c.b}) >= 0.8) ++core;
      if (c.a >= 0.3) ++glow;
    }
    EXPECT_GE(core * 4, img.width) << "core " << core << " of " << img.width;
    EXPECT_GE(glow * 3, img.width * 2) << "glow " << glow << " of " << img.width;
  }
}

// The chosen difficulty's button is drawn 1.125 times larger with its centre
// 70 points (half the picture's width) from the screen's right edge: nothing
// visible of the picture, its glow included, may reach past that edge.
TEST(Pictures, TheEnlargedModeButtonKeepsItsGlowOnScreen) {
  for (const PictureDirectory& dir : pictureDirectories()) {
    SCOPED_TRACE(dir.name);
    Image img = loadPng(resourcesDir() / dir.name / "mode_bg.png");
    ASSERT_TRUE(img.ok) << img.error;
    const double centre = img.width / 2.0;
    double reach = 0;  // from the centre, in pixels of the picture
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.at(x, y).a >= 0.04) reach = std::max(reach, std::fabs(x + 0.5 - centre));
    EXPECT_LE(reach * 1.125, centre) << "reaches " << reach << " of " << centre;
  }
}

// Pictures whose colour the game sets by tinting: they must be white or light
// grey for the tints to give their colours.
TEST(Pictures, TintedPicturesAreWhiteOrLightGrey) {
  const char* tinted[] = {"orbA.png",        "orbB.png",          "orbC.png",        "orbCenter.png",
                          "eOrbCenter.png",  "orbHighLight.png",  "orbFrost.png",    "orbDot.png",
                          "orbAtomRing.png", "atom_center.png",   "eye.png",         "disc.png",
                          "crystalStar.png", "wall.png",          "wall_long.png",   "wall_half.png",
                          "door_glow.png",   "door_slider.png",   "crystal1.png",    "crystal2.png",
                          "crystal3.png",    "crystal4.png",      "level_icon.png",  "no_ads_button.png",
                          "selected_page.png", "unselected_page.png"};
  for (const PictureDirectory& dir : pictureDirectories())
    for (const char* name : tinted) {
      Image img = loadPng(resourcesDir() / dir.name / name);
      ASSERT_TRUE(img.ok) << img.error;
      // Sums weighted by alpha, so solid pixels count for more than soft edges.
      double weight = 0, lightness = 0, colourful = 0;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          Colour c = img.at(x, y);
          // Faint pixels have unreliable colour, since dividing 8-bit premultiplied values by a
          // small alpha magnifies rounding. At an alpha byte of 10 one step in a channel is
          // already 0.1, more than the 0.08 allowed below; at 64 it is about 0.016.
          if (c.a < 0.25) continue;
          double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
          weight += c.a;
          lightness += c.a * hi;
          // Lightness uses the strongest channel, so pure red would count as fully light. The
          // spread between channels is what tells it from white or grey.
          if (hi - lo > 0.08) colourful += c.a;
        }
      // Guards the divisions below: a picture with no pixel above the alpha limit would give 0 /
      // 0.
      ASSERT_GT(weight, 0) << dir.name << "/" << name;
      EXPECT_GE(lightness / weight, 0.6) << dir.name << "/" << name << " is too dark to take a tint";
      // Allows a small share of coloured pixels: of 1000 opaque ones, 20 may differ from grey.
      EXPECT_LE(colourful / weight, 0.02) << dir.name << "/" << name << " has colour of its own";
    }
}

}  // namespace
}  // namespace resources
