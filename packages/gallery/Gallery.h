#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace gallery {

// The device's photo gallery: images go to <data dir>/<album>/<file>. A save never overwrites:
// when the name is taken the file gets a number before its extension, "name (1).png",
// "name (2).png" and so on. Album and file names are made safe first: path separators,
// control characters and :*?"<>| become '_' and leading or trailing dots and spaces go, so a
// name can never leave its album ("../x.png" is saved as "_x.png").
// Saves are encoded and written on the gallery's own worker thread, one after another in the
// order asked for, so the frame does not wait on the encoder or the disk.
class Gallery {
 public:
  struct Result {
    bool success = false;
    std::filesystem::path path;  // the file written
    std::string error;           // why nothing was written
  };
  // Called once per save on the main thread, in the order the saves were asked for: at the end
  // of the first frame kReportSeconds of unscaled time or more after the save was asked for
  // (waiting for the save there if it is not done yet, so when the report comes never depends
  // on the worker), or sooner when the gallery settles. An empty one is skipped.
  using Callback = std::function<void(const Result&)>;

  // The texture is saved as it is now; nothing is copied (Texture2D::Snapshot).
  static void SaveImageToGallery(const engine::Texture2D& texture, const std::string& album,
                                 const std::string& fileName, const Callback& callback = {});
  // The bytes must be a PNG file.
  static void SaveImageToGallery(const std::vector<uint8_t>& png, const std::string& album,
                                 const std::string& fileName, const Callback& callback = {});
  // Waits until every save asked for is on disk or has failed, and reports them all. The
  // gallery also settles so when the engine shuts down or resets, so nothing is lost at quit.
  static void WaitForSaves();

  static std::filesystem::path AlbumDir(const std::string& album);
  // `name` made safe as one path component; `fallback` when nothing is left of it.
  static std::string SafeName(const std::string& name, const std::string& fallback);

  static constexpr int kMaxNumber = 9999;  // the highest "(n)" tried before giving up
  static constexpr float kReportSeconds = 3.0f;
};

}  // namespace gallery
