#pragma once
// One level part file read into plain values: every element the game acts on,
// in document order, with the attributes of its rule (PartSchema.h) read as
// their type, and the line it stands on. The bytes are screened first
// (LevelFileScreen.h: no DTD or entities, the bounds of LevelLimits.h); a
// refused file yields no elements. A file that is not well-formed is read up
// to its first fatal error, as the game always has, with what stands before
// it kept.
//
// The game builds its level from this and nothing else, and the level tools
// check the same values, so both read a file alike by construction.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "levelformat/LevelFileScreen.h"
#include "levelformat/PartSchema.h"

namespace levelfile {

struct AttributeValue {
  const AttributeRule* rule = nullptr;
  bool present = false;              // a missing attribute reads as empty text
  bool exact = false;                // the text is exactly a value of its type (the checker reports the rest)
  std::string text;                  // as written
  int integer = 0;                   // Int
  float number = 0;                  // Int (as a float) and Real
  bool flag = false;                 // Bool
  std::uint32_t colour = 0xFFFFFFu;  // Colour
};

struct PartElement {
  ElementKind kind = ElementKind::Level;
  int line = 0;
  std::size_t valueCount = 0;
  std::array<AttributeValue, kMostAttributes> values;  // one per attribute of the rule, in its order
  // Attributes the game does not read, as written (name, value).
  std::vector<std::pair<std::string, std::string>> otherAttributes;

  const AttributeValue* begin() const { return values.data(); }
  const AttributeValue* end() const { return values.data() + valueCount; }
  // The value of an attribute of the element's rule. Asking for an attribute
  // the rule does not name, or for an integer of a real, is a programming
  // error and aborts.
  const AttributeValue& value(const char* name) const;
  int integer(const char* name) const;
  float number(const char* name) const;  // an Int or a Real
  bool flag(const char* name) const;
  const std::string& text(const char* name) const;
  std::uint32_t colour(const char* name) const;
};

// An element the game does not act on (a checker names it).
struct OtherElement {
  std::string name;
  int line = 0;
  bool isRoot = false;
  std::size_t before = 0;  // it stands before elements[before] (document order)
};

struct ReadError {
  int line = 0;
  bool isError = false;  // an error or worse, not a warning
  std::string message;   // without its trailing newline
};

struct PartFile {
  Screening screening;   // when refused, nothing below is filled
  bool opened = false;   // the XML reader could start on the bytes
  bool stopped = false;  // the reader ended on an error rather than at the end
  bool sawElement = false;
  std::vector<PartElement> elements;
  std::vector<OtherElement> otherElements;
  std::vector<ReadError> errors;  // everything the reader reported, in order

  bool refused() const { return !screening.accepted; }
  // The first error (not warning), where the reading of the part ends; null when none.
  const ReadError* firstError() const;
};

// `bytes` is the whole file; `name` is the parser's base address only.
PartFile readPartFile(const std::string& bytes, const std::string& name);

}  // namespace levelfile
