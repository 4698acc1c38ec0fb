#pragma once
// Who made the game and what it uses: a scrolling list of entries, each
// opening its web page, under a dark title band. Leads back to the zone menu.
#include <string>

#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

class SlidingMenuGrid;

class CreditsScene : public engine::Layer {
 public:
  static constexpr int kEntryCount = 4;
  static constexpr const char* kTrack = "Audio/Comedic Juggernaut.mp3";

  static engine::Scene* scene();
  static CreditsScene* create();

  void onBack(engine::Ref* sender);
  // An entry: opens the page of its tag (0 to 3).
  void onCredits(engine::Ref* sender);
  // The same by tag; a tag outside 0..3 is logged and ignored.
  void openCredit(int tag);
  void loadCredits();
  void addStars();
  void keyBackClicked() override;

  SlidingMenuGrid* getGrid() const { return grid; }

  // The three lines of entry `index` (line 3 is empty).
  static const char* entryName(int index);
  static std::string entryAddressText(int index);

 private:
  friend struct engine::FactoryAccess;
  CreditsScene() = default;
  bool init();
  void addBands();
  void addTitleAndBack();

  SlidingMenuGrid* grid = nullptr;  // a child of the layer
};
