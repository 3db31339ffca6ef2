/*
 * Wraps SQLite's default file system in a table of forwarding functions and registers it as the
 * new default, so stores opened by ordinary code go through it. Open puts a wrapper in front of
 * the real file object, and kMethods unwraps it for each later call. The fault is looked up
 * through the static active_ pointer when a file is opened or written. Construction and
 * destruction swap the default, so one instance may live at a time.
 */
#pragma once

#include <sqlite3.h>

namespace engine::testing {

// Stands in as SQLite's default file system while it lives, passing everything to the real one
// but for the fault it is told to play: a test run as root cannot make a file read-only or a
// disk full for real. Close every store opened through it before it goes.
class FaultyVfs {
 public:
  enum class Fault {
    None,
    // The store file opens only for reading and no new file can be made.
    ReadOnly,
    // Every write fails as on a full disk.
    DiskFull,
    // The store file cannot be opened at all.
    CannotOpen,
  };

  FaultyVfs() {
    // Must run before the registration below, or the lookup would return this object and
    // forwarding would call itself.
    real_ = sqlite3_vfs_find(nullptr);
    active_ = this;
    // The copy brings along the version and path limit of the real file system; the fields that
    // differ are then replaced.
    vfs_ = *real_;
    vfs_.zName = "cockpit-faulty";
    vfs_.pNext = nullptr;
    vfs_.pAppData = nullptr;
    // SQLite allocates this many bytes per open file: the wrapper first, then room for the real
    // file system's own object.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = Open;
    // The forwarders hand over Real() and not the pointer they get, since the real functions
    // expect their own table.
    vfs_.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
      return Real()->xDelete(Real(), name, sync);
    };
    vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
      return Real()->xAccess(Real(), name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
      return Real()->xFullPathname(Real(), name, size, out);
    };
    vfs_.xRandomness = [](sqlite3_vfs*, int size, char* out) {
      return Real()->xRandomness(Real(), size, out);
    };
    vfs_.xSleep = [](sqlite3_vfs*, int micros) { return Real()->xSleep(Real(), micros); };
    vfs_.xCurrentTime = [](sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); };
    vfs_.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
      return Real()->xGetLastError(Real(), size, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
      return Real()->xCurrentTimeInt64(Real(), out);
    };
    // Set to null so that the real file system's system call table is not offered through this
    // one.
    vfs_.xSetSystemCall = nullptr;
    vfs_.xGetSystemCall = nullptr;
    vfs_.xNextSystemCall = nullptr;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // The real file system becomes the default again before active_ is cleared, because Real()
  // follows that pointer without a check.
  ~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    active_ = nullptr;
  }
  // SQLite holds the address of vfs_ and active_ that of the object, so it must not be copied.
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // Takes effect from the next call. DiskFull also hits files that are already open, while
  // ReadOnly and CannotOpen are looked at when a file is opened.
  void Play(Fault fault) { fault_ = fault; }
  // Syncs of any file asked for by the calling thread while a FaultyVfs lived.
  static int SyncsOnThisThread() { return syncs_; }

 private:
  // The base must come first, because SQLite passes a sqlite3_file pointer that is cast back to
  // this type.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  // One count per thread, and it is not reset between instances, so a test should compare the
  // values before and after.
  static inline thread_local int syncs_ = 0;

  static sqlite3_vfs* Real() { return active_->real_; }
  static Fault Current() { return active_ ? active_->fault_ : Fault::None; }
  static sqlite3_file* Inner(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* outFlags) {
    File* wrapper = reinterpret_cast<File*>(file);
    // Cleared first, since SQLite calls xClose even after a failed open if this is set. An early
    // return must leave nothing to close.
    wrapper->base.pMethods = nullptr;
    // The real object starts right behind the wrapper, in the extra space that szOsFile asked for.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (Current() == Fault::CannotOpen && mainDb) return SQLITE_CANTOPEN;
    if (Current() == Fault::ReadOnly) {
      // Stays 0 for a file without a name, as SQLite uses for temporary ones, so those are refused
      // like any new file.
      int exists = 0;
      if (name) Real()->xAccess(Real(), name, SQLITE_ACCESS_EXISTS, &exists);
      if (!exists) return SQLITE_CANTOPEN;
      // A request to write is turned into a read-only open and not refused: READWRITE with CREATE
      // becomes READONLY, and the other flags stay.
      if (flags & SQLITE_OPEN_READWRITE)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = Real()->xOpen(Real(), name, wrapper->real, flags, outFlags);
    // Follows the real file and not rc, so a failed open that still needs closing gets its xClose
    // passed on.
    if (wrapper->real->pMethods) wrapper->base.pMethods = &kMethods;
    return rc;
  }

  // The entries are positional and must keep the order of SQLite's struct. Version 3 includes the
  // shared memory and fetch calls, so the real file's methods must offer them too.
  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); },
      [](sqlite3_file* f, void* out, int size, sqlite3_int64 offset) {
        return Inner(f)->pMethods->xRead(Inner(f), out, size, offset);
      },
      [](sqlite3_file* f, const void* in, int size, sqlite3_int64 offset) {
        // Reading, truncating and syncing still work, so a store can roll back after the failed
        // write.
        if (Current() == Fault::DiskFull) return SQLITE_FULL;
        return Inner(f)->pMethods->xWrite(Inner(f), in, size, offset);
      },
      [](sqlite3_file* f, sqlite3_int64 size) {
        return Inner(f)->pMethods->xTruncate(Inner(f), size);
      },
      [](sqlite3_file* f, int flags) {
        // Counted before the call is passed on, so a sync that fails counts as well.
        ++syncs_;
        return Inner(f)->pMethods->xSync(Inner(f), flags);
      },
      [](sqlite3_file* f, sqlite3_int64* size) {
        return Inner(f)->pMethods->xFileSize(Inner(f), size);
      },
      [](sqlite3_file* f, int lock) { return Inner(f)->pMethods->xLock(Inner(f), lock); },
      [](sqlite3_file* f, int lock) { return Inner(f)->pMethods->xUnlock(Inner(f), lock); },
      [](sqlite3_file* f, int* out) {
        return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
      },
      [](sqlite3_file* f, int op, void* arg) {
        return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
      },
      [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); },
      [](sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); },
      [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Inner(f)->pMethods->xShmMap(Inner(f), page, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
      },
      [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); },
      [](sqlite3_file* f, int deleteFlag) {
        return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
      },
      [](sqlite3_file* f, sqlite3_int64 offset, int size, void** out) {
        return Inner(f)->pMethods->xFetch(Inner(f), offset, size, out);
      },
      [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Inner(f)->pMethods->xUnfetch(Inner(f), offset, page);
      },
  };

  // The file methods receive just the file, so they find the current fault through this pointer;
  // Current() reads None once it is null.
  static inline FaultyVfs* active_ = nullptr;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  Fault fault_ = Fault::None;
};

}  // namespace engine::testing
