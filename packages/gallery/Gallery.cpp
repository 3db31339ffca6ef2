/*
 * Saves PNG images into album folders from a worker thread and reports the outcomes on the main
 * thread. Each request becomes a Job that Queue stamps with a report time and hands to Saves,
 * which holds it in two queues: one owns the jobs until they are reported, the other points to
 * those still to be written. The worker encodes and writes a job and marks it done; an
 * end-of-frame hook then reports the jobs that are due, from the front. One mutex guards both
 * queues and the done marks.
 */
#include "packages/gallery/Gallery.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"

namespace gallery {
namespace {

constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// The longest number, " (9999)", adds 7 bytes, so a numbered file name has at most 207.
constexpr size_t kMaxNameBytes = 200;

void Report(const Gallery::Callback& callback, const Gallery::Result& result) {
  if (!result.success) engine::Debug::LogWarning("Gallery: " + result.error);
  if (callback) callback(result);
}

// The number goes before the last dot: "a.b.png" with 2 gives "a.b (2).png", and a name without a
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
  // The x mode makes fopen fail with EEXIST when the file exists, so the check and the creation
  // are one step and no other writer can slip in between.
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes what is still buffered, so a full disk may show only here; the file is closed
  // even after a short write.
  const bool closed = std::fclose(f) == 0;
  if (written && closed) return true;
  // Kept before the remove, which may change errno itself. EIO stands in when the failure set
  // none, so the caller still has a reason to report.
  const int error = errno ? errno : EIO;
  std::remove(path.c_str());
  errno = error;
  return false;
}

// The file goes to `dir` under `file` (already safe) or the first free numbered name.
Gallery::Result Write(const std::vector<uint8_t>& png, const std::filesystem::path& dir,
                      const std::string& file) {
  if (png.size() < sizeof(kPngSignature) ||
      std::memcmp(png.data(), kPngSignature, sizeof(kPngSignature)) != 0)
    return {false, {}, "the bytes are not a PNG image; nothing saved"};
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return {false, {}, "cannot create the album " + dir.string() + ": " + error.message()};
  // Number 0 is the plain name. Only a taken name moves on to the next number; another error would
  // likely repeat, so it ends the search.
  for (int n = 0; n <= Gallery::kMaxNumber; ++n) {
    const std::filesystem::path path = dir / Numbered(file, n);
    errno = 0;
    if (WriteNew(path, png)) return {true, path, {}};
    if (errno != EEXIST)
      return {false, {}, "cannot write " + path.string() + ": " + std::strerror(errno)};
  }
  return {false,
          {},
          "every numbered name for " + file + " in " + dir.string() + " is taken; nothing saved"};
}

// One save. Made and destroyed on the main thread; between its queueing and `done` only the
// worker touches `png` and `result`, and nobody writes the rest.
struct Job {
  std::shared_ptr<const engine::Texture2D> image;  // encoded first, when there is one
  std::vector<uint8_t> png;
  std::filesystem::path dir;
  std::string file;
  Gallery::Callback callback;
  float reportAt = 0.0f;  // unscaled time
  bool done = false;      // under the mutex
  Gallery::Result result;
};

void Run(Job& job) {
  if (job.image) {
    job.png = job.image->EncodeToPNG();
    if (job.png.empty()) {
      job.result = {false, {}, "the image could not be encoded; nothing saved"};
      return;
    }
  }
  job.result = Write(job.png, job.dir, job.file);
  job.png = {};
}

// The worker and the saves not yet reported, oldest first.
class Saves {
 public:
  // Saves still queued are written here, but their callbacks are not called.
  ~Saves() { Stop(); }

  void Add(std::unique_ptr<Job> job) {
    // Taken before the pointer is moved away. It stays valid because asked_ owns the job until
    // Report takes it out, and that waits for done.
    Job& added = *job;
    {
      std::lock_guard lock(mutex_);
      asked_.push_back(std::move(job));
      todo_.push_back(&added);
    }
    if (StartWorker()) {
      wake_.notify_one();
      return;
    }
    // No thread to be had: the save is done here and now.
    Run(added);
    std::lock_guard lock(mutex_);
    // With no worker to take jobs, the last entry is still the one added above.
    todo_.pop_back();
    added.done = true;
  }

  // Reports, in order, every save due by `now` (all of them when `everything`).
  void Report(float now, bool everything) {
    for (;;) {
      std::unique_ptr<Job> job;
      {
        std::unique_lock lock(mutex_);
        // Only the front is tested, so a save is never reported ahead of an older one.
        if (asked_.empty() || (!everything && asked_.front()->reportAt > now)) return;
        // The wait releases the mutex, which the worker needs to mark the job done.
        finished_.wait(lock, [this] { return asked_.front()->done; });
        // Taken out of the queue and the lock dropped before the callback runs: Add locks the same
        // mutex, and a nested WaitForSaves must not find this job again.
        job = std::move(asked_.front());
        asked_.pop_front();
      }
      // The callback may ask for another save.
      gallery::Report(job->callback, job->result);
    }
  }

  // Every save written, the worker gone.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    // The worker has been joined, so a later Add can start a new one, which would quit as soon as
    // it ran out of work if the flag stayed set.
    stopping_ = false;
  }

 private:
  bool StartWorker() {
    if (worker_.joinable()) return true;
    try {
      worker_ = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
      // Stopping alone does not end the loop; the jobs left in the queue are written first.
      if (todo_.empty()) return;
      Job* job = todo_.front();
      todo_.pop_front();
      // Encoding and writing run unlocked, so the main thread can add saves meanwhile.
      lock.unlock();
      Run(*job);
      lock.lock();
      // The last touch of the job: once the lock is released, Report may destroy it.
      job->done = true;
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<std::unique_ptr<Job>> asked_;
  std::deque<Job*> todo_;
  bool stopping_ = false;  // under the mutex
  std::thread worker_;
};

Saves& saves() {
  static Saves s;
  return s;
}

void Settle() {
  // Reporting comes first because a callback may ask for another save; the loop runs until none is
  // left, and only then is the worker stopped.
  saves().Report(0.0f, true);
  saves().Stop();
}

void Queue(std::unique_ptr<Job> job) {
  engine::FrameHooks::AddShutdownHandler("gallery.saves", Settle);
  engine::FrameHooks::AddResetHandler("gallery.saves", Settle);
  engine::FrameHooks::Add(engine::FramePhase::EndOfFrame, "gallery.saves",
                          [] { saves().Report(engine::Time::unscaledTime(), false); });
  // A save asked for at 10.0 is due at 13.0, however soon the worker finishes it.
  job->reportAt = engine::Time::unscaledTime() + Gallery::kReportSeconds;
  saves().Add(std::move(job));
}

std::unique_ptr<Job> MakeJob(const std::string& album, const std::string& fileName,
                             const Gallery::Callback& callback) {
  auto job = std::make_unique<Job>();
  job->dir = Gallery::AlbumDir(album);
  job->file = Gallery::SafeName(fileName, "Image.png");
  job->callback = callback;
  return job;
}

}  // namespace

// Characters are replaced before the ends are trimmed, so "../x.png" becomes ".._x.png" and then
// "_x.png". A name of only dots and spaces, such as "..", gives the fallback, which is returned as
// it is.
std::string Gallery::SafeName(const std::string& name, const std::string& fallback) {
  std::string out;
  for (unsigned char c : name)
    out += (c < 0x20 || c == 0x7f || std::strchr("/\\:*?\"<>|", c)) ? '_' : static_cast<char>(c);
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
  std::unique_ptr<Job> job = MakeJob(album, fileName, callback);
  job->image = texture.Snapshot();
  Queue(std::move(job));
}

void Gallery::SaveImageToGallery(const std::vector<uint8_t>& png, const std::string& album,
                                 const std::string& fileName, const Callback& callback) {
  std::unique_ptr<Job> job = MakeJob(album, fileName, callback);
  // Copied, so the caller may change or drop its bytes at once.
  job->png = png;
  Queue(std::move(job));
}

void Gallery::WaitForSaves() {
  // Unlike Settle, this leaves the worker running for the next save.
  saves().Report(0.0f, true);
}

}  // namespace gallery
