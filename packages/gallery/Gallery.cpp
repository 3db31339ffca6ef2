/*
 * Writes PNG images into album folders under the data directory without replacing existing files.
 * A texture is encoded and passed to the byte overload, which checks the signature, creates the
 * folder and tries numbered names until an exclusive create succeeds. The outcome goes through
 * Report, which logs failures and calls the callback.
 */
#include "packages/gallery/Gallery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture2D.h"

namespace gallery {
namespace {

constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Applied before numbering, so the suffix " (9999)" can bring a name to 207 bytes.
constexpr size_t kMaxNameBytes = 200;

void Report(const Gallery::Callback& callback, Gallery::Result result) {
  if (!result.success) engine::Debug::LogWarning("Gallery: " + result.error);
  if (callback) callback(result);
}

// The number goes before the last dot: "a.b.png" with 2 becomes "a.b (2).png"; a name without a
// dot gets it at the end.
std::string Numbered(const std::string& file, int n) {
  if (n == 0) return file;
  const size_t dot = file.rfind('.');
  const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : file.substr(dot);
  return stem + " (" + std::to_string(n) + ")" + ext;
}

// Writes the bytes to a file that did not exist before; false with errno set otherwise.
bool WriteNew(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // Mode x makes the open fail with EEXIST when the file is there, so checking and creating are
  // one step and the save loop can tell a taken name from another error.
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (written && closed) return true;
  // The code is kept before remove can overwrite errno; EIO is used when the failed write or close
  // left it at zero.
  const int error = errno ? errno : EIO;
  std::remove(path.c_str());
  errno = error;
  return false;
}

}  // namespace

std::string Gallery::SafeName(const std::string& name, const std::string& fallback) {
  std::string out;
  for (unsigned char c : name)
    out += (c < 0x20 || c == 0x7f || std::strchr("/\\:*?\"<>|", c)) ? '_' : static_cast<char>(c);
  // Trimming follows replacement: "a:b. " ends up as "a_b", while "..." has nothing left and
  // yields the fallback.
  const size_t first = out.find_first_not_of(". ");
  if (first == std::string::npos) return fallback;
  out = out.substr(first, out.find_last_not_of(". ") - first + 1);
  if (out.size() > kMaxNameBytes) out.resize(kMaxNameBytes);
  return out;
}

std::filesystem::path Gallery::AlbumDir(const std::string& album) {
  return engine::Paths::DataDir() / SafeName(album, "Pictures");
}

void Gallery::SaveImageToGallery(const engine::Texture2D& texture, const std::string& album,
                                 const std::string& fileName, const Callback& callback) {
  const std::vector<uint8_t> png = texture.EncodeToPNG();
  if (png.empty()) {
    Report(callback, {false, {}, "the image could not be encoded; nothing saved"});
    return;
  }
  SaveImageToGallery(png, album, fileName, callback);
}

void Gallery::SaveImageToGallery(const std::vector<uint8_t>& png, const std::string& album,
                                 const std::string& fileName, const Callback& callback) {
  if (png.size() < sizeof(kPngSignature) ||
      std::memcmp(png.data(), kPngSignature, sizeof(kPngSignature)) != 0) {
    Report(callback, {false, {}, "the bytes are not a PNG image; nothing saved"});
    return;
  }
  const std::filesystem::path dir = AlbumDir(album);
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    Report(callback,
           {false, {}, "cannot create the album " + dir.string() + ": " + error.message()});
    return;
  }
  const std::string file = SafeName(fileName, "Image.png");
  for (int n = 0; n <= kMaxNumber; ++n) {
    const std::filesystem::path path = dir / Numbered(file, n);
    errno = 0;
    if (WriteNew(path, png)) {
      Report(callback, {true, path, {}});
      return;
    }
    // Only a taken name is worth another number; a full disk or denied access ends the save here.
    if (errno != EEXIST) {
      Report(callback, {false, {}, "cannot write " + path.string() + ": " + std::strerror(errno)});
      return;
    }
  }
  Report(callback,
         {false,
          {},
          "every numbered name for " + file + " in " + dir.string() + " is taken; nothing saved"});
}

}  // namespace gallery
