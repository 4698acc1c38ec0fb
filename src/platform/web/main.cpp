// The game in a browser page (halcyra.js + halcyra.wasm). The page asks which
// picture set its canvas gets, fetches that set, and calls main.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/PictureSet.h"
#include "app/SQLiteDatabase.h"
#include "platform/GameLaunchOptions.h"
#include "platform/web/PageHooks.h"
#include "platform/web/WebHost.h"

namespace {

// Only the pictures of the set this window gets are on the page.
std::vector<std::string> requiredResourcesFor(const platform::HostOptions& options) {
  const std::string folder =
      std::string(pictureSetFolder(pictureSetFor(options.width, options.height))) + "/";
  std::vector<std::string> names;
  for (const std::string& name : GameApplication::requiredResources())
    if (name.rfind(folder, 0) == 0) names.push_back(name);
  return names;
}

}  // namespace

// The picture set ("IPhone", "IPad" or "IPadHD") for a canvas of this many
// pixels, by the rule the game itself applies to its window.
extern "C" EMSCRIPTEN_KEEPALIVE const char* halcyra_picture_set(int pixelWidth, int pixelHeight) {
  return pictureSetFolder(pictureSetFor(pixelWidth, pixelHeight));
}

int main(int argc, char** argv) {
  SQLiteDatabase::setCommitObserver(&platform::web::noteStorageWrite);
  return platform::web::startWebHost(
      argc, argv,
      [](const platform::HostOptions& options) {
        return std::make_unique<GameApplication>(platform::gameLaunchFrom(options));
      },
      &requiredResourcesFor);
}
