#pragma once
// Finds the resource files that text names: quoted literals in the game's
// C++ sources and image attributes in level files.
#include <filesystem>
#include <string>
#include <vector>

namespace resources {

// A resource file named somewhere, as a path under the resources folder. A
// picture is named once per screen class ("IPhone/orbA.png", "IPad/orbA.png",
// ...); "%d" left in a picture name matches any number.
struct NamedFile {
  std::string path;
  std::string where;  // "src/objects/Atom.cpp:42"
};

// The resource files one string literal names, or none when the literal is no
// resource name (a message, a path outside the resources, a bare extension).
// "Fonts/%d.fnt" names every bitmap font number the game uses.
std::vector<std::string> resourcesNamedBy(const std::string& literal);

// The contents of the string literals of C++ source text, outside comments.
std::vector<std::pair<std::string, int>> stringLiterals(const std::string& source);

// Every resource named by the .cpp and .h files under `srcDir`.
std::vector<NamedFile> resourcesNamedInSources(const std::filesystem::path& srcDir);

// Every picture named by the image attributes of the level files (*.xml)
// under `contentDir`, after the level loader's wall-name substitutions.
std::vector<NamedFile> picturesNamedInLevels(const std::filesystem::path& contentDir);

// True when `path` (possibly with a "%d") names a file under `root`.
bool resourceExists(const std::filesystem::path& root, const std::string& path);

}  // namespace resources
