#include "sdk/common/SideFile.h"

#include <mutex>
#include <set>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Debug.h"
#include "engine/platform/SafeFile.h"
#include "sdk/common/StandIns.h"

namespace sdk {
namespace {

using Path = std::filesystem::path;

struct State {
  std::mutex mutex;
  // Files left as they were found: nothing is written over them in this run.
  std::set<Path> handsOff;
  // Paths whose last write failed and was warned about. A successful write takes the path out
  // again, so a later failure gets a new warning.
  std::set<Path> writeWarned;

  void Clear() {
    std::lock_guard lock(mutex);
    handsOff.clear();
    writeWarned.clear();
  }
};

State& state() {
  static State s;
  // Initialised once, on the first call, so the reset handler is in place before a path can enter
  // either set.
  static const bool registered = [] {
    StandIns::AddResetHandler("sdk.sidefile", [] { s.Clear(); });
    return true;
  }();
  (void)registered;
  return s;
}

void LeaveAlone(const Path& file, const SideFile::Owner& owner, const std::string& why) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    s.handsOff.insert(file);
  }
  engine::Debug::LogWarning(owner.label + ": " + file.string() + " " + why +
                            "; it is left as it is, " + owner.fallback + ", and " + owner.what +
                            " is kept in memory only for this run");
}

// When the move fails, the path must go to handsOff, or the next Write would replace the damaged
// file.
void Damaged(const Path& file, const SideFile::Owner& owner, const std::string& why) {
  Path target;
  std::string fault;
  if (!engine::SafeFile::MoveAside(file, target, fault)) {
    LeaveAlone(file, owner, "is damaged (" + why + ") and cannot be moved aside (" + fault + ")");
    return;
  }
  engine::Debug::LogWarning(owner.label + ": " + file.string() + " is damaged (" + why +
                            "); it is moved aside to " + target.string() + " and " +
                            owner.fallback);
}

}  // namespace

std::optional<nlohmann::json> SideFile::Read(
    const Path& file, const Owner& owner, const std::function<bool(const nlohmann::json&)>& valid) {
  const engine::SafeRead read = engine::SafeFile::Read(file, kMaxBytes);
  switch (read.status) {
    case engine::SafeReadStatus::Missing:
      return std::nullopt;
    case engine::SafeReadStatus::NotRegular:
      LeaveAlone(file, owner, "is " + read.fault);
      return std::nullopt;
    case engine::SafeReadStatus::Unreadable:
      LeaveAlone(file, owner, "cannot be read (" + read.fault + ")");
      return std::nullopt;
    case engine::SafeReadStatus::TooLarge:
      Damaged(file, owner, read.fault);
      return std::nullopt;
    case engine::SafeReadStatus::Ok:
      break;
  }
  // Caught before the parser, so that the warning says "empty" and not "not valid JSON".
  if (read.text.empty()) {
    Damaged(file, owner, "empty");
    return std::nullopt;
  }
  // The last argument turns parse exceptions off; bad text gives a discarded value instead.
  nlohmann::json root = nlohmann::json::parse(read.text, nullptr, false);
  if (root.is_discarded()) {
    Damaged(file, owner, "not valid JSON");
    return std::nullopt;
  }
  if (valid && !valid(root)) {
    Damaged(file, owner, "not " + owner.what);
    return std::nullopt;
  }
  return root;
}

bool SideFile::Write(const Path& file, const nlohmann::json& value, const Owner& owner) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.handsOff.count(file)) return false;
  }
  std::string fault;
  const bool written = engine::AtomicFile::Write(file, value.dump() + '\n', fault);
  std::lock_guard lock(s.mutex);
  if (written) {
    s.writeWarned.erase(file);
    return true;
  }
  // The insertion succeeds just for a path not yet in the set, which keeps repeated failures
  // quiet.
  if (s.writeWarned.insert(file).second) {
    engine::Debug::LogWarning(owner.label + ": cannot keep " + owner.what + " in " + file.string() +
                              " (" + fault + "); the file is left as it was");
  }
  return false;
}

}  // namespace sdk
