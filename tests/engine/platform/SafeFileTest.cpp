/*
 * Checks two file helpers on real paths in a temporary directory: SafeFile::Read, which must
 * answer for anything found at a path without hanging or changing it, and SafeFile::MoveAside,
 * which renames a damaged file without overwriting an earlier one. The reads are a table of cases,
 * each of which builds its own path and states the status and fault text it expects.
 */
#include "engine/platform/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/testing/Unprivileged.h"
#include "tests/engine/platform/FileTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FileTest;

struct ReadCase {
  const char* name;
  // Puts the thing to be read at the given path, or does nothing when the case is about its
  // absence.
  std::function<void(const fs::path&)> make;
  SafeReadStatus status;
  const char* fault;
  // Makes the read run as a user without special rights, for a case that root would not fail.
  bool unprivileged = false;
};

// Names the case in GoogleTest's failure messages, which would otherwise show raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

class SafeFileRead : public FileTest, public ::testing::WithParamInterface<ReadCase> {};

// The read limit, itself allowed: 16 bytes are read in full and 17 are too many. The expected text
// \"larger than 16 bytes\" spells the number out, so the two change together.
constexpr std::size_t kMax = 16;

TEST_P(SafeFileRead, AnswersWithoutWaitingAndLeavesTheFileAsItIs) {
  const fs::path file = dir / "side.json";
  GetParam().make(file);
  // Looks at the path itself, so the device case records a link here and must still find a link
  // after the read.
  const auto type = fs::symlink_status(file).type();
  SafeRead read;
  {
    std::optional<testing::Unprivileged> nobody;
    // Rights are dropped only until the block ends. The checks and the removal of the directory
    // run with the test's own rights again.
    if (GetParam().unprivileged) nobody.emplace();
    read = SafeFile::Read(file, kMax);
  }
  EXPECT_EQ(read.status, GetParam().status);
  EXPECT_NE(read.fault.find(GetParam().fault), std::string::npos) << read.fault;
  if (read.status != SafeReadStatus::Ok) {
    EXPECT_EQ(read.text, "");
  }
  EXPECT_EQ(fs::symlink_status(file).type(), type);
}

INSTANTIATE_TEST_SUITE_P(
    SafeFile, SafeFileRead,
    ::testing::Values(
        ReadCase{"Missing", [](const fs::path&) {}, SafeReadStatus::Missing, ""},
        ReadCase{"Full", [](const fs::path& f) { std::ofstream(f) << std::string(kMax, 'x'); },
                 SafeReadStatus::Ok, ""},
        ReadCase{"OneTooMany",
                 [](const fs::path& f) { std::ofstream(f) << std::string(kMax + 1, 'x'); },
                 SafeReadStatus::TooLarge, "larger than 16 bytes"},
        ReadCase{"Pipe", [](const fs::path& f) { mkfifo(f.c_str(), 0600); },
                 SafeReadStatus::NotRegular, "a named pipe"},
        ReadCase{"Dir", [](const fs::path& f) { fs::create_directory(f); },
                 SafeReadStatus::NotRegular, "a directory"},
        ReadCase{"Device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                 SafeReadStatus::NotRegular, "a device"},
        ReadCase{"Unreadable",
                 [](const fs::path& f) {
                   std::ofstream(f) << "{}";
                   // Leaves the file without read permission for anyone. Root ignores such bits,
                   // which is why this case asks for the unprivileged user. The expected text
                   // omits the first letter of the message, so its case does not matter.
                   fs::permissions(f, fs::perms::owner_write);
                 },
                 SafeReadStatus::Unreadable, "ermission denied", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTest, MoveAsideKeepsEveryDamagedCopy) {
  const fs::path file = dir / "side.json";
  for (const char* text : {"first", "second"}) {
    // The move has taken the file away, so the second round writes a new one under the same name.
    // Its copy must then find \".corrupt\" taken and go to \".corrupt.1\".
    Put(file, text);
    fs::path target;
    std::string fault;
    ASSERT_TRUE(SafeFile::MoveAside(file, target, fault)) << fault;
    EXPECT_EQ(Text(target), text);
  }
  EXPECT_EQ(Text(dir / "side.json.corrupt"), "first");
  EXPECT_EQ(Text(dir / "side.json.corrupt.1"), "second");
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace engine
