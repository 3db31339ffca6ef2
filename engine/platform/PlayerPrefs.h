#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// The game's key-value preferences. Reads see writes at once; the frame loop calls Flush() at
// the end of every frame, so a write is on disk by the end of the frame it was made in. Save()
// puts it there at once. A key holds one type: reading it as another answers the default.
// A key read or written as another type than it holds is warned about once.
// Until UseFile() the store lives in memory (tests call UseMemory() to start clean).
// Safe to call from any thread.
class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, std::int32_t value);
  static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Commits every pending write now; false when they could not all be put on disk.
  static bool Save();
  // The end-of-frame commit; does nothing when nothing changed. A commit survives a killed
  // process at once; the sync that makes it survive a power cut starts here, off the frame's
  // thread, at most every kSyncSeconds of real time, and runs to its end at Sync().
  static void Flush();
  // Commits and puts everything on the disk itself: the loop calls it as the app goes to the
  // background, and closing the store does it too.
  static bool Sync();
  // Waits for a sync a frame started, without starting one.
  static void WaitForSync();
  static constexpr double kSyncSeconds = 5.0;
  static bool HasUnsavedChanges();
  // True while progress cannot be saved: the store file could not be opened for writing, or
  // the last save failed. The values stay in memory for the run.
  static bool SavingFailed();

  // Opens (or creates) a store file, committing and closing the current store first.
  static void UseFile(const std::filesystem::path& path);
  // The store file in the data dir: <data dir>/prefs.sqlite3.
  static void UseDataDir();
  // A fresh, empty store in memory.
  static void UseMemory();
  // Commits and closes the current store; an empty in-memory store takes its place.
  static void Close();
  // The open file, or empty when the store lives in memory.
  static std::filesystem::path StorePath();

  static constexpr const char* kFileName = "prefs.sqlite3";
};

}  // namespace engine
