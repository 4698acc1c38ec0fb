/*
 * Declares the painters, free functions that share one signature: each draws its picture into the
 * Canvas it is handed and returns nothing, so it has no way to report a failure to its caller.
 * Coordinates are design points, whatever the pixel size, and each new shape is composited over
 * the ones before it, so the order of calls inside a painter decides what covers what. The level
 * object and panel painters ignore the PaintContext and work from the canvas alone.
 */
#pragma once

#include "pictures/PictureEntry.h"

namespace assetgen {

// Orb, atom and character parts (all drawn white so the game's tints colour them).
void paintOrbA(Canvas&, const PaintContext&);
void paintOrbB(Canvas&, const PaintContext&);
void paintOrbC(Canvas&, const PaintContext&);
void paintOrbCenter(Canvas&, const PaintContext&);
void paintEnemyOrbCenter(Canvas&, const PaintContext&);
void paintOrbHighlight(Canvas&, const PaintContext&);
void paintOrbFrost(Canvas&, const PaintContext&);
void paintOrbDot(Canvas&, const PaintContext&);
void paintAtomRing(Canvas&, const PaintContext&);
void paintAtomCenter(Canvas&, const PaintContext&);
void paintEye(Canvas&, const PaintContext&);
void paintDisc(Canvas&, const PaintContext&);
void paintCrystalStar(Canvas&, const PaintContext&);
void paintStar(Canvas&, const PaintContext&);
void paintHand(Canvas&, const PaintContext&);

// Level objects.
void paintWall(Canvas&, const PaintContext&);
// The bolt zigzags in 16 steps, 1.6 points to either side of the middle; the last step drops the
// offset so that both ends lie on the centre line.
void paintForceField(Canvas&, const PaintContext&);
// Everything is centred on the fixed point (6, 6) and has faded out by radius 6, so the dot is
// centred only in a picture of 12 by 12 points.
void paintFieldDot(Canvas&, const PaintContext&);
void paintDoorGlow(Canvas&, const PaintContext&);
// The notches are counted from the middle of the width, so a bright one falls there: the factor is
// 1 at the centre, 0.75 four points away and 1 again at eight.
void paintDoorSlider(Canvas&, const PaintContext&);
void paintCrystal1(Canvas&, const PaintContext&);
void paintCrystal2(Canvas&, const PaintContext&);
void paintCrystal3(Canvas&, const PaintContext&);
// Facets are painted in list order: the two side shards come first, the middle shard covers their
// inner edges, and its darker half goes on last.
void paintCrystal4(Canvas&, const PaintContext&);

// Round buttons and icons.
void paintBackArrow(Canvas&, const PaintContext&);
void paintBackArrowDisabled(Canvas&, const PaintContext&);
void paintNextArrow(Canvas&, const PaintContext&);
void paintNextArrowDisabled(Canvas&, const PaintContext&);
void paintMenuButton(Canvas&, const PaintContext&);
void paintReloadButton(Canvas&, const PaintContext&);
void paintResumeButton(Canvas&, const PaintContext&);
void paintPlayButton(Canvas&, const PaintContext&);
void paintPauseButton(Canvas&, const PaintContext&);
void paintPowerUpButton(Canvas&, const PaintContext&);
void paintInfoButton(Canvas&, const PaintContext&);
void paintMailButton(Canvas&, const PaintContext&);
void paintSocialButton(Canvas&, const PaintContext&);
void paintSettingsButton(Canvas&, const PaintContext&);
void paintMusicOn(Canvas&, const PaintContext&);
void paintMusicOff(Canvas&, const PaintContext&);
void paintSoundOn(Canvas&, const PaintContext&);
void paintSoundOff(Canvas&, const PaintContext&);
void paintBoost(Canvas&, const PaintContext&);
void paintFreeze(Canvas&, const PaintContext&);
void paintSlow(Canvas&, const PaintContext&);
void paintAtomIcon(Canvas&, const PaintContext&);

// Panels and menu parts.
void paintWorldBackground(Canvas&, const PaintContext&);
void paintModeBackground(Canvas&, const PaintContext&);
void paintLevelIcon(Canvas&, const PaintContext&);
void paintSmallLock(Canvas&, const PaintContext&);
void paintAchievementSign(Canvas&, const PaintContext&);
void paintRewardSign(Canvas&, const PaintContext&);
void paintNoAdsButton(Canvas&, const PaintContext&);
void paintSelectedPage(Canvas&, const PaintContext&);
void paintUnselectedPage(Canvas&, const PaintContext&);

// Space: backdrops, galaxies, planets and nebulae.
void paintBackdropNebula(Canvas&, const PaintContext&);
void paintGalaxySpiralBlue(Canvas&, const PaintContext&);
void paintGalaxySpiralViolet(Canvas&, const PaintContext&);
void paintGalaxyElliptical(Canvas&, const PaintContext&);
void paintGalaxyVeil(Canvas&, const PaintContext&);
void paintGalaxyCelebration(Canvas&, const PaintContext&);
void paintPurplePlanet(Canvas&, const PaintContext&);
void paintPlanet1(Canvas&, const PaintContext&);
void paintPlanet2(Canvas&, const PaintContext&);
void paintPlanet3(Canvas&, const PaintContext&);
void paintPlanet4(Canvas&, const PaintContext&);
void paintPlanet5(Canvas&, const PaintContext&);
void paintPlanet6(Canvas&, const PaintContext&);
void paintNebula1(Canvas&, const PaintContext&);
void paintNebula2(Canvas&, const PaintContext&);
void paintNebula3(Canvas&, const PaintContext&);
void paintNebula4(Canvas&, const PaintContext&);

// The title and the studio's mark.
void paintLogo(Canvas&, const PaintContext&);
void paintStudioMark(Canvas&, const PaintContext&);

}  // namespace assetgen
