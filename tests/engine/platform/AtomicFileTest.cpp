/*
 * Checks that an atomic write either replaces a file completely or leaves it as it was, with a
 * reason given. The tests look at the content, the permissions and the number of entries in the
 * directory, since a leftover temporary file would show up in that count.
 */
#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/testing/FileSizeLimit.h"
#include "engine/testing/Unprivileged.h"
#include "tests/engine/platform/FileTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FileTest;

TEST_F(FileTest, AtomicWriteReplacesTheFileWholeAndKeepsItsPermissions) {
  const fs::path file = dir / "side.json";
  std::string fault;
  ASSERT_TRUE(AtomicFile::Write(file, "new", fault)) << fault;
  EXPECT_EQ(Text(file), "new");
  // These bits are set by hand between the writes, so the second write has to carry them over to
  // the new content.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(AtomicFile::Write(file, "newer", fault)) << fault;
  EXPECT_EQ(Text(file), "newer");
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), 1);
}

TEST_F(FileTest, AtomicWriteGoesThroughALinkAndKeepsIt) {
  Put(dir / "real.json", "old");
  // The link target is relative, so it resolves beside the link and not from the working
  // directory.
  fs::create_symlink("real.json", dir / "link.json");
  std::string fault;
  ASSERT_TRUE(AtomicFile::Write(dir / "link.json", "new", fault)) << fault;
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_EQ(Text(dir / "real.json"), "new");
}

TEST_F(FileTest, AFailedAtomicWriteLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* name;
    std::function<bool(const fs::path&, std::string&)> write;
  };
  const Case cases[] = {
      {"full disk",
       [](const fs::path& file, std::string& fault) {
         // The text is 17 bytes against a limit of 3, so the write breaks off partway and not at
         // the opening.
         testing::FileSizeLimit full(3);
         return AtomicFile::Write(file, "longer than three", fault);
       }},
      {"read-only dir",
       [this](const fs::path& file, std::string& fault) {
         // Others may list and enter the directory but nobody may write to it, so no new entry can
         // be made there.
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
         bool written = false;
         {
           // Root ignores permission bits, so the write runs without those rights. The block ends
           // before the permissions are restored below.
           testing::Unprivileged nobody;
           written = AtomicFile::Write(file, "new", fault);
         }
         fs::permissions(dir, fs::perms::all);
         return written;
       }},
  };
  const fs::path file = dir / "side.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(file, "old");
    // The file itself is open to all, so a refusal in the second case comes from the directory.
    fs::permissions(file, fs::perms::all);
    std::string fault;
    EXPECT_FALSE(c.write(file, fault));
    EXPECT_FALSE(fault.empty());
    EXPECT_EQ(Text(file), "old");
    EXPECT_EQ(Entries(), 1);
  }
}

// Renaming over a pipe would destroy it, and opening one for writing can block without a reader,
// so the type must be checked first.
TEST_F(FileTest, AtomicWriteRefusesToReplaceAPipeOrADir) {
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir / "dir");
  for (const char* name : {"pipe", "dir"}) {
    SCOPED_TRACE(name);
    const auto type = fs::status(dir / name).type();
    std::string fault;
    EXPECT_FALSE(AtomicFile::Write(dir / name, "new", fault));
    EXPECT_EQ(fault, "it is not a regular file");
    EXPECT_EQ(fs::status(dir / name).type(), type);
  }
  EXPECT_EQ(Entries(), 2);
}

}  // namespace
}  // namespace engine
