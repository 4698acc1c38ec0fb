#pragma once
// XML property lists (the zone table and similar data files). A value is one
// of the plist types; lookups that miss give a shared Null value, so chains
// such as `zones["3"]["Levels"].asInt()` are safe and give 0.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class PlistValue {
 public:
  enum class Type { Null, String, Integer, Real, Boolean, Array, Dictionary };
  using Entry = std::pair<std::string, PlistValue>;

  PlistValue() = default;
  static PlistValue string(std::string text);
  static PlistValue integer(int64_t value);
  static PlistValue real(double value);
  static PlistValue boolean(bool value);
  static PlistValue array();
  static PlistValue dictionary();

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isString() const { return type_ == Type::String; }
  bool isInteger() const { return type_ == Type::Integer; }
  bool isReal() const { return type_ == Type::Real; }
  bool isBoolean() const { return type_ == Type::Boolean; }
  bool isArray() const { return type_ == Type::Array; }
  bool isDictionary() const { return type_ == Type::Dictionary; }

  // Conversions never fail. A String converts by its leading number, the way
  // atoi/atof read it ("12 levels" gives 12, "abc" gives 0), because some data
  // files write numbers as text. asInt clamps to the range of int.
  std::string asString() const;
  int asInt() const;
  int64_t asInt64() const;
  double asDouble() const;
  float asFloat() const { return static_cast<float>(asDouble()); }
  // Boolean as is; numbers are true when non-zero; text "true"/"yes"/"1" is true.
  bool asBool() const;

  // Dictionary access. Keys keep document order; a repeated key keeps its
  // first position and its last value. Lookups and set() go through an index,
  // so a dictionary of many keys reads in linear time.
  const PlistValue& operator[](const std::string& key) const;
  bool has(const std::string& key) const;
  std::vector<std::string> keys() const;
  const std::vector<Entry>& items() const;
  void set(const std::string& key, PlistValue value);

  // Array access; at() out of range gives the shared Null.
  const PlistValue& at(size_t index) const;
  const std::vector<PlistValue>& elements() const;
  void append(PlistValue value);

  // Number of elements or entries; 0 for the scalar types.
  size_t size() const;

 private:
  Type type_ = Type::Null;
  bool boolean_ = false;
  int64_t integer_ = 0;
  double real_ = 0.0;
  std::string string_;
  std::vector<PlistValue> elements_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;  // key → position in entries_
};

// Reads a plist file. `path` is a resource name resolved through
// FileUtils::fullPathForFilename (an absolute path is used as it is). A
// missing or malformed file gives an empty dictionary and one log line that
// names the file and the problem.
PlistValue readPlistFile(const std::string& path);

// The same for text already in memory; `nameForLog` names it in the log line.
PlistValue parsePlistText(const std::string& xml, const std::string& nameForLog);

}  // namespace engine
