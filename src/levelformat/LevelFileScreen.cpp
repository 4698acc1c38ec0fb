/*
 * Runs libxml2's push parser over the bytes of a level file, with callbacks instead of a tree, and
 * decides whether the file may be loaded. The callbacks share one State: they count the elements
 * that have a rule, and the first refusal is kept there and stops the parser. Size is checked
 * before parsing, declarations and positions during it, and the counts after it, since the totals
 * are known only then.
 */
#include "levelformat/LevelFileScreen.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <map>

#include "levelformat/LevelAttributeValues.h"
#include "levelformat/LevelLimits.h"
#include "levelformat/PartSchema.h"

namespace levelfile {
namespace {

// The elements the loader acts on; a prefixed name is none of them: the
// loader matches the whole name, "a:wall" is no wall.
const ElementRule* elementOf(const xmlChar* prefix, const xmlChar* localName) {
  // The parser hands over the prefix apart from the local name, so without this test "a:wall"
  // would arrive here as "wall" and be counted.
  if (prefix) return nullptr;
  return elementRule(reinterpret_cast<const char*>(localName));
}

// The type the loader reads a position attribute with; null for any other attribute.
const AttributeRule* positionRule(const ElementRule& element, const char* attribute) {
  // The rule decides how the number is read: a wall's x is a Real, an atom's x an Int. An element
  // whose rule has no x, such as walls, gives null, and an x written on it is not judged.
  if (std::strcmp(attribute, "x") != 0 && std::strcmp(attribute, "y") != 0) return nullptr;
  for (std::size_t i = 0; i < element.attributeCount; ++i)
    if (std::strcmp(element.attributes[i].name, attribute) == 0) return &element.attributes[i];
  return nullptr;
}

// Reaches the callbacks as the parser's user data. The context must be set before any bytes are
// parsed, because refuse() takes the line from it and stops the parser through it.
struct State {
  xmlParserCtxtPtr context = nullptr;
  std::map<std::string, int> counts;
  int total = 0;
  Screening verdict;
};

void refuse(State& state, const std::string& reason) {
  // The first refusal stands: a callback that still runs after the stop must not replace its line
  // and reason.
  if (!state.verdict.accepted) return;
  state.verdict.accepted = false;
  // Read before xmlStopParser, which drops the input that the line number comes from.
  state.verdict.line = xmlSAX2GetLineNumber(state.context);
  state.verdict.reason = reason;
  xmlStopParser(state.context);
}

void onDocumentType(void* data, const xmlChar* name, const xmlChar*, const xmlChar*) {
  State& state = *static_cast<State*>(data);
  refuse(state, std::string("a document type declaration (<!DOCTYPE ") + reinterpret_cast<const char*>(name) +
                    ">); level files take no DTD or entities");
}

void onEntity(void* data, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*) {
  State& state = *static_cast<State*>(data);
  refuse(state, std::string("a declaration of the entity ") + reinterpret_cast<const char*>(name) +
                    "; level files take no DTD or entities");
}

void onElement(void* data, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int,
               const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
  State& state = *static_cast<State*>(data);
  const ElementRule* element = elementOf(prefix, localName);
  if (!element) return;
  ++state.total;
  ++state.counts[element->name];
  if (!state.verdict.accepted) return;
  // Five entries an attribute: local name, prefix, namespace, value start, value end.
  for (int i = 0; i < attributeCount; ++i) {
    const xmlChar* const* a = attributes + 5 * i;
    // A prefixed attribute such as "a:x" is not the x that the loader matches by whole name.
    if (a[1]) continue;
    const char* attribute = reinterpret_cast<const char*>(a[0]);
    const AttributeRule* position = positionRule(*element, attribute);
    if (!position) continue;
    // The value is a range within the parser's memory with no terminator, so its length is the end
    // pointer less the start pointer.
    const std::string text(reinterpret_cast<const char*>(a[3]), static_cast<size_t>(a[4] - a[3]));
    const double value = position->type == ValueType::Real ? parseReal(text) : parseInt(text);
    // The bound itself passes, on either side of the origin: 10000 and -10000 are accepted, 10001
    // is refused. The message quotes at most 32 bytes of the value.
    if (std::fabs(value) > kMaxCoordinate) {
      // Stopping the parser frees its input: nothing of it may be read after this.
      refuse(state, std::string("a <") + element->name + "> at " + attribute + "=\"" + text.substr(0, 32) +
                        "\", more than " + std::to_string(static_cast<int>(kMaxCoordinate)) +
                        " design points from the origin");
      return;
    }
  }
}

// The loader reports the XML's own errors; here they only end the count.
void ignoreError(void*, xmlErrorPtr) {}

// The map sorts by name, so the order of the text does not depend on the order in the file.
std::string countsText(const State& state) {
  std::string text;
  for (const auto& [name, count] : state.counts) {
    if (!text.empty()) text += ", ";
    text += std::to_string(count) + " " + name;
  }
  return text;
}

}  // namespace

Screening screenLevelFile(const std::string& bytes, const std::string& name) {
  State state;
  // Coming first, this also keeps the size within the int that xmlParseChunk takes. Exactly
  // 1048576 bytes still pass.
  if (bytes.size() > kMaxLevelFileBytes) {
    state.verdict.accepted = false;
    state.verdict.reason = std::to_string(bytes.size()) + " bytes; a level file is at most " +
                           std::to_string(kMaxLevelFileBytes);
    return state.verdict;
  }
  xmlSAXHandler handler;
  // Callbacks left null are skipped by the parser, so no tree is built.
  std::memset(&handler, 0, sizeof handler);
  // Without this mark libxml would treat the handler as SAX1 and never call startElementNs.
  handler.initialized = XML_SAX2_MAGIC;
  handler.internalSubset = onDocumentType;
  handler.entityDecl = onEntity;
  handler.startElementNs = onElement;
  handler.serror = ignoreError;
  state.context = xmlCreatePushParserCtxt(&handler, &state, nullptr, 0, name.c_str());
  if (!state.context) return state.verdict;  // the loader's own reader reports what it cannot read
  xmlCtxtUseOptions(state.context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // The whole file is one chunk, and the final 1 marks it as the last. The result is not looked
  // at: malformed XML alone is no refusal, and the elements before the error stay counted.
  xmlParseChunk(state.context, bytes.data(), static_cast<int>(bytes.size()), 1);
  xmlFreeParserCtxt(state.context);
  state.context = nullptr;
  if (!state.verdict.accepted) return state.verdict;

  // 400 elements pass and 401 do not. Walls have no bound of their own, so this total is what
  // limits them.
  if (state.total > kMaxElementsPerPart) {
    state.verdict.accepted = false;
    state.verdict.reason = std::to_string(state.total) + " elements (" + countsText(state) +
                           "); a part holds at most " + std::to_string(kMaxElementsPerPart);
    return state.verdict;
  }
  // Only the first kind over its bound, in table order, is reported: with 5 players and 20 enemies
  // the reason names the players.
  for (const ElementBound& bound : kElementBounds) {
    auto it = state.counts.find(bound.element);
    if (it == state.counts.end() || it->second <= bound.most) continue;
    state.verdict.accepted = false;
    state.verdict.reason = std::to_string(it->second) + " <" + bound.element +
                           "> elements; a part holds at most " + std::to_string(bound.most);
    return state.verdict;
  }
  return state.verdict;
}

}  // namespace levelfile
