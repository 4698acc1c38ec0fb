#include "LevelFile.h"

#include <libxml/xmlreader.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace levels {

namespace {

enum class Type { Int, Real, Bool, Text, Colour };

struct AttributeRule {
  const char* name;
  Type type;
};

struct ElementRule {
  const char* name;
  ElementKind kind;
  std::vector<AttributeRule> attributes;
};

// What the game's loader reads from each element, with the type it parses.
const std::vector<ElementRule>& elementRules() {
  static const std::vector<ElementRule> rules = {
      {"level", ElementKind::Level, {{"width", Type::Int}, {"height", Type::Int}}},
      {"walls", ElementKind::Walls, {{"color", Type::Colour}}},
      {"player", ElementKind::Player, {{"x", Type::Real}, {"y", Type::Real}}},
      {"key",
       ElementKind::Key,
       {{"x", Type::Int}, {"y", Type::Int}, {"image", Type::Text}, {"id", Type::Int}, {"angle", Type::Int}}},
      {"atom", ElementKind::Atom, {{"x", Type::Int}, {"y", Type::Int}, {"patrol", Type::Text}}},
      {"portal",
       ElementKind::Portal,
       {{"x", Type::Int}, {"y", Type::Int}, {"image", Type::Text}, {"id", Type::Int}}},
      {"spaceObject",
       ElementKind::SpaceObject,
       {{"x", Type::Int}, {"y", Type::Int}, {"scale", Type::Real}, {"image", Type::Text}}},
      {"galaxy",
       ElementKind::Galaxy,
       {{"x", Type::Int},
        {"y", Type::Int},
        {"angle", Type::Real},
        {"scale", Type::Real},
        {"image", Type::Text}}},
      {"wall",
       ElementKind::Wall,
       {{"x", Type::Real},
        {"y", Type::Real},
        {"angle", Type::Int},
        {"flipX", Type::Bool},
        {"image", Type::Text}}},
      {"door",
       ElementKind::Door,
       {{"x", Type::Real}, {"y", Type::Real}, {"angle", Type::Real}, {"id", Type::Int}}},
      {"forcefield",
       ElementKind::ForceField,
       {{"x", Type::Int}, {"y", Type::Int}, {"angle", Type::Int}, {"id", Type::Real}, {"image", Type::Text}}},
      {"enemy",
       ElementKind::Enemy,
       {{"x", Type::Int},
        {"y", Type::Int},
        {"id", Type::Int},
        {"speed", Type::Real},
        {"image", Type::Text},
        {"flipX", Type::Bool},
        {"patrol", Type::Text}}},
      {"point", ElementKind::Point, {{"x", Type::Int}, {"y", Type::Int}}},
  };
  return rules;
}

const ElementRule* ruleFor(const std::string& name) {
  for (const ElementRule& rule : elementRules())
    if (name == rule.name) return &rule;
  return nullptr;
}

std::string text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// The value the loader would read, and whether the text says exactly that.
bool parseInt(const std::string& s, int& out) {
  out = std::atoi(s.c_str());
  // A sign and digits. Checked by hand: the standard regex matcher recurses
  // once per character, and a long run of digits overflowed the stack.
  size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool parseReal(const std::string& s, double& out) {
  const char* begin = s.c_str();
  char* end = nullptr;
  errno = 0;
  out = static_cast<float>(std::strtod(begin, &end));
  if (end == begin) out = 0;
  // The game reads what is no finite float ("inf", "nan", 1e39) as 0.
  const bool finite = std::isfinite(out);
  if (!finite) out = 0;
  return !s.empty() && end == begin + s.size() && errno == 0 && finite;
}

struct ErrorSink {
  std::vector<std::pair<int, std::string>> errors;
};

void collectError(void* arg, xmlErrorPtr error) {
  if (!error) return;
  std::string message = error->message ? error->message : "unknown XML error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  static_cast<ErrorSink*>(arg)->errors.emplace_back(error->line, message);
}

void fileNameParts(LevelFile& file) {
  namespace fs = std::filesystem;
  static const std::regex name(R"(([0-9]+)\.([0-9]+)\.xml)");
  const fs::path p(file.path);
  std::smatch m;
  const std::string base = p.filename().string();
  if (!std::regex_match(base, m, name)) return;
  const std::string zoneText = p.parent_path().filename().string();
  int zone = 0;
  if (!parseInt(zoneText, zone)) return;
  file.zone = zone;
  file.level = std::atoi(m[1].str().c_str());
  file.part = std::atoi(m[2].str().c_str());
}

}  // namespace

const char* elementName(ElementKind kind) {
  for (const ElementRule& rule : elementRules())
    if (rule.kind == kind) return rule.name;
  return "?";
}

std::vector<const Element*> LevelFile::all(ElementKind kind) const {
  std::vector<const Element*> found;
  for (const Element& e : elements)
    if (e.kind == kind) found.push_back(&e);
  return found;
}

const Element* LevelFile::first(ElementKind kind) const {
  for (const Element& e : elements)
    if (e.kind == kind) return &e;
  return nullptr;
}

std::string partFilePath(const LevelFile& file, int part) {
  namespace fs = std::filesystem;
  const fs::path p(file.path);
  std::string level = file.level > 0 ? std::to_string(file.level) : p.stem().stem().string();
  return (p.parent_path() / (level + "." + std::to_string(part) + ".xml")).string();
}

LevelFile readLevelFile(const std::string& path) {
  LevelFile file;
  file.path = path;
  fileNameParts(file);
  auto problem = [&file](int line, const std::string& element, const std::string& message) {
    file.problems.push_back({file.path, line, element, message});
  };

  ErrorSink sink;
  xmlTextReaderPtr reader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA);
  if (!reader) {
    problem(0, "", "cannot be read as XML (missing or unreadable file)");
    return file;
  }
  xmlTextReaderSetStructuredErrorHandler(reader, collectError, &sink);
  file.parsed = true;

  bool seenRoot = false;
  int owner = -1;  // index of the current patrol owner in file.elements
  int result = 0;
  while ((result = xmlTextReaderRead(reader)) == 1) {
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
    const std::string name = text(xmlTextReaderConstName(reader));
    xmlNodePtr node = xmlTextReaderCurrentNode(reader);
    const int line = node ? static_cast<int>(xmlGetLineNo(node)) : xmlTextReaderGetParserLineNumber(reader);
    const bool isRoot = !seenRoot;
    seenRoot = true;
    const ElementRule* rule = ruleFor(name);
    if (!rule) {
      if (!isRoot && name != "color")
        problem(line, name, "unknown element <" + name + ">: the game ignores it");
      continue;
    }

    Element e;
    e.kind = rule->kind;
    e.line = line;
    while (xmlTextReaderMoveToNextAttribute(reader) == 1)
      e.attributes[text(xmlTextReaderConstName(reader))] = text(xmlTextReaderConstValue(reader));
    xmlTextReaderMoveToElement(reader);

    for (const auto& [attribute, value] : e.attributes) {
      bool known = false;
      for (const AttributeRule& a : rule->attributes) known = known || attribute == a.name;
      if (!known) problem(line, name, "unknown attribute '" + attribute + "': the game ignores it");
    }
    for (const AttributeRule& a : rule->attributes) {
      auto it = e.attributes.find(a.name);
      if (it == e.attributes.end()) {
        problem(line, name,
                std::string("missing attribute '") + a.name +
                    "' (the game logs \"XML missing attribute\" and reads it as empty)");
        continue;
      }
      const std::string& v = it->second;
      const std::string attr = a.name;
      int i = 0;
      double r = 0;
      switch (a.type) {
        case Type::Int:
          if (!parseInt(v, i))
            problem(line, name,
                    attr + "=\"" + v + "\" is not a whole number (the game would read " + std::to_string(i) +
                        ")");
          if (attr == "x")
            e.x = i;
          else if (attr == "y")
            e.y = i;
          else if (attr == "id")
            e.id = i;
          else if (attr == "angle")
            e.angle = i;
          else if (attr == "width")
            e.width = i;
          else if (attr == "height")
            e.height = i;
          break;
        case Type::Real:
          if (!parseReal(v, r)) problem(line, name, attr + "=\"" + v + "\" is not a number");
          if (attr == "x")
            e.x = r;
          else if (attr == "y")
            e.y = r;
          else if (attr == "angle")
            e.angle = r;
          else if (attr == "scale")
            e.scale = r;
          else if (attr == "speed")
            e.speed = r;
          else if (attr == "id")
            e.delay = r;  // a force field's id is its start delay
          break;
        case Type::Bool:
          if (v != "true" && v != "false")
            problem(line, name,
                    attr + "=\"" + v + "\" is neither true nor false (the game reads it as false)");
          e.flipX = v == "true";
          break;
        case Type::Text:
          if (attr == "image")
            e.image = v;
          else if (attr == "patrol")
            e.patrol = v;
          break;
        case Type::Colour: {
          static const std::regex colour(R"(#[0-9A-Fa-f]{6})");
          if (!std::regex_match(v, colour))
            problem(line, name, attr + "=\"" + v + "\" is not a colour written #RRGGBB");
          e.color = v;
          break;
        }
      }
    }
    if (e.kind == ElementKind::Point) {
      if (owner < 0) {
        problem(line, name, "point before any atom or enemy: the game ignores it");
        continue;
      }
      file.elements[static_cast<size_t>(owner)].points.push_back({e.x, e.y});
      continue;
    }
    file.elements.push_back(std::move(e));
    if (rule->kind == ElementKind::Atom || rule->kind == ElementKind::Enemy)
      owner = static_cast<int>(file.elements.size()) - 1;
  }
  if (result < 0 || !sink.errors.empty()) {
    for (const auto& [line, message] : sink.errors)
      problem(line, "", "XML error: " + message + " (the game stops reading here)");
    if (sink.errors.empty()) problem(0, "", "XML error (the game stops reading here)");
  }
  xmlFreeTextReader(reader);
  if (!seenRoot && sink.errors.empty()) problem(0, "", "no elements: the file is empty");
  return file;
}

}  // namespace levels
