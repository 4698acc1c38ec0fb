/*
 * Turns text that mentions resources into paths under the resources folder and checks those paths
 * against the disk. C++ sources are scanned for string literals, and each literal is matched
 * against the shapes a font, sound or picture name can take. Level files are searched for image
 * attributes with a regular expression instead. Both routes expand a picture name into one path
 * per screen class and yield a list of paths with the place that named them, which resourceExists
 * can then test one at a time.
 */
#include "resources/NamedResources.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "resources/ResourceFiles.h"

namespace resources {
namespace {

// The bitmap font numbers of the three screen classes (small, medium, large):
// phone 1, 3, 4; tablet 4, 5, 6; large tablet 6, 7, 8.
const int kFontNumbers[] = {1, 3, 4, 5, 6, 7, 8};

// Names the level loader replaces before it loads anything, so no such file
// is ever read.
const std::set<std::string> kReplacedByTheLoader = {"wall2.png", "wall_long2.png", "wall_half2.png"};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> inEveryPictureDirectory(const std::string& name) {
  std::vector<std::string> paths;
  for (const PictureDirectory& dir : pictureDirectories()) paths.push_back(std::string(dir.name) + "/" + name);
  return paths;
}

}  // namespace

// The patterns must match the whole literal, which keeps out messages that merely contain a file
// name. The picture pattern allows no slash, so "/tmp/shot.png" names nothing, and it needs a
// character before the dot, so a bare ".png" does not count either.
std::vector<std::string> resourcesNamedBy(const std::string& literal) {
  static const std::regex fontPattern(R"(Fonts/%d\.fnt)");
  static const std::regex fontFile(R"((Fonts/)?[0-9]+\.fnt)");
  static const std::regex audioPath(R"(Audio/[A-Za-z0-9_ .-]+\.(wav|mp3))");
  static const std::regex audioName(R"([A-Za-z0-9_ -]+\.(wav|mp3))");
  static const std::regex picture(R"([A-Za-z0-9_%-]+\.png)");
  if (std::regex_match(literal, fontPattern)) {
    std::vector<std::string> fonts;
    for (int n : kFontNumbers) fonts.push_back("Fonts/" + std::to_string(n) + ".fnt");
    return fonts;
  }
  // Comparing rfind from position 0 with 0 is a prefix test: "3.fnt" becomes "Fonts/3.fnt", while
  // "Fonts/3.fnt" is returned unchanged.
  if (std::regex_match(literal, fontFile)) return {literal.rfind("Fonts/", 0) == 0 ? literal : "Fonts/" + literal};
  if (std::regex_match(literal, audioPath)) return {literal};
  if (std::regex_match(literal, audioName)) return {"Audio/" + literal};
  if (std::regex_match(literal, picture)) {
    if (kReplacedByTheLoader.count(literal)) return {};
    return inEveryPictureDirectory(literal);
  }
  return {};
}

// A single pass over the text that recognises comments and character literals before strings, so
// quotes inside them do not open a string. Each literal is paired with its line number, counted
// from 1.
std::vector<std::pair<std::string, int>> stringLiterals(const std::string& s) {
  std::vector<std::pair<std::string, int>> found;
  int line = 1;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      // Steps past the opening marker first, so its star cannot also serve as the closing one.
      // Newlines inside the comment are counted to keep later line numbers right.
      i += 2;
      while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
        if (s[i] == '\n') ++line;
        ++i;
      }
      // May move i beyond the end when the comment is not closed; the loops compare with i < n, so
      // scanning just stops.
      i += 2;
    } else if (c == '\'') {
      // A character literal: '"' must not open a string.
      ++i;
      while (i < n && s[i] != '\'' && s[i] != '\n') i += (s[i] == '\\') ? 2 : 1;
      ++i;
    } else if (c == '"') {
      int startLine = line;
      std::string text;
      ++i;
      while (i < n && s[i] != '"' && s[i] != '\n') {
        // The backslash is dropped and the character after it is kept, so an escaped quote joins
        // the text instead of ending it.
        if (s[i] == '\\' && i + 1 < n) {
          text += s[i + 1];
          i += 2;
        } else {
          text += s[i++];
        }
      }
      ++i;
      found.emplace_back(text, startLine);
    } else {
      ++i;
    }
  }
  return found;
}

// The folder must exist, as the directory iterator throws otherwise. A resource named in several
// places appears once for each, so every place can be reported.
std::vector<NamedFile> resourcesNamedInSources(const std::filesystem::path& srcDir) {
  std::vector<NamedFile> named;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(srcDir)) {
    auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting makes the results come out in the same order
  // on each run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string where = std::filesystem::relative(file, srcDir.parent_path()).string();
    for (const auto& [literal, line] : stringLiterals(readAll(file)))
      for (const std::string& path : resourcesNamedBy(literal))
        named.push_back({path, where + ":" + std::to_string(line)});
  }
  return named;
}

std::vector<NamedFile> picturesNamedInLevels(const std::filesystem::path& contentDir) {
  // Elements whose image the loader draws (portals and enemies do not use theirs).
  static const std::regex element(R"(<(key|wall|spaceObject|galaxy|forcefield)\b[^>]*\bimage\s*=\s*"([^"]*)\")");
  std::vector<NamedFile> named;
  std::error_code ec;
  // A missing content folder is no error here: it gives an empty list.
  if (!std::filesystem::is_directory(contentDir, ec)) return named;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string text = readAll(file);
    std::string where = std::filesystem::relative(file, contentDir.parent_path()).string();
    for (std::sregex_iterator m(text.begin(), text.end(), element), end; m != end; ++m) {
      std::string image = (*m)[2];
      // The three old names do not contain one another, so the order of these tests does not
      // matter. "wall_long2.png" becomes "wall_long.png", which is then expected in each picture
      // directory.
      if (image.find("wall2.png") != std::string::npos) image = "wall.png";
      else if (image.find("wall_long2.png") != std::string::npos) image = "wall_long.png";
      else if (image.find("wall_half2.png") != std::string::npos) image = "wall_half.png";
      for (const std::string& path : inEveryPictureDirectory(image)) named.push_back({path, where});
    }
  }
  return named;
}

// Without "%d" this is a plain file check. With it, the "%d" must stand in the file name, and one
// matching file is enough: "crystal%d.png" is satisfied by "crystal1.png" alone.
bool resourceExists(const std::filesystem::path& root, const std::string& path) {
  size_t wildcard = path.find("%d");
  if (wildcard == std::string::npos) return std::filesystem::is_regular_file(root / path);
  std::filesystem::path rel(path);
  std::string name = rel.filename().string();
  size_t at = name.find("%d");
  // The text around "%d" is escaped so that its dots match literally: "crystal%d.png" becomes
  // crystal[0-9]+\.png, which accepts crystal12.png but not crystal.png.
  std::regex pattern(std::regex_replace(name.substr(0, at), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                     "[0-9]+" +
                     std::regex_replace(name.substr(at + 2), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"));
  // With an error code, a missing directory yields no entries and so the answer false, rather than
  // an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root / rel.parent_path(), ec))
    if (std::regex_match(entry.path().filename().string(), pattern)) return true;
  return false;
}

}  // namespace resources
