// Every picture, font and sound that the game names exists in every resource
// directory: a name added to the code (or a level file) that the generator
// does not make fails here.
#include "resources/NamedResources.h"

#include <gtest/gtest.h>

#include "resources/ResourceFiles.h"

namespace resources {
namespace {

// Compares whole vectors, so the order of the directories and of the font numbers is checked as
// well as the names.
TEST(NamedResources, LiteralsAreReadAsTheGameUsesThem) {
  struct Case {
    std::string literal;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"orbA.png", {"IPhone/orbA.png", "IPad/orbA.png", "IPadHD/orbA.png"}},
      {"Fonts/%d.fnt",
       {"Fonts/1.fnt", "Fonts/3.fnt", "Fonts/4.fnt", "Fonts/5.fnt", "Fonts/6.fnt", "Fonts/7.fnt", "Fonts/8.fnt"}},
      {"Audio/Spacial Winds.mp3", {"Audio/Spacial Winds.mp3"}},
      {"Audio/collect_atom3.wav", {"Audio/collect_atom3.wav"}},
      {"death.mp3", {"Audio/death.mp3"}},
      {"crystal%d.png", {"IPhone/crystal%d.png", "IPad/crystal%d.png", "IPadHD/crystal%d.png"}},
      // Not resource names: messages, outside paths, bare extensions, loader substitutions.
      {"--screenshot FRAME:FILE, e.g. 60:/tmp/shot.png", {}},
      {"/tmp/shot.png", {}},
      {".fnt", {}},
      {"wall2.png", {}},
      {"Level 1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(resourcesNamedBy(c.literal), c.files) << c.literal;
}

TEST(NamedResources, OnlyStringLiteralsOfCodeAreRead) {
  const std::string source =
      "// \"commented.png\" is not code\n"
      "/* \"also.png\"\n spans lines */ auto a = \"orbA.png\";\n"
      "char q = '\"'; auto b = \"Audio/death.mp3\"; auto c = \"say \\\"hi\\\"\";\n";
  auto literals = stringLiterals(source);
  // Must stop the test on failure, since the checks below index the three entries.
  ASSERT_EQ(literals.size(), 3u);
  EXPECT_EQ(literals[0], (std::pair<std::string, int>{"orbA.png", 3}));
  EXPECT_EQ(literals[1], (std::pair<std::string, int>{"Audio/death.mp3", 4}));
  EXPECT_EQ(literals[2], (std::pair<std::string, int>{"say \"hi\"", 4}));
}

TEST(NamedResources, EveryResourceTheGameSourcesNameIsGenerated) {
  const auto src = sourceDir() / "src";
  ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
  const auto named = resourcesNamedInSources(src);
  // With an empty list the loop below would pass without checking a thing, for instance if the
  // scanner stopped recognising literals.
  ASSERT_FALSE(named.empty()) << "no resource names found under " << src;
  // Failures here do not end the loop, so one run lists all the names that lack a file, with the
  // source line of each.
  for (const NamedFile& file : named)
    EXPECT_TRUE(resourceExists(resourcesDir(), file.path))
        << file.where << " names " << file.path << ", which the generator does not make";
}

TEST(NamedResources, EveryPictureTheLevelFilesNameIsGenerated) {
  const auto named = picturesNamedInLevels(sourceDir() / "content");
  // Unlike the source scan, an empty result skips the test: the content folder may be absent or
  // hold no level with a picture.
  if (named.empty()) GTEST_SKIP() << "no level files with pictures under content/";
  for (const NamedFile& file : named)
    EXPECT_TRUE(resourceExists(resourcesDir(), file.path))
        << file.where << " names " << file.path << ", which the generator does not make";
}

}  // namespace
}  // namespace resources
