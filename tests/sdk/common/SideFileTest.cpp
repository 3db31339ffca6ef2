/*
 * Checks how the SDK treats the small files it keeps its state in when they are damaged, foreign,
 * unreadable or cannot be written. An Owner describes one such file together with the calls that
 * read and write it, so the same tests run for the app-instance identifier and for consent.
 * Damaged files are moved aside and replaced, things that are not readable files stay untouched,
 * and a refused write leaves the old file whole while the run goes on from memory. The number of
 * warnings is checked throughout, since each fault may be reported only once.
 */
#include "sdk/common/SideFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/platform/Debug.h"
#include "engine/testing/FileSizeLimit.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"
#include "engine/testing/Unprivileged.h"
#include "sdk/ads/ConsentBackend.h"
#include "sdk/ads/ConsentInformation.h"
#include "sdk/ads/ConsentState.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/InstanceIdStore.h"
#include "sdk/common/StandIns.h"
#include "tests/sdk/TempDataDir.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;
using engine::testing::WarningCount;

// 32 characters like a generated identifier, so only its value tells the two apart.
constexpr const char* kStoredId = "feedfacefeedfacefeedfacefeedface";

// A side file's owner as the default face uses it.
struct Owner {
  const char* name;
  const char* file;
  std::string stored;  // a good file
  // What the SDK answers, read as it reads it.
  std::function<std::string()> read;
  // Whether a value is what the SDK answers when it could not use the file.
  bool (*isFallback)(const std::string& value);
  // Makes the SDK write its file.
  std::function<void()> write;
};

void PrintTo(const Owner& owner, std::ostream* out) {
  *out << owner.name;
}

const Owner kInstanceId{
    "InstanceId",
    analytics::AnalyticsBackend::kInstanceFileName,
    nlohmann::json{{"appInstanceId", kStoredId}}.dump(),
    [] { return analytics::InstanceIdStore::LoadOrCreate(); },
    [](const std::string& id) { return id.size() == 32 && id != kStoredId; },
    // Its file is written when the identifier is made, at the first read.
    [] { analytics::InstanceIdStore::LoadOrCreate(); },
};

// The write sets a status other than the stored one, so a write that got through shows in the
// file's text.
const Owner kConsent{
    "Consent",
    ads::ConsentBackend::kFileName,
    R"({"status": "Obtained"})",
    [] { return ads::ToString(ads::ConsentInformation::consentStatus()); },
    [](const std::string& status) { return status == "Unknown"; },
    [] { ads::ConsentState::Get().SetStatus(ads::ConsentStatus::NotRequired); },
};

class SideFiles : public ::testing::Test {
 protected:
  void SetUp() override { StandIns::SetFace(Face::Default); }

  fs::path Path(const std::string& name) const { return data.path() / name; }
  // A file that is missing or cannot be opened reads as an empty text.
  std::string Text(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Counts entries of the dir itself, so a leftover temporary or a moved file shows up here.
  int FilesInDir() const {
    return static_cast<int>(std::distance(fs::directory_iterator(data.path()), {}));
  }

  // Outlives the stepper, being declared first, so the dir is still there during the reset.
  testing::TempDataDir data;
  engine::testing::Stepper stepper;
};

struct Damage {
  const char* name;
  std::string text;
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

// Each text has to be bad for both owners. WrongShape is valid JSON that gives both keys the wrong
// type, and TooLarge is valid JSON padded with spaces beyond the limit.
const Damage kDamages[] = {
    {"Empty", ""},
    {"NotJson", "{\"appInstanceId\": \"ab"},
    {"WrongShape", R"({"status": 7, "appInstanceId": ["x"]})"},
    {"TooLarge", R"({"status": "Obtained", "appInstanceId": "feedface"})" +
                     std::string(SideFile::kMaxBytes, ' ')},
};

// Two owners times four damages gives eight tests.
class DamagedSideFile : public SideFiles,
                        public ::testing::WithParamInterface<std::tuple<Owner, Damage>> {};

TEST_P(DamagedSideFile, IsMovedAsideWithOneWarningAndAFreshOneTakesItsPlace) {
  const auto& [owner, damage] = GetParam();
  data.Write(owner.file, damage.text);
  EXPECT_TRUE(owner.isFallback(owner.read()));
  // The damaged file is out of the way after the first read, so this one must not add a second
  // warning.
  EXPECT_TRUE(owner.isFallback(owner.read())) << "and the same again, quietly";
  EXPECT_EQ(WarningCount(), 1);
  EXPECT_EQ(WarningCount(std::string("is damaged")), 1);
  EXPECT_EQ(WarningCount(Path(owner.file).string() + ".corrupt"), 1) << "the warning says where";
  EXPECT_EQ(Text(std::string(owner.file) + ".corrupt"), damage.text) << "nothing is lost";

  // For the identifier the reads above have already made the file; for consent this call makes it.
  owner.write();
  // With exceptions turned off, text that does not parse gives a discarded value, which is no
  // object, so the check fails instead of throwing.
  EXPECT_TRUE(nlohmann::json::parse(Text(owner.file), nullptr, false).is_object());
}

INSTANTIATE_TEST_SUITE_P(SideFiles, DamagedSideFile,
                         ::testing::Combine(::testing::Values(kInstanceId, kConsent),
                                            ::testing::ValuesIn(kDamages)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

class ForeignSideFile : public SideFiles, public ::testing::WithParamInterface<Owner> {};

TEST_P(ForeignSideFile, APipeIsReadWithoutWaitingAndLeftAsItIs) {
  const Owner& owner = GetParam();
  // An ordinary open for reading would block here, as nothing ever writes to the pipe.
  ASSERT_EQ(mkfifo(Path(owner.file).c_str(), 0600), 0);
  EXPECT_TRUE(owner.isFallback(owner.read()));
  owner.write();
  EXPECT_EQ(fs::status(Path(owner.file)).type(), fs::file_type::fifo);
  EXPECT_EQ(WarningCount("is a named pipe; it is left as it is"), 1);
  EXPECT_EQ(WarningCount(), 1) << "the write that follows is not attempted";
  // Only the pipe is there: nothing was moved aside and no temporary file was left.
  EXPECT_EQ(FilesInDir(), 1);
}

TEST_P(ForeignSideFile, ADirIsLeftAsItIs) {
  const Owner& owner = GetParam();
  fs::create_directory(Path(owner.file));
  // A file within shows that the dir was neither emptied nor replaced.
  data.Write(std::string(owner.file) + "/inside", "kept");
  EXPECT_TRUE(owner.isFallback(owner.read()));
  owner.write();
  EXPECT_EQ(Text(std::string(owner.file) + "/inside"), "kept");
  EXPECT_EQ(WarningCount("is a directory; it is left as it is"), 1);
}

TEST_P(ForeignSideFile, AnUnreadableFileIsLeftAsItIs) {
  const Owner& owner = GetParam();
  data.Write(owner.file, owner.stored);
  // Everyone may write to the dir, so the file could be renamed or replaced even without rights to
  // it. That it stays is the SDK's own restraint.
  fs::permissions(data.path(), fs::perms::all);
  fs::permissions(Path(owner.file), fs::perms::owner_write);
  {
    // Root would read the file in spite of its mode.
    engine::testing::Unprivileged nobody;
    EXPECT_TRUE(owner.isFallback(owner.read()));
    owner.write();
  }
  // Read back after the rights have returned, since the file's mode denies reading.
  EXPECT_EQ(Text(owner.file), owner.stored);
  EXPECT_EQ(WarningCount("cannot be read"), 1);
  EXPECT_EQ(WarningCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(SideFiles, ForeignSideFile, ::testing::Values(kInstanceId, kConsent),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a write cannot land: a full disk, a dir that cannot be written.
struct Refusal {
  const char* name;
  bool readOnlyDir;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

class RefusedSideFile : public SideFiles, public ::testing::WithParamInterface<Refusal> {
 protected:
  // Runs `step` where writes fail.
  void Refused(const std::function<void()>& step) {
    if (!GetParam().readOnlyDir) {
      // A size limit of zero stands in for the full disk and holds until this branch is left.
      engine::testing::FileSizeLimit full(0);
      step();
      return;
    }
    // Others may list and enter the dir but not create, rename or delete in it.
    fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    {
      engine::testing::Unprivileged nobody;
      step();
    }
    // The rights come back before the checks and before the dir is removed.
    fs::permissions(data.path(), fs::perms::owner_all);
  }
};

TEST_P(RefusedSideFile, TheOldConsentFileStaysWholeAndOneWarningSaysSo) {
  data.Write(kConsent.file, kConsent.stored);
  // The file itself stays writable, so in the read-only dir a write straight into it would succeed
  // and show up as a changed text.
  fs::permissions(Path(kConsent.file), fs::perms::all);
  Refused([] {
    // Two writes are refused in a row, yet only one warning is expected, and the later status is
    // the one that counts.
    ads::ConsentState::Get().SetStatus(ads::ConsentStatus::NotRequired);
    ads::ConsentState::Get().SetStatus(ads::ConsentStatus::Required);
  });
  EXPECT_EQ(Text(kConsent.file), kConsent.stored);
  EXPECT_EQ(FilesInDir(), 1) << "no temporary file is left behind";
  EXPECT_EQ(WarningCount("cannot keep the consent status in " + Path(kConsent.file).string()), 1);
  EXPECT_EQ(WarningCount(), 1);
  EXPECT_EQ(ads::ConsentInformation::consentStatus(), ads::ConsentStatus::Required)
      << "the run goes on with the status it was given";
}

TEST_P(RefusedSideFile, TheAppInstanceIdentifierStaysTheSameForTheRun) {
  std::string first;
  std::string second;
  Refused([&] {
    first = analytics::InstanceIdStore::LoadOrCreate();
    second = analytics::InstanceIdStore::LoadOrCreate();
  });
  EXPECT_EQ(first.size(), 32u);
  // No file could keep the first identifier, so the second call must have it from memory.
  EXPECT_EQ(first, second);
  EXPECT_EQ(FilesInDir(), 0);
  EXPECT_EQ(WarningCount("cannot keep the app-instance identifier"), 1);
}

INSTANTIATE_TEST_SUITE_P(SideFiles, RefusedSideFile,
                         ::testing::Values(Refusal{"FullDisk", false},
                                           Refusal{"ReadOnlyDir", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SideFiles, AGoodFileIsReadAndReplacedWhole) {
  data.Write(kConsent.file, kConsent.stored);
  data.Write(kInstanceId.file, kInstanceId.stored);
  EXPECT_EQ(kConsent.read(), "Obtained");
  EXPECT_EQ(kInstanceId.read(), kStoredId);
  kConsent.write();
  EXPECT_EQ(nlohmann::json::parse(Text(kConsent.file))["status"], "NotRequired");
  // Still the two files written above: replacing one leaves no temporary file and no moved copy.
  EXPECT_EQ(FilesInDir(), 2);
  EXPECT_EQ(WarningCount(), 0);
}

}  // namespace
}  // namespace sdk
