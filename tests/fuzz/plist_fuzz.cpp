// The property-list reader on arbitrary bytes: it must give a value (an empty
// dictionary on failure) and every lookup on the result must stay safe.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "engine/files/Plist.h"

namespace {

// Walks the whole tree the way the zone table is read: conversions of every
// value, and keyed and indexed lookups, including ones that miss.
size_t visit(const engine::PlistValue& value, int depth) {
  size_t seen = 1;
  (void)value.asString();
  (void)value.asInt();
  (void)value.asDouble();
  (void)value.asBool();
  (void)value["missing"]["deeper"].asInt();
  (void)value.at(value.size()).asString();
  if (depth > 64) return seen;
  if (value.isArray()) {
    for (const engine::PlistValue& element : value.elements()) seen += visit(element, depth + 1);
  } else if (value.isDictionary()) {
    for (const std::string& key : value.keys()) {
      if (!value.has(key)) __builtin_trap();
      seen += visit(value[key], depth + 1);
    }
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::silenceGameLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const engine::PlistValue root = engine::parsePlistText(text, "fuzz.plist");
  visit(root, 0);
  return 0;
}
