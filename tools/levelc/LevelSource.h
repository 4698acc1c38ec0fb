#pragma once
// The compact authoring form of the levels: one text file per zone, one line
// per object, with wall runs and the standard frame spelled out by the
// compiler. `levelc` turns it into the level part files the game reads.
//
//   zone 1 "Name"                       the zone (one per file, first)
//   level 3 "what it teaches"           a new level; its parts follow
//   part 2                              a new part of the current level
//   colour #RRGGBB                      the walls' colour
//   frame                               the border, leaving the HUD corners free
//   player X Y
//   wall X Y ANGLE [long|half|short]    one wall piece (short: 64 points)
//   hwall X1 X2 Y   /   vwall X Y1 Y2    a run of pieces covering the span
//   key X Y crystal1|crystal2|crystal4 [ID]
//   switch X Y ID
//   door X Y ANGLE ID
//   portal X Y ID
//   field X Y ANGLE DELAY
//   enemy X Y KIND [Circular|Linear] [X Y]...
//   atom X Y [Circular|Linear] [X Y]...
//   planet X Y SCALE IMAGE              a spaceObject
//   galaxy X Y ANGLE SCALE IMAGE
// "#" starts a comment.
#include <string>
#include <vector>

namespace levels {

struct SourcePart {
  int part = 1;
  std::vector<std::string> elements;  // XML element lines, in order
};

struct SourceLevel {
  int number = 0;
  std::string summary;
  std::vector<SourcePart> parts;
};

struct SourceZone {
  int number = 0;
  std::string name;
  std::vector<SourceLevel> levels;
};

// Parses one zone file; on a bad line, fills `error` ("file:line: ...") and returns false.
bool parseZoneSource(const std::string& path, SourceZone& zone, std::string& error);

// The XML text of one part.
std::string partXml(const SourcePart& part);

// The zone table for the zones given.
std::string zoneTablePlist(const std::vector<SourceZone>& zones);

}  // namespace levels
