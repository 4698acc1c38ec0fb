/*
 * Keeps one constant table of elements with their typed attributes and looks up a rule by tag name
 * or by kind. The name lookup scans the rows, while the kind lookup indexes them directly, which
 * works only as long as the rows stand in the order of the enum. Both give out static data that
 * callers may hold on to and never free.
 */
#include "levelformat/PartSchema.h"

#include <cstring>

namespace levelfile {
namespace {

using K = ElementKind;
using T = ValueType;

// Indexed by ElementKind.
constexpr ElementRule kRules[] = {
    {"level", K::Level, 2, {{"width", T::Int}, {"height", T::Int}}},
    {"walls", K::Walls, 1, {{"color", T::Colour}}},
    {"player", K::Player, 2, {{"x", T::Real}, {"y", T::Real}}},
    {"key", K::Key, 5, {{"x", T::Int}, {"y", T::Int}, {"image", T::Text}, {"id", T::Int}, {"angle", T::Int}}},
    {"atom", K::Atom, 3, {{"x", T::Int}, {"y", T::Int}, {"patrol", T::Text}}},
    {"portal", K::Portal, 4, {{"x", T::Int}, {"y", T::Int}, {"image", T::Text}, {"id", T::Int}}},
    {"spaceObject",
     K::SpaceObject,
     4,
     {{"x", T::Int}, {"y", T::Int}, {"scale", T::Real}, {"image", T::Text}}},
    {"galaxy",
     K::Galaxy,
     5,
     {{"x", T::Int}, {"y", T::Int}, {"angle", T::Real}, {"scale", T::Real}, {"image", T::Text}}},
    {"wall",
     K::Wall,
     5,
     {{"x", T::Real}, {"y", T::Real}, {"angle", T::Int}, {"flipX", T::Bool}, {"image", T::Text}}},
    {"door", K::Door, 4, {{"x", T::Real}, {"y", T::Real}, {"angle", T::Real}, {"id", T::Int}}},
    // A force field's id is its start delay.
    {"forcefield",
     K::ForceField,
     5,
     {{"x", T::Int}, {"y", T::Int}, {"angle", T::Int}, {"id", T::Real}, {"image", T::Text}}},
    {"enemy",
     K::Enemy,
     7,
     {{"x", T::Int},
      {"y", T::Int},
      {"id", T::Int},
      {"speed", T::Real},
      {"image", T::Text},
      {"flipX", T::Bool},
      {"patrol", T::Text}}},
    {"point", K::Point, 2, {{"x", T::Int}, {"y", T::Int}}},
};

// Swapping two rows stops the build, since a row's kind then differs from its index. Only existing
// rows are compared, so a kind added at the end of the enum needs its row in the same change.
constexpr bool rulesFollowTheKinds() {
  for (std::size_t i = 0; i < sizeof kRules / sizeof kRules[0]; ++i)
    if (static_cast<std::size_t>(kRules[i].kind) != i) return false;
  return true;
}
static_assert(rulesFollowTheKinds(), "kRules is indexed by ElementKind");

}  // namespace

// The match is exact and minds case, so "Wall" finds nothing. The name must not be null.
const ElementRule* elementRule(const char* name) {
  for (const ElementRule& rule : kRules)
    if (std::strcmp(name, rule.name) == 0) return &rule;
  return nullptr;
}

// There is no range check: the kind must be one of the enumerators.
const ElementRule& elementRule(ElementKind kind) { return kRules[static_cast<std::size_t>(kind)]; }

const char* elementName(ElementKind kind) { return elementRule(kind).name; }

}  // namespace levelfile
