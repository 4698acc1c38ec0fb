/*
 * Holds the property list value type and the reader that builds it from XML. readPlistFile
 * resolves and loads a file, parsePlistText has libxml2 build a document tree, and TreeReader
 * walks that tree into nested values. The reader is strict: one fault anywhere rejects the whole
 * file, logs a warning and yields an empty dictionary. The value type is lenient: a missing key, a
 * bad index or a wrong type gives a shared default value, zero or empty text, so callers can chain
 * lookups without checks.
 */
#include "engine/files/Plist.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

// ---- the value ---------------------------------------------------------------

namespace {
// Lookups return references, so a miss needs an object that outlives the call. Looking up a key in
// this one finds nothing and returns it again, which is what lets a chain of lookups run past a
// missing key.
const PlistValue& sharedNull() {
  static const PlistValue null;
  return null;
}
const std::vector<PlistValue>& noElements() {
  static const std::vector<PlistValue> none;
  return none;
}
const std::vector<PlistValue::Entry>& noEntries() {
  static const std::vector<PlistValue::Entry> none;
  return none;
}
}  // namespace

PlistValue PlistValue::string(std::string text) {
  PlistValue v;
  v.type_ = Type::String;
  v.string_ = std::move(text);
  return v;
}

PlistValue PlistValue::integer(int64_t value) {
  PlistValue v;
  v.type_ = Type::Integer;
  v.integer_ = value;
  return v;
}

PlistValue PlistValue::real(double value) {
  PlistValue v;
  v.type_ = Type::Real;
  v.real_ = value;
  return v;
}

PlistValue PlistValue::boolean(bool value) {
  PlistValue v;
  v.type_ = Type::Boolean;
  v.boolean_ = value;
  return v;
}

PlistValue PlistValue::array() {
  PlistValue v;
  v.type_ = Type::Array;
  return v;
}

PlistValue PlistValue::dictionary() {
  PlistValue v;
  v.type_ = Type::Dictionary;
  return v;
}

std::string PlistValue::asString() const {
  switch (type_) {
    case Type::String: return string_;
    case Type::Integer: return std::to_string(integer_);
    case Type::Real: {
      char text[64];
      // Seventeen significant digits bring any double back exactly when read again, at the price
      // of long text: 0.1 becomes 0.10000000000000001. The longest result is far below 64
      // characters.
      std::snprintf(text, sizeof text, "%.17g", real_);
      return text;
    }
    case Type::Boolean: return boolean_ ? "true" : "false";
    default: return std::string();
  }
}

// Reals are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. Text counts up to its first
// character that does not fit: "12abc" gives 12, "3.7" gives 3 and "abc" gives 0.
int64_t PlistValue::asInt64() const {
  switch (type_) {
    case Type::Integer: return integer_;
    case Type::Real:
      // Only NaN differs from itself. It has to go first, because it fails both range tests below
      // and converting it to an integer is undefined.
      if (!(real_ == real_)) return 0;
      // The bound is 2 to the 63rd, one more than INT64_MAX, which a double cannot hold exactly.
      // With >= that value saturates too, instead of reaching the cast, where it would be out of
      // range.
      if (real_ >= 9.2233720368547758e18) return INT64_MAX;
      if (real_ <= -9.2233720368547758e18) return INT64_MIN;
      return static_cast<int64_t>(real_);
    case Type::Boolean: return boolean_ ? 1 : 0;
    case Type::String: {
      // strtoll reads the leading number and saturates on overflow, as atoi would wish to.
      return static_cast<int64_t>(std::strtoll(string_.c_str(), nullptr, 10));
    }
    default: return 0;
  }
}

// Saturates instead of wrapping: 3000000000 gives 2147483647, where a bare cast would typically
// turn negative.
int PlistValue::asInt() const {
  int64_t value = asInt64();
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double PlistValue::asDouble() const {
  switch (type_) {
    case Type::Real: return real_;
    case Type::Integer: return static_cast<double>(integer_);
    case Type::Boolean: return boolean_ ? 1.0 : 0.0;
    case Type::String: return std::strtod(string_.c_str(), nullptr);
    default: return 0.0;
  }
}

bool PlistValue::asBool() const {
  switch (type_) {
    case Type::Boolean: return boolean_;
    case Type::Integer: return integer_ != 0;
    case Type::Real: return real_ != 0.0;
    case Type::String:
      // The words must match in exactly these spellings; other text is true when its leading
      // integer is not zero. So "2" is true, but "0.5" is false although the real 0.5 is true.
      return string_ == "true" || string_ == "TRUE" || string_ == "True" || string_ == "yes" ||
             string_ == "YES" || string_ == "Yes" || std::strtoll(string_.c_str(), nullptr, 10) != 0;
    default: return false;
  }
}

// Needs no type check: set fills the index for dictionaries only, so on other types the search
// finds nothing. The reference points into this value's entries and may dangle once set adds
// another key.
const PlistValue& PlistValue::operator[](const std::string& key) const {
  auto found = index_.find(key);
  return found == index_.end() ? sharedNull() : entries_[found->second].second;
}

bool PlistValue::has(const std::string& key) const { return index_.count(key) != 0; }

std::vector<std::string> PlistValue::keys() const {
  std::vector<std::string> result;
  result.reserve(entries_.size());
  for (const Entry& entry : entries_) result.push_back(entry.first);
  return result;
}

const std::vector<PlistValue::Entry>& PlistValue::items() const {
  return type_ == Type::Dictionary ? entries_ : noEntries();
}

void PlistValue::set(const std::string& key, PlistValue value) {
  if (type_ != Type::Dictionary) return;
  // The index maps a key to its position in entries_, which keeps the order of insertion. The
  // current size is the position a new entry will get, so the emplace_back below must follow. For
  // a known key emplace changes nothing, and only the value is replaced: setting a=1, b=2, a=3
  // leaves a=3, b=2 in that order.
  auto [slot, added] = index_.emplace(key, entries_.size());
  if (!added) {
    entries_[slot->second].second = std::move(value);
    return;
  }
  entries_.emplace_back(key, std::move(value));
}

const PlistValue& PlistValue::at(size_t index) const {
  if (type_ != Type::Array || index >= elements_.size()) return sharedNull();
  return elements_[index];
}

const std::vector<PlistValue>& PlistValue::elements() const {
  return type_ == Type::Array ? elements_ : noElements();
}

void PlistValue::append(PlistValue value) {
  if (type_ == Type::Array) elements_.push_back(std::move(value));
}

size_t PlistValue::size() const {
  if (type_ == Type::Array) return elements_.size();
  if (type_ == Type::Dictionary) return entries_.size();
  return 0;
}

// ---- the reader --------------------------------------------------------------

namespace {

// libxml2 would otherwise print its own diagnostics to stderr. While one parse
// runs on this thread, its messages are collected here instead; the first
// error becomes the reason in our single log line.
struct XmlDiagnostics {
  std::string firstError;
  std::vector<std::string> warnings;

  // Called by libxml2 for each message, with the collector as context. The trailing newline is cut
  // so that the text fits in one log line. Only the first error is kept, since later ones are
  // often just its consequences; warnings are all kept.
  static void onStructuredError(void* context, xmlErrorPtr error) {
    auto* self = static_cast<XmlDiagnostics*>(context);
    if (!error) return;
    std::string message = error->message ? error->message : "unknown XML error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
      message.pop_back();
    if (error->line > 0) message = "line " + std::to_string(error->line) + ": " + message;
    if (error->level == XML_ERR_WARNING)
      self->warnings.push_back(message);
    else if (self->firstError.empty())
      self->firstError = message;
  }
  static void onGenericError(void*, const char*, ...) {}
};

// Installs the collectors for the current thread and puts back whatever was
// there before (other parts of the game use libxml2 too).
class DiagnosticsScope {
 public:
  // The initialisers must read the old handlers before the body replaces them. The collector is
  // registered by address, so it has to outlive this scope.
  explicit DiagnosticsScope(XmlDiagnostics& diagnostics)
      : oldStructured_(xmlStructuredError),
        oldStructuredContext_(xmlStructuredErrorContext),
        oldGeneric_(xmlGenericError),
        oldGenericContext_(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(&diagnostics, &XmlDiagnostics::onStructuredError);
    xmlSetGenericErrorFunc(nullptr, &XmlDiagnostics::onGenericError);
  }
  ~DiagnosticsScope() {
    xmlSetStructuredErrorFunc(oldStructuredContext_, oldStructured_);
    xmlSetGenericErrorFunc(oldGenericContext_, oldGeneric_);
  }
  // A copy would put the old handlers back a second time, perhaps over ones installed since.
  DiagnosticsScope(const DiagnosticsScope&) = delete;
  DiagnosticsScope& operator=(const DiagnosticsScope&) = delete;

 private:
  xmlStructuredErrorFunc oldStructured_;
  void* oldStructuredContext_;
  xmlGenericErrorFunc oldGeneric_;
  void* oldGenericContext_;
};

// Frees the tree on every way out of parsePlistText. The nodes TreeReader visits belong to this
// tree, so it must live until the walk is over.
struct XmlDocument {
  xmlDocPtr doc = nullptr;
  ~XmlDocument() {
    if (doc) xmlFreeDoc(doc);
  }
};

// A property list's document type names Apple's DTD and declares nothing; an
// entity declared in it and referenced a few thousand times costs gigabytes to
// expand, so the first declaration stops the parse.
struct EntityRefusal {
  bool declared = false;
  std::string name;
};

// Takes the place of libxml2's own handler for entity declarations, so the entity is never stored
// in the document. The parser context arrives as the callback's context, and its _private field
// leads to the refusal record. Only the first name is kept, for the log.
void refuseEntity(void* context, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  auto* refusal = static_cast<EntityRefusal*>(parser->_private);
  if (!refusal->declared) refusal->name = name ? reinterpret_cast<const char*>(name) : "";
  refusal->declared = true;
  xmlStopParser(parser);
}

// The document of `xml`, or null; `refusal` says whether an entity stopped it.
xmlDocPtr parseWithoutEntities(const std::string& xml, EntityRefusal& refusal) {
  // The cast to int holds because parsePlistText has already turned away anything above INT_MAX
  // bytes.
  xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(xml.data(), static_cast<int>(xml.size()));
  if (!parser) return nullptr;
  // Both the record and the handler must be in place before xmlParseDocument, which calls the
  // handler while it runs.
  parser->_private = &refusal;
  parser->sax->entityDecl = refuseEntity;
  // No network, no DTD loading, no entity substitution: the file may come
  // from a player's own search path.
  xmlCtxtUseOptions(parser, XML_PARSE_NONET);
  xmlParseDocument(parser);
  xmlDocPtr doc = parser->myDoc;
  // The tree is detached before the parser is freed; from here on this function owns it, and the
  // caller does once it is returned.
  parser->myDoc = nullptr;
  // A refused entity rejects the document by its own flag, whatever wellFormed says about the part
  // parsed before the stop. A damaged document may still have left a partial tree, which is freed
  // here.
  if (!parser->wellFormed || refusal.declared) {
    if (doc) xmlFreeDoc(doc);
    doc = nullptr;
  }
  xmlFreeParserCtxt(parser);
  return doc;
}

bool nameIs(const xmlNode* node, const char* name) {
  return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string elementName(const xmlNode* node) {
  return node->name ? reinterpret_cast<const char*>(node->name) : "?";
}

bool isBlank(const xmlChar* text) {
  if (!text) return true;
  for (const xmlChar* c = text; *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
  return true;
}

// Turns the document tree into values. Any structural fault stops the walk;
// the whole file then counts as malformed.
class TreeReader {
 public:
  std::string error;

  bool readRoot(const xmlNode* root, PlistValue& out) {
    if (!root || !nameIs(root, "plist")) {
      error = "root element is <" + (root ? elementName(root) : std::string("none")) +
              ">, expected <plist>";
      return false;
    }
    std::vector<const xmlNode*> children;
    if (!childElements(root, children)) return false;
    if (children.size() != 1 || !(nameIs(children[0], "dict") || nameIs(children[0], "array"))) {
      error = "<plist> must hold exactly one <dict> or <array>";
      return false;
    }
    return readValue(children[0], out);
  }

 private:
  // Elements inside a container; text other than layout white space is a fault.
  bool childElements(const xmlNode* parent, std::vector<const xmlNode*>& out) {
    for (const xmlNode* child = parent->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) {
        out.push_back(child);
      } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
        if (!isBlank(child->content)) return fail(child, "unexpected text in <" + elementName(parent) + ">");
      } else if (child->type == XML_ENTITY_REF_NODE) {
        return fail(child, "unexpected entity reference in <" + elementName(parent) + ">");
      }
      // Comments and processing instructions are skipped.
    }
    return true;
  }

  // Character data of a leaf element. Entity references are not expanded:
  // a plist has no use for them, and expanding them is how hostile files
  // pull in other files.
  bool textOf(const xmlNode* node, std::string& out) {
    // Text may come in several nodes, for instance when a comment or a CDATA section splits it, so
    // the pieces are joined in order.
    out.clear();
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
        if (child->content) out += reinterpret_cast<const char*>(child->content);
      } else if (child->type == XML_ELEMENT_NODE) {
        return fail(child, "<" + elementName(child) + "> inside <" + elementName(node) + ">");
      }
    }
    return true;
  }

  static std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
  }

  // Picks the reader by element name and recurses through readDictionary and readArray. A false
  // result passes straight up to readRoot, with error already set where the fault was found.
  bool readValue(const xmlNode* node, PlistValue& out) {
    if (nameIs(node, "dict")) return readDictionary(node, out);
    if (nameIs(node, "array")) return readArray(node, out);
    if (nameIs(node, "true") || nameIs(node, "false")) {
      out = PlistValue::boolean(nameIs(node, "true"));
      return true;
    }
    std::string text;
    if (nameIs(node, "string") || nameIs(node, "date") || nameIs(node, "data")) {
      if (!textOf(node, text)) return false;
      // White space in a string is content and stays; around a date or data it is only layout.
      // Both of these remain plain text: no date is parsed and no data decoded.
      out = PlistValue::string(nameIs(node, "string") ? text : trimmed(text));
      return true;
    }
    if (nameIs(node, "integer")) {
      if (!textOf(node, text)) return false;
      text = trimmed(text);
      // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
      // number.
      errno = 0;
      char* end = nullptr;
      long long value = std::strtoll(text.c_str(), &end, 10);
      // Stricter than asInt64: the whole text must be a number, so "12px" is a fault. Empty text
      // needs its own test, because there the end pointer already stands on the terminator.
      if (text.empty() || *end != '\0') return fail(node, "<integer> holds '" + text + "'");
      if (errno == ERANGE) return fail(node, "<integer> " + text + " is out of range");
      out = PlistValue::integer(value);
      return true;
    }
    if (nameIs(node, "real")) {
      if (!textOf(node, text)) return false;
      text = trimmed(text);
      char* end = nullptr;
      // strtod also accepts "nan" and "inf"; asInt64 later turns these into 0 and its limits.
      double value = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0') return fail(node, "<real> holds '" + text + "'");
      out = PlistValue::real(value);
      return true;
    }
    return fail(node, "unknown element <" + elementName(node) + ">");
  }

  bool readDictionary(const xmlNode* node, PlistValue& out) {
    std::vector<const xmlNode*> children;
    if (!childElements(node, children)) return false;
    out = PlistValue::dictionary();
    // Children come in pairs, key then value. With key, value, key the second round has i = 2 and
    // finds no child 3, so the last key is reported as having no value.
    for (size_t i = 0; i < children.size(); i += 2) {
      if (!nameIs(children[i], "key"))
        return fail(children[i], "<" + elementName(children[i]) + "> in <dict> where a <key> belongs");
      std::string key;
      if (!textOf(children[i], key)) return false;
      if (i + 1 >= children.size()) return fail(children[i], "<key>" + key + "</key> has no value");
      // Two keys in a row mean the first lost its value. Caught here, the message names that key;
      // readValue would only complain of an unknown element.
      if (nameIs(children[i + 1], "key"))
        return fail(children[i + 1], "<key>" + key + "</key> has no value");
      PlistValue value;
      if (!readValue(children[i + 1], value)) return false;
      // A repeated key is no fault: set keeps its first position and takes the later value.
      out.set(key, std::move(value));
    }
    return true;
  }

  bool readArray(const xmlNode* node, PlistValue& out) {
    std::vector<const xmlNode*> children;
    if (!childElements(node, children)) return false;
    out = PlistValue::array();
    for (const xmlNode* child : children) {
      PlistValue value;
      if (!readValue(child, value)) return false;
      out.append(std::move(value));
    }
    return true;
  }

  // Returns false so that callers can record the fault and leave in one statement. The line number
  // is left out when libxml2 has none to give.
  bool fail(const xmlNode* node, const std::string& message) {
    long line = node ? xmlGetLineNo(node) : -1;
    error = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
    return false;
  }
};

// The caller gets an empty dictionary, the same as from a file that holds one; only the log tells
// them apart.
PlistValue malformed(const std::string& name, const std::string& reason) {
  logAt(LogLevel::Warning, "plist: cannot read '%s': %s", name.c_str(), reason.c_str());
  return PlistValue::dictionary();
}

}  // namespace

PlistValue parsePlistText(const std::string& xml, const std::string& nameForLog) {
  static std::once_flag initialised;
  // Sets up libxml2's global state exactly once, even if several threads read their first list
  // together.
  std::call_once(initialised, [] { xmlInitParser(); });

  if (xml.empty()) return malformed(nameForLog, "the file is empty");
  if (xml.size() > static_cast<size_t>(INT_MAX)) return malformed(nameForLog, "file too large");

  XmlDiagnostics diagnostics;
  XmlDocument document;
  EntityRefusal refusal;
  {
    // Ends right after the parse, so the previous handlers are back before anything is logged or
    // walked. The collected messages stay, as diagnostics is declared outside the block.
    DiagnosticsScope scope(diagnostics);
    document.doc = parseWithoutEntities(xml, refusal);
  }
  // Must come before the test for a missing document: a refusal leaves that null as well, and the
  // entity's name is the more useful reason.
  if (refusal.declared)
    return malformed(nameForLog, "declares the entity '" + refusal.name + "'; property lists take none");
  if (!document.doc)
    return malformed(nameForLog, diagnostics.firstError.empty() ? "not well-formed XML"
                                                                : diagnostics.firstError);
  // Faults libxml2 recovers from (namespace slips and the like) do not stop the read.
  if (!diagnostics.firstError.empty())
    logAt(LogLevel::Debug, "plist: '%s': %s", nameForLog.c_str(), diagnostics.firstError.c_str());
  for (const std::string& warning : diagnostics.warnings)
    logAt(LogLevel::Debug, "plist: '%s': %s", nameForLog.c_str(), warning.c_str());

  TreeReader reader;
  PlistValue root;
  // A failed walk may leave root half filled; it is dropped and the empty dictionary returned
  // instead.
  if (!reader.readRoot(xmlDocGetRootElement(document.doc), root))
    return malformed(nameForLog, reader.error);
  return root;
}

PlistValue readPlistFile(const std::string& path) {
  const std::string fullPath = FileUtils::shared().fullPathForFilename(path);
  std::string text;
  std::string error;
  // Uses the readFile that does not log, so that a missing file gives one warning, from malformed,
  // and not two.
  if (!FileUtils::shared().readFile(fullPath, text, error)) return malformed(fullPath, error);
  return parsePlistText(text, fullPath);
}

}  // namespace engine
