#pragma once
// The pictures a level names: whether the generated resources hold them and
// how large they are in design points (the phone folder is drawn at 1x).
#include <map>
#include <string>
#include <vector>

namespace levels {

struct PictureSize {
  double width = 0, height = 0;
};

class Pictures {
 public:
  // Without a resources folder the sizes come from the built-in table of the
  // pictures levels use, and nothing can be said about existence.
  explicit Pictures(std::string resourcesDir = "");

  bool knowsResources() const { return !resourcesDir_.empty(); }
  // The resource folders ("IPhone", "IPad", "IPadHD") that lack the picture.
  std::vector<std::string> missingFrom(const std::string& name) const;
  // Design size; 0 x 0 when unknown.
  PictureSize sizeOf(const std::string& name) const;
  std::string pathOf(const std::string& name) const;  // the phone-size file

 private:
  std::string resourcesDir_;
  mutable std::map<std::string, PictureSize> cache_;
};

// Key kinds by picture name, as the loader picks them (levelfile::keyKind);
// the picture a wall is drawn with is levelfile::wallPicture.
bool isSwitchImage(const std::string& image);      // kind 15, a switch
bool isFirstGroupImage(const std::string& image);  // kind 16, always counted in the first group

}  // namespace levels
