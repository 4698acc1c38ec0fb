/*
 * Reads a BMFont text file line by line into a BMFontFile and stops at the first thing it cannot
 * accept. Each non-empty line is split into a tag and a map of key=value strings, and the tag then
 * decides which keys are required and where their numbers go. The helpers report failure by
 * returning false with a message, which the reader prefixes with file and line number. A caller
 * must check ok first, since a failed read still returns whatever was stored before the bad line.
 */
#include "resources/BMFontFile.h"

#include <fstream>
#include <sstream>

namespace resources {
namespace {

// Splits at spaces by hand because a quoted value may itself contain spaces. For example, info
// face="Deep Sky" size=12 gives the tag info, face as Deep Sky without its quotes, and size as 12.
// The fields of the previous line are cleared first, so a missing key cannot be answered by an
// older line.
bool parseFields(const std::string& line, std::string& tag, std::map<std::string, std::string>& fields,
                 std::string& error) {
  fields.clear();
  size_t i = 0, n = line.size();
  while (i < n && line[i] == ' ') ++i;
  size_t start = i;
  while (i < n && line[i] != ' ') ++i;
  tag = line.substr(start, i - start);
  while (i < n) {
    while (i < n && line[i] == ' ') ++i;
    // Reached when the line ends in spaces, which are allowed.
    if (i >= n) break;
    size_t eq = line.find('=', i);
    // A space before the next equals sign means the current word has no value: in "kerning first
    // second=3" the search from "first" finds the space before the equals sign.
    if (eq == std::string::npos || line.find(' ', i) < eq) {
      error = "expected key=value in \"" + line + "\"";
      return false;
    }
    std::string key = line.substr(i, eq - i);
    i = eq + 1;
    std::string value;
    if (i < n && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        error = "unterminated quote in \"" + line + "\"";
        return false;
      }
      value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t end = line.find(' ', i);
      if (end == std::string::npos) end = n;
      value = line.substr(i, end - i);
      i = end;
    }
    if (fields.count(key)) {
      error = "key " + key + " given twice in \"" + line + "\"";
      return false;
    }
    fields[key] = value;
  }
  return true;
}

// Fails on a missing key as well as on a bad value, so keys read through here are mandatory for
// their tag. On failure out may already have been changed.
bool number(const std::map<std::string, std::string>& fields, const char* key, int& out, std::string& error) {
  auto it = fields.find(key);
  if (it == fields.end()) {
    error = std::string("missing ") + key;
    return false;
  }
  try {
    size_t used = 0;
    out = std::stoi(it->second, &used);
    // std::stoi stops quietly at the first non-digit: "12px" gives 12 with used at 2 of 4
    // characters. Throwing here sends it to the same handler as text that is no number or
    // overflows an int.
    if (used != it->second.size()) throw std::invalid_argument(it->second);
  } catch (const std::exception&) {
    error = std::string(key) + " is not a number: " + it->second;
    return false;
  }
  return true;
}

}  // namespace

BMFontFile readBMFont(const std::filesystem::path& file) {
  BMFontFile font;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    font.error = "cannot read " + file.string();
    return font;
  }
  std::string line, tag, error;
  std::map<std::string, std::string> f;
  int lineNumber = 0;
  // Returns a copy of the font as filled so far, with ok still false. Blank lines are counted too,
  // so the number matches an editor's.
  auto fail = [&](const std::string& why) {
    font.error = file.string() + ":" + std::to_string(lineNumber) + ": " + why;
    return font;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') return fail("CR line ending");
    if (line.empty()) continue;
    if (!parseFields(line, tag, f, error)) return fail(error);
    if (tag == "info") {
      if (!f.count("face")) return fail("info without face");
      font.face = f["face"];
      if (!number(f, "size", font.size, error)) return fail(error);
    } else if (tag == "common") {
      if (!number(f, "lineHeight", font.lineHeight, error) || !number(f, "base", font.base, error) ||
          !number(f, "scaleW", font.scaleW, error) || !number(f, "scaleH", font.scaleH, error) ||
          !number(f, "pages", font.pages, error))
        return fail(error);
    } else if (tag == "page") {
      int id = 0;
      if (!number(f, "id", id, error)) return fail(error);
      if (!f.count("file") || f["file"].empty()) return fail("page without file");
      font.pageFiles[id] = f["file"];
    } else if (tag == "chars") {
      if (!number(f, "count", font.declaredChars, error)) return fail(error);
    } else if (tag == "char") {
      BMFontChar c;
      int id = 0;
      if (!number(f, "id", id, error) || !number(f, "x", c.x, error) || !number(f, "y", c.y, error) ||
          !number(f, "width", c.width, error) || !number(f, "height", c.height, error) ||
          !number(f, "xoffset", c.xoffset, error) || !number(f, "yoffset", c.yoffset, error) ||
          !number(f, "xadvance", c.xadvance, error) || !number(f, "page", c.page, error))
        return fail(error);
      // Checked before storing, because the assignment below would silently replace the first
      // glyph.
      if (font.chars.count(id)) return fail("char " + std::to_string(id) + " given twice");
      font.chars[id] = c;
    } else if (tag == "kerning") {
      int first = 0, second = 0, amount = 0;
      if (!number(f, "first", first, error) || !number(f, "second", second, error) ||
          !number(f, "amount", amount, error))
        return fail(error);
      font.kernings[{first, second}] = amount;
    } else if (tag != "kernings") {
      return fail("unknown line \"" + tag + "\"");
    }
  }
  // lineHeight starts at 0 and is set by the common line alone, so this catches an empty file or
  // one without that line, and also a common line whose lineHeight is zero or negative.
  if (font.lineHeight <= 0) return fail("no common line");
  font.ok = true;
  return font;
}

}  // namespace resources
