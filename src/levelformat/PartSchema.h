#pragma once
// What a level part file holds: the elements the game acts on and, for each,
// the attributes it reads and the kind of value each one is. This table is
// the only place that says whether an attribute is a whole number or a real;
// the game's loader and the level tools both read through it.
#include <cstddef>

namespace levelfile {

enum class ElementKind {
  Level,
  Walls,
  Player,
  Key,
  Atom,
  Portal,
  SpaceObject,
  Galaxy,
  Wall,
  Door,
  ForceField,
  Enemy,
  Point
};

enum class ValueType {
  Int,     // leading digits, clamped to int (see LevelAttributeValues.h)
  Real,    // a float; what is no finite float reads as 0
  Bool,    // exactly "true"
  Text,    // as written
  Colour,  // "#RRGGBB"
};

struct AttributeRule {
  const char* name;
  ValueType type;
};

constexpr std::size_t kMostAttributes = 7;

struct ElementRule {
  const char* name;
  ElementKind kind;
  std::size_t attributeCount;
  AttributeRule attributes[kMostAttributes];  // in the order the loader has always read them
};

// The rule of an element named `name` (the whole name: "a:wall" is no wall);
// null for an element the game does not act on.
const ElementRule* elementRule(const char* name);
const ElementRule& elementRule(ElementKind kind);
const char* elementName(ElementKind kind);

}  // namespace levelfile
