#pragma once
// The game as the host brings it up, without a window: a clean engine, the
// generated resources, a headless texture cache, silent audio, a fresh data
// directory for game.db and GameData as a fresh game holds it (put back after).
#include <memory>
#include <string>

#include "engine/TestFiles.h"
#include "engine/rendering/Renderer.h"
#include "support/EngineFixture.h"
#include "support/FreshGameData.h"

namespace gametest {

class GameFixture : public enginetest::EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the window size in points, as the host does before the launch.
  void setWindow(float width, float height);

  const std::string& dataDir() const { return data_.path(); }

 private:
  FreshGameData gameData_;
  enginetest::ScratchDirectory data_;
  std::unique_ptr<engine::OffscreenTarget> target_;
};

}  // namespace gametest
