/*
 * Checks how file names are resolved against the search paths and the resource root, and how whole
 * files are read or refused. The tests work on one shared FileUtils, so the fixture saves its root
 * and search paths, starts with no search paths and puts both back afterwards. Files are made in a
 * scratch directory, then looked up or read. The read tests hand in an output string holding
 * "stale", which shows that a failed read empties it and a good one replaces it.
 */
#include "engine/files/FileUtils.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/TestFiles.h"

using engine::FileUtils;
using enginetest::LogCapture;
using enginetest::ScratchDirectory;

namespace {

class FileUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = files.resourceRoot();
    oldPaths_ = files.searchPaths();
    // Paths left from elsewhere would be searched before the root and could answer for a test's
    // own names.
    files.clearSearchPaths();
  }
  void TearDown() override {
    files.setResourceRoot(oldRoot_);
    files.clearSearchPaths();
    // Lookup order is the order of adding, so the old paths go back in the order they were listed.
    for (const std::string& path : oldPaths_) files.addSearchPath(path);
  }

  FileUtils& files = FileUtils::shared();
  ScratchDirectory dir;

 private:
  std::string oldRoot_;
  std::vector<std::string> oldPaths_;
};

TEST_F(FileUtilsTest, SearchPathsComeFirstInTheOrderAdded) {
  dir.write("root/a.txt", "root");
  dir.write("root/b.txt", "root");
  dir.write("root/d/e.xml", "root");
  dir.write("first/a.txt", "first");
  std::filesystem::create_directories(dir.file("first/b.txt"));  // a folder is not a file
  dir.write("second/a.txt", "second");
  dir.write("second/c.txt", "second");
  dir.write("second/d/e.xml", "second");
  files.setResourceRoot(dir.file("root/"));  // a trailing slash is fine
  files.addSearchPath(dir.file("first"));
  files.addSearchPath(dir.file("second"));

  // "a.txt" exists in all three places and the first path wins. "b.txt" is a folder in the first
  // path and absent from the second, so the root's file is found. The last two names are absolute
  // and come back unchanged, whether or not the file exists.
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"a.txt", dir.file("first/a.txt")},
      {"b.txt", dir.file("root/b.txt")},
      {"c.txt", dir.file("second/c.txt")},
      {"d/e.xml", dir.file("second/d/e.xml")},
      // Nowhere: still the root's name, so the open that follows says where it looked.
      {"missing.png", dir.file("root/missing.png")},
      {dir.file("root/a.txt"), dir.file("root/a.txt")},
      {"/nowhere/x.png", "/nowhere/x.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;

  files.clearSearchPaths();
  EXPECT_EQ(files.fullPathForFilename("a.txt"), dir.file("root/a.txt"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytes) {
  // The length is given because the text holds a zero byte after "PNG", where a plain C string
  // would end. The 0xff and the "\r\n" show that nothing is translated on the way in.
  const std::string bytes("PNG\0\x01\xff\r\nend", 11);
  const std::string path = dir.write("blob.bin", bytes);
  std::string out = "stale";
  EXPECT_TRUE(files.readFile(path, out));
  EXPECT_EQ(out, bytes);
  EXPECT_TRUE(files.isFileExist(path));

  const std::string empty = dir.write("empty.txt", "");
  EXPECT_TRUE(files.readFile(empty, out));
  EXPECT_EQ(out, "");
}

TEST_F(FileUtilsTest, FailedReadsReturnFalseAndLogTheName) {
  std::filesystem::create_directories(dir.file("folder"));
  for (const std::string& path : {dir.file("missing.txt"), dir.file("folder")}) {
    SCOPED_TRACE(path);
    LogCapture log;
    std::string out = "stale";
    EXPECT_FALSE(files.readFile(path, out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(files.isFileExist(path));
    // Counted after isFileExist has run too, so that question adds no log line of its own.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path), std::string::npos);
  }
}

TEST_F(FileUtilsTest, OnlyRegularFilesAreReadAndAFifoDoesNotBlock) {
  const std::string fifo = dir.file("Fonts/1.fnt");
  std::filesystem::create_directories(dir.file("Fonts"));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end, so
  // both must be refused by file type and not by trying to read.
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    LogCapture log;
    std::string out = "stale", error;
    // Starts true so that the false expected below can only come from readFile.
    bool read = true;
    EXPECT_TRUE(enginetest::returnsWithoutAWriter(fifo, [&] { read = files.readFile(path, out, error); }))
        << "the open waited for a writer";
    EXPECT_FALSE(read);
    EXPECT_EQ(out, "");
    EXPECT_EQ(error, "not a regular file");
  }
}

// A file is refused from its size before a byte of it is read: a sparse
// 2.5 GB level once cost a 5 GB peak, and under a memory limit an abort.
TEST_F(FileUtilsTest, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
  const std::string huge = dir.write("huge.bin", "");
  // The ull suffix matters: 2500 * 1024 * 1024 is 2,621,440,000, more than a 32-bit int holds.
  std::filesystem::resize_file(huge, 2500ull * 1024 * 1024);
  const std::string small = dir.write("small.txt", "0123456789");
  // The small file has 10 bytes: a limit of 10 reads it and 9 refuses it, so the limit itself is
  // still allowed.
  struct Case {
    std::string path;
    size_t limit;
    bool read;
  } cases[] = {{huge, FileUtils::kMaxReadBytes, false}, {small, 10, true}, {small, 9, false}};
  for (const Case& c : cases) {
    std::string out = "stale", error;
    EXPECT_EQ(files.readFile(c.path, out, error, c.limit), c.read) << c.path << " " << c.limit;
    if (!c.read) {
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with the words.
      EXPECT_EQ(error.rfind("too large to read", 0), 0u) << error;
      EXPECT_EQ(out, "");
    }
  }
}

}  // namespace
