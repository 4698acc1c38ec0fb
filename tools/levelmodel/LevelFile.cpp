/*
 * Turns one part file on disk into a LevelFile: the numbers in its path, its elements with parsed
 * values, and a list of problems. readLevelFile first puts the file through checks that each end
 * the reading with a single problem, then walks the elements in document order and keeps going
 * past whatever it finds wrong. Unknown elements arrive in a separate list and are merged back by
 * position, so problems come out in reading order. The lookups all and first then work on the
 * finished element list.
 */
#include "LevelFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "levelformat/LevelAttributeValues.h"
#include "levelformat/LevelLimits.h"
#include "levelformat/PartFile.h"

namespace levels {

namespace {

// Whether text names a zone folder: a sign and digits.
bool isWholeNumber(const std::string& s, int& out) {
  bool exact = false;
  out = levelfile::parseInt(s, exact);
  return exact;
}

// Fills all three numbers or none. "3/12.2.xml" gives zone 3, level 12, part 2; if the folder is
// not a whole number the function returns before level and part are set, even when the file name
// matches.
void fileNameParts(LevelFile& file) {
  namespace fs = std::filesystem;
  static const std::regex name(R"(([0-9]+)\.([0-9]+)\.xml)");
  const fs::path p(file.path);
  std::smatch m;
  const std::string base = p.filename().string();
  if (!std::regex_match(base, m, name)) return;
  const std::string zoneText = p.parent_path().filename().string();
  int zone = 0;
  if (!isWholeNumber(zoneText, zone)) return;
  file.zone = zone;
  file.level = std::atoi(m[1].str().c_str());
  file.part = std::atoi(m[2].str().c_str());
}

}  // namespace

// The pointers lead into elements, so they hold as long as this LevelFile lives and its vector is
// not changed.
std::vector<const Element*> LevelFile::all(ElementKind kind) const {
  std::vector<const Element*> found;
  for (const Element& e : elements)
    if (e.kind == kind) found.push_back(&e);
  return found;
}

// Gives nullptr when the file has no element of that kind, so callers must test the result.
const Element* LevelFile::first(ElementKind kind) const {
  for (const Element& e : elements)
    if (e.kind == kind) return &e;
  return nullptr;
}

std::string partFilePath(const LevelFile& file, int part) {
  namespace fs = std::filesystem;
  const fs::path p(file.path);
  // Level 0 means the path gave no numbers. The name is then cut twice: "12.2.xml" becomes "12.2"
  // and then "12".
  std::string level = file.level > 0 ? std::to_string(file.level) : p.stem().stem().string();
  return (p.parent_path() / (level + "." + std::to_string(part) + ".xml")).string();
}

// Every early return below leaves parsed false with one problem recorded. Once parsed is true,
// problems add up and the elements read so far are kept.
LevelFile readLevelFile(const std::string& path) {
  LevelFile file;
  file.path = path;
  fileNameParts(file);
  auto problem = [&file](int line, const std::string& element, const std::string& message) {
    file.problems.push_back({file.path, line, element, message});
  };

  // The bytes, judged as the game judges them before it builds anything.
  std::error_code error;
  // The overload with an error code reports failure as false instead of throwing; a folder given
  // as path ends here too.
  if (!std::filesystem::is_regular_file(path, error)) {
    problem(0, "", "cannot be read as XML (missing or unreadable file)");
    return file;
  }
  // The size is asked before the contents are read, so an oversized file is not pulled into
  // memory. If the size cannot be had, the check is skipped and reading goes on.
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > levelfile::kMaxLevelFileBytes) {
    problem(0, "",
            std::to_string(size) + " bytes; a level file is at most " +
                std::to_string(levelfile::kMaxLevelFileBytes) + " (the game refuses it)");
    return file;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string contents = bytes.str();
  if (!in && !contents.empty()) {
    problem(0, "", "cannot be read as XML (missing or unreadable file)");
    return file;
  }
  const levelfile::PartFile part = levelfile::readPartFile(contents, path);
  if (part.refused()) {
    problem(part.screening.line, "", part.screening.reason + " (the game refuses the file)");
    return file;
  }
  if (!part.opened) {
    problem(0, "", "cannot be read as XML (missing or unreadable file)");
    return file;
  }
  // Set before the XML errors are looked at, so a file that breaks off halfway still counts as
  // parsed and keeps the elements before the break.
  file.parsed = true;

  // An index and not a pointer, because push_back may move the elements to new storage.
  int owner = -1;  // index of the current patrol owner in file.elements
  auto other = part.otherElements.begin();
  // Reports the unknown elements that stand ahead of element `index`. The iterator moves forward
  // and is shared between calls, so each is handled once; the root and <color> are passed over in
  // silence.
  auto reportOthersBefore = [&](std::size_t index) {
    for (; other != part.otherElements.end() && other->before <= index; ++other)
      if (!other->isRoot && other->name != "color")
        problem(other->line, other->name, "unknown element <" + other->name + ">: the game ignores it");
  };
  for (std::size_t index = 0; index < part.elements.size(); ++index) {
    reportOthersBefore(index);
    const levelfile::PartElement& read = part.elements[index];
    const std::string name = elementName(read.kind);
    const int line = read.line;

    Element e;
    e.kind = read.kind;
    e.line = line;
    // Absent attributes are left out of the map, so a missing one can be told from one written as
    // empty.
    for (const levelfile::AttributeValue& value : read)
      if (value.present) e.attributes[value.rule->name] = value.text;
    for (const auto& [attribute, value] : read.otherAttributes) e.attributes[attribute] = value;

    for (const auto& written : e.attributes) {
      bool known = false;
      for (const levelfile::AttributeValue& value : read) known = known || written.first == value.rule->name;
      if (!known) problem(line, name, "unknown attribute '" + written.first + "': the game ignores it");
    }
    for (const levelfile::AttributeValue& value : read) {
      const std::string attr = value.rule->name;
      if (!value.present) {
        problem(line, name,
                "missing attribute '" + attr +
                    "' (the game logs \"XML missing attribute\" and reads it as empty)");
        continue;
      }
      const std::string& v = value.text;
      switch (value.rule->type) {
        case levelfile::ValueType::Int:
        case levelfile::ValueType::Real: {
          // A value that does not parse exactly is reported and still stored, so the element
          // carries what the reader made of it.
          const bool whole = value.rule->type == levelfile::ValueType::Int;
          if (!value.exact)
            problem(line, name,
                    attr + "=\"" + v + "\"" +
                        (whole ? " is not a whole number (the game would read " +
                                     std::to_string(value.integer) + ")"
                               : " is not a number"));
          const double number = whole ? value.integer : value.number;
          if (attr == "x")
            e.x = number;
          else if (attr == "y")
            e.y = number;
          else if (attr == "angle")
            e.angle = number;
          else if (attr == "scale")
            e.scale = number;
          else if (attr == "speed")
            e.speed = number;
          else if (attr == "width")
            e.width = value.integer;
          else if (attr == "height")
            e.height = value.integer;
          else if (attr == "id" && whole)
            e.id = value.integer;
          else if (attr == "id")
            e.delay = number;  // a force field's id is its start delay
          break;
        }
        case levelfile::ValueType::Bool:
          if (!value.exact)
            problem(line, name,
                    attr + "=\"" + v + "\" is neither true nor false (the game reads it as false)");
          // Every Bool attribute lands in flipX, whatever its name; a second one in the schema
          // would overwrite it.
          e.flipX = value.flag;
          break;
        case levelfile::ValueType::Text:
          if (attr == "image")
            e.image = v;
          else if (attr == "patrol")
            e.patrol = v;
          break;
        case levelfile::ValueType::Colour:
          if (!value.exact) problem(line, name, attr + "=\"" + v + "\" is not a colour written #RRGGBB");
          e.color = v;
          break;
      }
    }
    // A point does not become an element of its own: its coordinates join the latest atom or
    // enemy, and all(Point) finds nothing. Other kinds in between do not end the ownership, so a
    // wall between an atom and its points changes nothing.
    if (e.kind == ElementKind::Point) {
      if (owner < 0) {
        problem(line, name, "point before any atom or enemy: the game ignores it");
        continue;
      }
      file.elements[static_cast<size_t>(owner)].points.push_back({e.x, e.y});
      continue;
    }
    // The element has been moved away after this line, which is why the owner test asks `read` for
    // the kind.
    file.elements.push_back(std::move(e));
    if (read.kind == ElementKind::Atom || read.kind == ElementKind::Enemy)
      owner = static_cast<int>(file.elements.size()) - 1;
  }
  // Unknown elements after the last known one have not been reached by the loop, so one more call
  // flushes them.
  reportOthersBefore(part.elements.size());
  if (part.stopped || !part.errors.empty()) {
    for (const levelfile::ReadError& readError : part.errors)
      problem(readError.line, "", "XML error: " + readError.message + " (the game stops reading here)");
    if (part.errors.empty()) problem(0, "", "XML error (the game stops reading here)");
  }
  if (!part.sawElement && part.errors.empty()) problem(0, "", "no elements: the file is empty");
  return file;
}

}  // namespace levels
