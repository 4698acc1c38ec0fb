/*
 * Turns the text form of a BMFont description into page, glyph and kerning tables, and keeps good
 * fonts by resolved path. Each line is split into a tag and key=value fields, whose numbers are
 * checked as they are converted; unknown tags and keys are skipped, though their lines must still
 * split properly. Checks that need the whole file, such as whether a glyph's page exists, wait
 * until the last line, so pages may follow the chars that use them. The cached lookup adds reading
 * the file and checking that the page pictures exist, and stores a font only when everything has
 * passed.
 */
#include "engine/text/BMFont.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace {

struct Field {
  std::string key;
  std::string value;
};

// A carriage return counts as blank, so files with CRLF line ends leave no stray character on the
// last value.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// "tag key=value key="quoted value" ..." → tag and fields; false with a reason.
bool splitLine(const std::string& line, std::string& tag, std::vector<Field>& fields, std::string& error) {
  fields.clear();
  size_t i = 0;
  const size_t n = line.size();
  while (i < n && isBlank(line[i])) ++i;
  size_t start = i;
  while (i < n && !isBlank(line[i])) ++i;
  // A blank line gives an empty tag and still succeeds; the parser skips it.
  tag = line.substr(start, i - start);
  while (true) {
    while (i < n && isBlank(line[i])) ++i;
    if (i >= n) return true;
    start = i;
    while (i < n && !isBlank(line[i]) && line[i] != '=') ++i;
    // Blanks around '=' are not allowed: "id = 5" stops at the blank after "id" and is refused, as
    // is "=5", which has no key.
    if (i >= n || line[i] != '=' || i == start) {
      size_t end = i;
      while (end < n && !isBlank(line[end])) ++end;
      error = "expected key=value, found \"" + line.substr(start, end - start) + "\"";
      return false;
    }
    Field field;
    field.key = line.substr(start, i - start);
    ++i;  // '='
    // Quotes let a value contain blanks and '='. There is no escape character, so the next quote
    // ends the value: with quotes at 5 and 13, the 7 characters from 6 to 12 are taken.
    if (i < n && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        error = "unterminated quoted value of \"" + field.key + "\"";
        return false;
      }
      field.value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      // An unquoted value may be empty, as in "x="; toInt refuses it if the key needs a number.
      start = i;
      while (i < n && !isBlank(line[i])) ++i;
      field.value = line.substr(start, i - start);
    }
    fields.push_back(std::move(field));
  }
}

bool toInt(const Field& field, int& out, std::string& error) {
  const char* text = field.value.c_str();
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  // Trailing text such as "12px" leaves `end` on the 'p'. An empty value needs its own test,
  // because strtol then stops on the terminator as if all were read. ERANGE covers overflow of
  // long, the comparisons a long wider than int.
  if (field.value.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
    error = "\"" + field.key + "\" is not a whole number: \"" + field.value + "\"";
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

// A metric (a position, size, offset, advance, line height or kerning) within
// the range a font's page pictures can hold; anything beyond is a broken or
// hostile file, refused here so no layout sum can overflow.
bool toMetric(const Field& field, int& out, int lowest, std::string& error) {
  if (!toInt(field, out, error)) return false;
  // By now `out` already holds the value, so after a false result the caller must not use it;
  // parse gives up the whole font.
  if (out < lowest || out > BMFontConfiguration::kMaxMetric) {
    error = "\"" + field.key + "\" " + field.value + " is out of range: font metrics lie within " +
            std::to_string(lowest) + " to " + std::to_string(BMFontConfiguration::kMaxMetric) + " pixels";
    return false;
  }
  return true;
}

// Keeps the trailing slash so a file name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and "a.fnt" gives an empty string.
std::string directoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Allocated once and never destroyed, so cached fonts remain usable while other statics are torn
// down at exit.
std::unordered_map<std::string, std::unique_ptr<BMFontConfiguration>>& cache() {
  static auto* fonts = new std::unordered_map<std::string, std::unique_ptr<BMFontConfiguration>>();
  return *fonts;
}

}  // namespace

// Logs each failure; the overload with `problem` stays silent so that cached() can suppress
// repeats.
std::unique_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                const std::string& fntPath) {
  std::string problem;
  std::unique_ptr<BMFontConfiguration> font = parse(text, fntPath, problem);
  if (!font) logAt(LogLevel::Warning, "BMFont: %s", problem.c_str());
  return font;
}

std::unique_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text, const std::string& fntPath,
                                                                std::string& problem) {
  std::unique_ptr<BMFontConfiguration> font(new BMFontConfiguration());
  font->path_ = fntPath;
  const std::string folder = directoryOf(fntPath);
  // The line of each kept char, so the page check after the loop can still name the line at fault.
  std::unordered_map<uint32_t, int> glyphLine;

  // Line number 0 stands for the file as a whole: 12 gives "a.fnt:12: reason", 0 gives "a.fnt:
  // reason".
  auto fail = [&](int lineNumber, const std::string& reason) {
    problem = fntPath + (lineNumber > 0 ? ":" + std::to_string(lineNumber) : std::string()) + ": " + reason;
    return nullptr;
  };

  std::string tag, error, line;
  std::vector<Field> fields;
  int lineNumber = 0;
  size_t pos = 0;
  // The `<=` allows one last empty line when the text ends in a newline: "a\n" has size 2, so the
  // second pass starts at 2, finds nothing and moves `pos` to 3, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    line.assign(text, pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!splitLine(line, tag, fields, error)) return fail(lineNumber, error);
    if (tag.empty()) continue;

    if (tag == "info") {
      for (const Field& f : fields) {
        if (f.key == "face") font->face_ = f.value;
        else if (f.key == "size" && !toInt(f, font->size_, error)) return fail(lineNumber, error);
      }
    } else if (tag == "common") {
      for (const Field& f : fields) {
        bool ok = true;
        if (f.key == "lineHeight") ok = toMetric(f, font->lineHeight_, -kMaxMetric, error);
        else if (f.key == "base") ok = toMetric(f, font->base_, -kMaxMetric, error);
        if (!ok) return fail(lineNumber, error);
      }
      if (font->lineHeight_ <= 0) return fail(lineNumber, "the line height must be positive");
    } else if (tag == "page") {
      int id = -1;
      std::string file;
      for (const Field& f : fields) {
        if (f.key == "id" && !toInt(f, id, error)) return fail(lineNumber, error);
        if (f.key == "file") file = f.value;
      }
      if (id < 0 || id > 255) return fail(lineNumber, "a page needs an id from 0 to 255");
      if (file.empty()) return fail(lineNumber, "a page needs a file");
      // Pages may come in any order. Id 2 arriving first makes three entries with 0 and 1 empty,
      // and gaps still open at the end are refused. The id limit keeps the list to 256 entries.
      if (font->pages_.size() <= static_cast<size_t>(id)) font->pages_.resize(id + 1);
      font->pages_[id] = file[0] == '/' ? file : folder + file;
    } else if (tag == "char") {
      BMFontGlyph g;
      int id = -1;
      bool hasId = false;
      for (const Field& f : fields) {
        // Ids go through `slot` and accept any int, while measurements go through `metric` and are
        // range-checked. An unknown key leaves both null and is ignored.
        int* slot = nullptr;
        int* metric = nullptr;
        if (f.key == "id") { slot = &id; hasId = true; }
        else if (f.key == "x") metric = &g.x;
        else if (f.key == "y") metric = &g.y;
        else if (f.key == "width") metric = &g.width;
        else if (f.key == "height") metric = &g.height;
        else if (f.key == "xoffset") metric = &g.xOffset;
        else if (f.key == "yoffset") metric = &g.yOffset;
        else if (f.key == "xadvance") metric = &g.xAdvance;
        else if (f.key == "page") slot = &g.page;
        if (slot && !toInt(f, *slot, error)) return fail(lineNumber, error);
        if (metric && !toMetric(f, *metric, -kMaxMetric, error)) return fail(lineNumber, error);
      }
      if (!hasId) return fail(lineNumber, "a char needs an id");
      // Some tools write id=-1 for their "missing glyph" picture; it stands for no character.
      if (id < 0) continue;
      if (g.width < 0 || g.height < 0) return fail(lineNumber, "a char cannot have a negative size");
      // A repeated id replaces the earlier glyph, and its line number with it.
      font->glyphs_[static_cast<uint32_t>(id)] = g;
      glyphLine[static_cast<uint32_t>(id)] = lineNumber;
    } else if (tag == "kerning") {
      int first = -1, second = -1, amount = 0;
      for (const Field& f : fields) {
        bool ok = true;
        if (f.key == "first") ok = toInt(f, first, error);
        else if (f.key == "second") ok = toInt(f, second, error);
        else if (f.key == "amount") ok = toMetric(f, amount, -kMaxMetric, error);
        if (!ok) return fail(lineNumber, error);
      }
      if (first < 0 || second < 0) return fail(lineNumber, "a kerning needs a first and a second char");
      // The last amount given for a pair wins; neither char has to be in the font.
      font->kernings_[pairKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] = amount;
    }
  }

  if (font->lineHeight_ <= 0) return fail(0, "no common line with a line height");
  if (font->pages_.empty()) return fail(0, "no page");
  for (size_t id = 0; id < font->pages_.size(); ++id)
    if (font->pages_[id].empty()) return fail(0, "page " + std::to_string(id) + " is not named");
  // Once this passes, a glyph's page is a valid index into pages_.
  for (const auto& entry : font->glyphs_) {
    if (entry.second.page < 0 || static_cast<size_t>(entry.second.page) >= font->pages_.size())
      return fail(glyphLine[entry.first], "char " + std::to_string(entry.first) + " is on page " +
                                              std::to_string(entry.second.page) + ", which does not exist");
  }
  return font;
}

// The cache owns the result, which stays valid until purgeCache. Null means the font could not be
// read, parsed or matched with its page files, and the next call tries again.
const BMFontConfiguration* BMFontConfiguration::cached(const std::string& fntFile) {
  const std::string path = FileUtils::shared().fullPathForFilename(fntFile);
  auto& fonts = cache();
  auto found = fonts.find(path);
  if (found != fonts.end()) return found->second.get();

  // Nothing broken is kept, so a font fixed meanwhile loads; but a font that
  // fails the same way at every label says so once.
  static auto* lastFailure = new std::unordered_map<std::string, std::string>();
  auto failed = [&](const std::string& problem) -> const BMFontConfiguration* {
    std::string& last = (*lastFailure)[path];
    if (problem != last) logAt(LogLevel::Warning, "BMFont: %s", problem.c_str());
    last = problem;
    return nullptr;
  };
  std::string text, error;
  if (!FileUtils::shared().readFile(path, text, error)) return failed("cannot read \"" + path + "\": " + error);
  std::unique_ptr<BMFontConfiguration> font = parse(text, path, error);
  if (!font) return failed(error);
  for (size_t id = 0; id < font->pages_.size(); ++id) {
    if (!FileUtils::shared().isFileExist(font->pages_[id]))
      return failed(path + ": page " + std::to_string(id) + " \"" + font->pages_[id] + "\" is missing");
  }
  // A success forgets the old failure, so the same fault is logged again if it returns after a
  // purge.
  lastFailure->erase(path);
  // Taken before the move empties `font`. The object itself stays where it is when the map grows,
  // so the pointer remains good.
  const BMFontConfiguration* kept = font.get();
  fonts.emplace(path, std::move(font));
  return kept;
}

// Destroys the cached fonts, so pointers from cached() and glyph() must no longer be used. The
// failure record stays, so a font still broken in the same way is not logged again.
void BMFontConfiguration::purgeCache() { cache().clear(); }

const BMFontGlyph* BMFontConfiguration::glyph(uint32_t codePoint) const {
  auto found = glyphs_.find(codePoint);
  return found == glyphs_.end() ? nullptr : &found->second;
}

int BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
  if (kernings_.empty()) return 0;
  auto found = kernings_.find(pairKey(first, second));
  return found == kernings_.end() ? 0 : found->second;
}

}  // namespace engine
