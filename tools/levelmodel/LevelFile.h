#pragma once
// One level part file as the game reads it: every element the loader acts on,
// in document order, with its attributes read by the game's own reader
// (levelformat/PartFile.h) and the line it stands on. Reading collects
// problems instead of stopping, so a checker can report them all.
#include <map>
#include <string>
#include <vector>

#include "levelformat/PartSchema.h"

namespace levels {

struct Diagnostic {
  std::string file;
  int line = 0;         // 0 when the problem belongs to the file as a whole
  std::string element;  // empty when the problem belongs to the file as a whole
  std::string message;
};

// The elements and the schema are the game's own (levelformat/PartSchema.h).
using ElementKind = levelfile::ElementKind;
using levelfile::elementName;

struct Vec {
  double x = 0, y = 0;
};

struct Element {
  ElementKind kind = ElementKind::Level;
  int line = 0;
  std::map<std::string, std::string> attributes;  // as written
  // Parsed values (what the loader would read; 0 / empty when missing).
  double x = 0, y = 0, angle = 0, scale = 0, speed = 0;
  double delay = 0;  // a force field's start delay (its `id`)
  int id = 0, width = 0, height = 0;
  bool flipX = false;
  std::string image, patrol, color;
  std::vector<Vec> points;  // patrol points of an atom or enemy, in order
};

struct LevelFile {
  std::string path;
  // From a file named "L.P.xml" inside a folder named after its zone; 0 when the name does not say.
  int zone = 0, level = 0, part = 0;
  bool parsed = false;            // the XML could be read
  std::vector<Element> elements;  // in document order; points sit inside their owner
  std::vector<Diagnostic> problems;

  std::vector<const Element*> all(ElementKind kind) const;
  const Element* first(ElementKind kind) const;
};

// Reads and checks the syntax level of one file: known elements and
// attributes, missing attributes, numbers, booleans and colours that parse.
LevelFile readLevelFile(const std::string& path);

// The part file a door of id `part` leads to, next to `file` ("L.part.xml").
std::string partFilePath(const LevelFile& file, int part);

}  // namespace levels
