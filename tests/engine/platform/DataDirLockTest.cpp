/*
 * Checks who may hold a data directory: one holder at a time, a second one told the pid and path,
 * and the directory free again after release or a kill. A forked child plays the other process,
 * and each test works in its own temporary directory.
 */
#include "engine/platform/DataDirLock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class DataDirLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so it needs a writable string, which afterwards holds the
    // real path.
    std::string pattern = (fs::temp_directory_path() / "cockpit-lock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_F(DataDirLockTest, ASecondCopyIsRefusedAndToldWhoHoldsTheDir) {
  // Neither level exists yet, so taking the lock has to create both.
  const fs::path data = dir / "new" / "data";
  auto first = std::make_unique<DataDirLock>(data);
  ASSERT_EQ(first->outcome(), DataDirLock::Outcome::Held) << first->message();
  EXPECT_TRUE(first->message().empty());

  DataDirLock second(data);
  EXPECT_TRUE(second.taken());
  EXPECT_NE(second.message().find("pid " + std::to_string(getpid())), std::string::npos)
      << second.message();
  EXPECT_NE(second.message().find(data.string()), std::string::npos) << second.message();

  first.reset();
  DataDirLock third(data);
  EXPECT_EQ(third.outcome(), DataDirLock::Outcome::Held) << third.message();
  // Released by hand while the object still lives, so the next lock cannot owe its success to a
  // destructor.
  third.Release();
  EXPECT_EQ(DataDirLock(data).outcome(), DataDirLock::Outcome::Held);
}

// The lock file a killed copy leaves behind, pid and all, stops no one.
TEST_F(DataDirLockTest, TheLockOfAKilledCopyBlocksNobody) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child takes the lock, reports one byte and sleeps until it is killed. It leaves through
  // _exit so that it does not run on into the parent's test code.
  if (child == 0) {
    DataDirLock lock(dir);
    if (write(ready[1], lock.taken() ? "n" : "y", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried the lock, so the refusal below does not depend on timing.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  {
    DataDirLock refused(dir);
    EXPECT_TRUE(refused.taken());
    EXPECT_NE(refused.message().find("pid " + std::to_string(child)), std::string::npos)
        << refused.message();
  }
  // SIGKILL runs no destructor, so the lock file stays. Waiting for the child makes sure its
  // descriptors are closed before the next try.
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  close(ready[0]);
  close(ready[1]);

  EXPECT_TRUE(fs::exists(dir / DataDirLock::kFileName));
  DataDirLock after(dir);
  EXPECT_EQ(after.outcome(), DataDirLock::Outcome::Held) << after.message();
}

// Something else where the lock file goes: no lock, a clear reason, and the caller may go on.
TEST_F(DataDirLockTest, ALockFileThatIsNoFileGivesNoLockButAReason) {
  // A directory under the lock file's name cannot be opened for writing, which makes locking fail
  // without another holder.
  fs::create_directory(dir / DataDirLock::kFileName);
  DataDirLock lock(dir);
  EXPECT_EQ(lock.outcome(), DataDirLock::Outcome::Unavailable);
  EXPECT_NE(lock.message().find("cannot lock"), std::string::npos) << lock.message();
  EXPECT_TRUE(fs::is_directory(dir / DataDirLock::kFileName));
}

}  // namespace
}  // namespace engine
