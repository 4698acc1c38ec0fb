#pragma once
// π and the degree/radian factors. Node rotations are in degrees, clockwise;
// Box2D bodies and the trigonometric functions work in radians.
namespace engine {

constexpr double kPi = 3.14159265358979323846;
// π/180 and 180/π rounded once to float (0x3c8efa35, 0x42652ee1).
constexpr float kRadiansPerDegree = static_cast<float>(kPi / 180.0);
constexpr float kDegreesPerRadian = static_cast<float>(180.0 / kPi);
// The floats the game's angles were written with before they were named here.
static_assert(kRadiansPerDegree == 0.017453292f && kDegreesPerRadian == 57.29578f, "an angle factor moved");
// π/180 in double, for the level tools' geometry.
constexpr double kRadiansPerDegreeDouble = kPi / 180.0;
// π/180 written to six figures, four float steps above kRadiansPerDegree.
// Keys' and force fields' bodies, the player's sparks, an enemy's shock-wave
// and frost particles and the orbs' direction eyes turn by this one; the
// replays and the tests that compare runs exactly were recorded with it, so
// it keeps its value beside the exact one.
constexpr float kRadiansPerDegreeSixFigures = 0.0174533f;

}  // namespace engine
