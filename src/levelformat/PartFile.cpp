/*
 * Turns the bytes of a part file into typed element records with libxml2's pull reader.
 * readPartFile screens the bytes and then walks the document node by node; the rule found for a
 * tag tells readElement which value slots to lay out and readValue how to parse each one. The
 * accessors of PartElement later find a slot by name and check its type against the same rule.
 * Errors from the reader are gathered beside the elements that were read before them.
 */
#include "levelformat/PartFile.h"

#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "levelformat/LevelAttributeValues.h"

namespace levelfile {
namespace {

// The reader's own errors go to our handler only, blanks and CDATA are not
// nodes, and nothing is fetched from the network.
constexpr int kReaderOptions =
    XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA | XML_PARSE_NONET;

// The reader must be released by libxml's own function; as a deleter it runs on each way out of
// readPartFile.
struct ReaderDeleter {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// The argument is the errors vector that readPartFile registers. Errors and fatal errors set
// isError, warnings do not, and the message is copied because libxml owns the original.
void collectError(void* arg, xmlErrorPtr error) {
  if (!error) return;
  std::string message = error->message ? error->message : "unknown error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  static_cast<std::vector<ReadError>*>(arg)->push_back({error->line, error->level >= XML_ERR_ERROR, message});
}

// Being noreturn, it lets value() end without a return after its search fails.
[[noreturn]] void misuse(const PartElement& element, const char* name, const char* what) {
  std::fprintf(stderr, "level format: <%s> %s '%s'\n", elementName(element.kind), what, name);
  std::abort();
}

// The slot's rule must be set before this call. Only the fields of its type are written; the
// others keep their defaults.
void readValue(AttributeValue& value, const char* text) {
  value.text = text;
  switch (value.rule->type) {
    case ValueType::Int:
      value.integer = parseInt(value.text, value.exact);
      // Lets number() serve whole numbers too. A float holds integers exactly only up to 16777216,
      // so 16777217 would read as 16777216 here but stay exact in integer.
      value.number = static_cast<float>(value.integer);
      break;
    case ValueType::Real:
      value.number = parseReal(value.text, value.exact);
      break;
    case ValueType::Bool:
      value.flag = parseBool(value.text, value.exact);
      break;
    case ValueType::Text:
      value.exact = true;
      break;
    case ValueType::Colour:
      value.colour = parseColour(value.text, value.exact);
      break;
  }
}

// The search must stop at valueCount: the slots past it have a null rule.
AttributeValue* valueNamed(PartElement& element, const char* name) {
  for (std::size_t i = 0; i < element.valueCount; ++i)
    if (std::strcmp(element.values[i].rule->name, name) == 0) return &element.values[i];
  return nullptr;
}

// The element the reader stands on; leaves the reader on it.
void readElement(xmlTextReader* reader, const ElementRule& rule, PartElement& element) {
  element.kind = rule.kind;
  element.valueCount = rule.attributeCount;
  // The rules go in before the attributes are read, because valueNamed compares names through
  // them.
  for (std::size_t i = 0; i < rule.attributeCount; ++i) element.values[i].rule = &rule.attributes[i];
  while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
    const xmlChar* name = xmlTextReaderConstName(reader);
    const xmlChar* text = xmlTextReaderConstValue(reader);
    const char* attribute = name ? reinterpret_cast<const char*>(name) : "";
    const char* written = text ? reinterpret_cast<const char*>(text) : "";
    if (AttributeValue* value = valueNamed(element, attribute)) {
      value->present = true;
      readValue(*value, written);
    } else {
      element.otherAttributes.emplace_back(attribute, written);
    }
  }
  xmlTextReaderMoveToElement(reader);
  // A missing attribute is read as empty text.
  for (std::size_t i = 0; i < element.valueCount; ++i)
    if (!element.values[i].present) readValue(element.values[i], "");
}

}  // namespace

// The reference points into this element's own array, so it lasts only while the element stays
// where it is.
const AttributeValue& PartElement::value(const char* name) const {
  for (const AttributeValue& v : *this)
    if (std::strcmp(v.rule->name, name) == 0) return v;
  misuse(*this, name, "has no attribute");
}

// A Real is not rounded: asking for the integer of a wall's x aborts, while an atom's x, an Int,
// is returned.
int PartElement::integer(const char* name) const {
  const AttributeValue& v = value(name);
  if (v.rule->type != ValueType::Int) misuse(*this, name, "reads no whole number from");
  return v.integer;
}

float PartElement::number(const char* name) const {
  const AttributeValue& v = value(name);
  if (v.rule->type != ValueType::Int && v.rule->type != ValueType::Real)
    misuse(*this, name, "reads no number from");
  return v.number;
}

bool PartElement::flag(const char* name) const {
  const AttributeValue& v = value(name);
  if (v.rule->type != ValueType::Bool) misuse(*this, name, "reads no flag from");
  return v.flag;
}

// No type check is needed, since readValue keeps the written text for each type.
const std::string& PartElement::text(const char* name) const { return value(name).text; }

std::uint32_t PartElement::colour(const char* name) const {
  const AttributeValue& v = value(name);
  if (v.rule->type != ValueType::Colour) misuse(*this, name, "reads no colour from");
  return v.colour;
}

// The pointer leads into the errors vector and lasts only while that vector is unchanged.
const ReadError* PartFile::firstError() const {
  for (const ReadError& error : errors)
    if (error.isError) return &error;
  return nullptr;
}

PartFile readPartFile(const std::string& bytes, const std::string& name) {
  PartFile part;
  part.screening = screenLevelFile(bytes, name);
  // Past this point the size is known to be at most 1 MiB, so the cast to int below cannot
  // overflow.
  if (!part.screening.accepted) return part;
  std::unique_ptr<xmlTextReader, ReaderDeleter> owned(xmlReaderForMemory(
      bytes.data(), static_cast<int>(bytes.size()), name.c_str(), nullptr, kReaderOptions));
  if (!owned) return part;
  part.opened = true;
  xmlTextReader* reader = owned.get();
  // Installed before the first read, so that an error at the very start is collected too.
  xmlTextReaderSetStructuredErrorHandler(reader, collectError, &part.errors);

  // 1: a node was read; 0: the end of the document; -1: an error, which ends
  // the reading with what has been read so far.
  int result = 0;
  while ((result = xmlTextReaderRead(reader)) == 1) {
    // End tags, text and comments come by as nodes as well and are passed over.
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
    const xmlChar* rawName = xmlTextReaderConstName(reader);
    if (!rawName) continue;
    const char* tag = reinterpret_cast<const char*>(rawName);
    xmlNodePtr node = xmlTextReaderCurrentNode(reader);
    // The node's own line is preferred, because the parser may already have read on past the
    // element.
    const int line = node ? static_cast<int>(xmlGetLineNo(node)) : xmlTextReaderGetParserLineNumber(reader);
    const bool isRoot = !part.sawElement;
    part.sawElement = true;
    const ElementRule* rule = elementRule(tag);
    if (!rule) {
      // The size so far is the place in document order: after three known elements it is 3, ahead
      // of elements[3]. At the end of a file it can equal the final size.
      part.otherElements.push_back({tag, line, isRoot, part.elements.size()});
      // Only this node is passed over; the known elements inside it are still read, into the same
      // flat list.
      continue;
    }
    // The reference holds until the next emplace_back may move the elements, so it is not kept
    // beyond this turn of the loop.
    PartElement& element = part.elements.emplace_back();
    element.line = line;
    readElement(reader, *rule, element);
  }
  part.stopped = result < 0;
  return part;
}

}  // namespace levelfile
