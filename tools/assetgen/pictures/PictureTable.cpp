/*
 * Ties each picture file to its design size and to the function that draws it, so the sizes have a
 * single home. The sizes stay in design points here; ScreenClass::pixels() multiplies them by each
 * directory's factor and rounds, with one pixel as the least. A painter receives just a canvas and
 * a PaintContext, neither the file name nor the purpose, which lets several rows share one
 * function: the three wall pictures all use paintWall and differ in width alone. Row order matters
 * too, because the documented size table follows it.
 */
#include "pictures/Painters.h"

namespace assetgen {

// The one size table of the game's pictures. Sizes are design points of the
// 480 x 320 layout; each screen class draws them at its own scale. Where the game
// places children or labels on a picture, the size follows from those numbers
// (noted in the purpose). docs/ASSETS.md is printed from this table
// (`assetgen --size-table`).
const std::vector<PictureEntry>& pictureTable() {
    // Filled once, on the first call, and by position: file, width, height, purpose, painter.
    // Swapping width and height still compiles, so check them by eye. Some sizes are tied to
    // numbers elsewhere and must change with them. The wall widths 128, 64 and 32 are the piece
    // lengths that run() in levelc lays end to end. For atom_center.png, 20 x 0.75 = 15, the
    // middle of a 30-point layer. On forcefield.png, 31 dots 2 points apart span 60 of the 64
    // points. A 40-point button comes out 40, 85 (from 85.33) and 171 (from 170.67) pixels wide.
    static const std::vector<PictureEntry> table = {
        // Orbs, atoms and what characters wear. Tinted by the game: drawn white.
        {"orbA.png", 30, 30, "orb inner glow; atom flash burst (tinted)", paintOrbA},
        {"orbB.png", 30, 30, "orb glass shell; player's shield ring (tinted)", paintOrbB},
        {"orbC.png", 30, 30, "orb outer halo; projectile hit glow (tinted)", paintOrbC},
        {"orbCenter.png", 14, 14, "glowing ball: path end marker, orb satellites (tinted)", paintOrbCenter},
        {"eOrbCenter.png", 16, 16, "ring knob: patrol marker, slider thumb (tinted)", paintEnemyOrbCenter},
        {"orbHighLight.png", 20, 24, "specular streak, anchor (0.5, 0.25) on the orb centre (tinted)", paintOrbHighlight},
        {"orbFrost.png", 64, 64, "ice burst over a frozen atom; anchor (0.265, 0.265) centres it on the atom (tinted)", paintOrbFrost},
        {"orbDot.png", 12, 12, "soft dot: electrons, trails, disc rays, portal ring, field end dots (tinted)", paintOrbDot},
        {"orbAtomRing.png", 30, 10, "electron orbit ellipse, turned 90 degrees in a 30 x 30 ring layer (tinted)", paintAtomRing},
        {"atom_center.png", 20, 20, "atom nucleus; 20 wide so the 30 x 30 layers centre on anchor 0.75 (tinted)", paintAtomCenter},
        {"eye.png", 14, 8, "direction eye, points up at rotation 0 (tinted)", paintEye},
        {"disc.png", 14, 14, "enemy disc, body radius = height x 0.45 (tinted)", paintDisc},
        {"crystalStar.png", 8, 8, "star of the level menu; base of characters, body radius = width x 1.2 (tinted)", paintCrystalStar},
        {"star.png", 12, 12, "sparkle: trail dots and star fields (scale 0.1 to 0.7)", paintStar},
        {"hand.png", 40, 48, "tutorial pointing hand", paintHand},
        // Level objects.
        {"wall.png", 64, 8, "wall; doors are built on it (tinted)", paintWall},
        {"wall_long.png", 128, 8, "long wall (tinted)", paintWall},
        {"wall_half.png", 32, 8, "half wall (tinted)", paintWall},
        {"forcefield.png", 64, 8, "force field bar; 31 dots 2 points apart run along it", paintForceField},
        {"fieldDot.png", 12, 12, "force field dot: white core, magenta glow, dark rim (tinted pale pink)", paintFieldDot},
        {"door_glow.png", 64, 7, "door light; slider glow (x 2.5), track 2.2 x 8 times its size (tinted)", paintDoorGlow},
        {"door_slider.png", 64, 3, "door slider bar; slider rail (x 2.5)", paintDoorSlider},
        {"crystal1.png", 16, 16, "key: cut gem (tinted green)", paintCrystal1},
        {"crystal2.png", 16, 16, "key: hexagonal crystal (tinted orange)", paintCrystal2},
        {"crystal3.png", 16, 16, "switch: rune stone (tinted green / red)", paintCrystal3},
        {"crystal4.png", 16, 16, "key: shard cluster (tinted yellow)", paintCrystal4},
        // Buttons and icons.
        {"backArrow.png", 40, 40, "back button (also 'next' when flipped)", paintBackArrow},
        {"backArrowDisabled.png", 40, 40, "back button, disabled", paintBackArrowDisabled},
        {"nextArrow.png", 40, 40, "next button", paintNextArrow},
        {"nextArrowDisabled.png", 40, 40, "next button, disabled", paintNextArrowDisabled},
        {"menu.png", 40, 40, "menu button (three lines)", paintMenuButton},
        {"reload.png", 40, 40, "replay / reset button", paintReloadButton},
        {"resume.png", 40, 40, "resume button", paintResumeButton},
        {"play.png", 52, 52, "title play button; an orb sits behind it at (26, 26)", paintPlayButton},
        {"pausebutton.png", 24, 24, "HUD pause button", paintPauseButton},
        {"powerupbutton.png", 24, 24, "HUD power-up button", paintPowerUpButton},
        {"info.png", 40, 40, "instructions button", paintInfoButton},
        {"mail.png", 40, 40, "feedback mail button", paintMailButton},
        {"facebook.png", 40, 40, "social page button (generic share glyph)", paintSocialButton},
        {"settings.png", 40, 40, "settings button (gear)", paintSettingsButton},
        {"music_on.png", 40, 40, "music switch, on", paintMusicOn},
        {"music_off.png", 40, 40, "music switch, off", paintMusicOff},
        {"sound_on.png", 40, 40, "sound switch, on", paintSoundOn},
        {"sound_off.png", 40, 40, "sound switch, off", paintSoundOff},
        {"boost.png", 64, 64, "speed boost power-up icon (HUD at 0.25, sign icon at 301, 50)", paintBoost},
        {"freeze.png", 64, 64, "enemy freeze power-up icon", paintFreeze},
        {"slow.png", 64, 64, "slow time power-up icon (HUD at 0.35)", paintSlow},
        {"atom_icon.png", 20, 20, "HUD atom counter icon", paintAtomIcon},
        // Panels and menu parts.
        {"world_bg.png", 250, 150, "zone page; labels at x 125, y 23 / 76 / 128", paintWorldBackground},
        {"mode_bg.png", 140, 30, "difficulty button; label at (70, 15)", paintModeBackground},
        {"level_icon.png", 58, 50, "level button; stars at y 15, number at (29, 35) (tinted)", paintLevelIcon},
        {"small_lock.png", 14, 18, "lock on a locked level", paintSmallLock},
        {"achievementSign.png", 340, 100, "power-up button at scale 0.5; labels at x 26, icon at x 301", paintAchievementSign},
        {"rewardSign.png", 400, 200, "level-completed and settings panel", paintRewardSign},
        {"no_ads_button.png", 88, 40, "reward switch; label at (44, 20) (tinted)", paintNoAdsButton},
        {"selected_page.png", 10, 10, "page dot, current; portal ring marks (tinted)", paintSelectedPage},
        {"unselected_page.png", 10, 10, "page dot, other pages (tinted)", paintUnselectedPage},
        // Space backdrops (drawn at scale 7.5 to 10, so 96 x 64 covers the window).
        {"galaxy2.png", 96, 64, "menu backdrop nebula at scale 7.5, over the star field", paintBackdropNebula},
        {"galaxy21.png", 96, 64, "title: blue spiral galaxy, scale 6 to 10", paintGalaxySpiralBlue},
        {"galaxy22.png", 96, 64, "title: violet spiral galaxy, scale 3 to 10", paintGalaxySpiralViolet},
        {"galaxy23.png", 96, 64, "title: golden elliptical galaxy, scale 2 to 10", paintGalaxyElliptical},
        {"galaxy29.png", 96, 64, "title: blue-violet veil fading in, scale 1 to 6.5", paintGalaxyVeil},
        {"galaxy39.png", 96, 64, "level-completed backdrop at scale 7.5", paintGalaxyCelebration},
        // Planets and nebulae for levels' spaceObject and galaxy elements.
        {"purple_planet.png", 40, 40, "violet planet; carrier of menu orbs", paintPurplePlanet},
        {"planet1.png", 64, 64, "level decoration: blue ocean planet", paintPlanet1},
        {"planet2.png", 64, 64, "level decoration: red desert planet", paintPlanet2},
        {"planet3.png", 96, 64, "level decoration: golden ringed planet", paintPlanet3},
        {"planet4.png", 64, 64, "level decoration: green gas giant", paintPlanet4},
        {"planet5.png", 64, 64, "level decoration: icy moon with craters", paintPlanet5},
        {"planet6.png", 64, 64, "level decoration: molten lava world", paintPlanet6},
        {"nebula1.png", 128, 96, "level decoration: cyan and blue nebula", paintNebula1},
        {"nebula2.png", 128, 96, "level decoration: magenta nebula", paintNebula2},
        {"nebula3.png", 128, 96, "level decoration: amber nebula", paintNebula3},
        {"nebula4.png", 128, 96, "level decoration: green-teal nebula", paintNebula4},
        // The title and the studio.
        {"logo.png", 240, 60, "the title 'Halcyra' (shown at scale 1.3)", paintLogo},
        {"tolbit.png", 100, 36, "the studio's mark 'Tolbit' (loading screen, scale 2)", paintStudioMark},
    };
    // Hands out the one static vector by const reference, so no call copies the rows and callers
    // cannot alter them through it. The vector does not change after it is built, which keeps
    // references to its rows valid until the statics are destroyed at program exit. The file and
    // purpose texts are string literals and need no owner.
    return table;
}

}  // namespace assetgen
