// While alive, every SQLite file opened goes through a layer over the system's one that can play a full
// disk: writes fail with SQLITE_FULL and the journal's index cannot grow, as on a disk with no space left.
// Reads, locks and syncs pass through unchanged.
#pragma once

#include <sqlite3.h>

// Registers a copy of the default VFS as the new default and wraps each file it opens, so code
// that names no VFS is covered without knowing it. SQLite calls plain functions, hence the static
// state, and only one instance may live at a time: a second would take this layer for the system's
// one and call itself without end. Connections opened before construction keep the VFS they
// started with.
class FullDiskVfs {
public:
    FullDiskVfs() {
        s_real = sqlite3_vfs_find(nullptr);
        // Entries not replaced below, such as those for deleting files or resolving paths, stay
        // the system's own.
        s_vfs = *s_real;
        s_vfs.zName = "tibbet-full-disk";
        // SQLite allocates this many bytes per file: our File first, the system's file object
        // right behind it.
        s_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
        s_vfs.xOpen = open;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~FullDiskVfs() {
        // The flag is static and outlives the object, so the next instance must not start with a
        // full disk.
        s_full = false;
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // Takes effect at once, also for files already open, because the methods read the flag on
    // every call.
    void setFull(bool full) { s_full = full; }

private:
    struct File {
        // Must stay the first member: SQLite passes a pointer to it, which real() casts back to
        // File.
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = s_real->xOpen(s_real, name, f->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so a null here
        // has to be passed on as null.
        if (!f->real->pMethods) {
            f->base.pMethods = nullptr;
            return rc;
        }
        // Copying keeps iVersion, by which SQLite tells whether the shared-memory and mapping
        // methods exist. The table is shared by all open files, so each wrapper looks up its own
        // file's real methods.
        s_methods = *f->real->pMethods;
        s_methods.xClose = [](sqlite3_file* x) { return real(x)->pMethods->xClose(real(x)); };
        s_methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
            return real(x)->pMethods->xRead(real(x), b, n, o);
        };
        // Refused before the real file is touched, so what it already holds stays as it was.
        s_methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
            return s_full ? SQLITE_FULL : real(x)->pMethods->xWrite(real(x), b, n, o);
        };
        s_methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) {
            return real(x)->pMethods->xTruncate(real(x), n);
        };
        s_methods.xSync = [](sqlite3_file* x, int fl) { return real(x)->pMethods->xSync(real(x), fl); };
        s_methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) {
            return real(x)->pMethods->xFileSize(real(x), n);
        };
        s_methods.xLock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xLock(real(x), l); };
        s_methods.xUnlock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xUnlock(real(x), l); };
        s_methods.xCheckReservedLock = [](sqlite3_file* x, int* r) {
            return real(x)->pMethods->xCheckReservedLock(real(x), r);
        };
        s_methods.xFileControl = [](sqlite3_file* x, int op, void* a) {
            return real(x)->pMethods->xFileControl(real(x), op, a);
        };
        s_methods.xSectorSize = [](sqlite3_file* x) { return real(x)->pMethods->xSectorSize(real(x)); };
        s_methods.xDeviceCharacteristics = [](sqlite3_file* x) {
            return real(x)->pMethods->xDeviceCharacteristics(real(x));
        };
        // Only calls that may grow the index are refused; with extend at 0 the system's method
        // still answers.
        s_methods.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** p) {
            if (s_full && extend) return SQLITE_IOERR_SHMSIZE;
            return real(x)->pMethods->xShmMap(real(x), page, size, extend, p);
        };
        s_methods.xShmLock = [](sqlite3_file* x, int o, int n, int fl) {
            return real(x)->pMethods->xShmLock(real(x), o, n, fl);
        };
        s_methods.xShmBarrier = [](sqlite3_file* x) { real(x)->pMethods->xShmBarrier(real(x)); };
        s_methods.xShmUnmap = [](sqlite3_file* x, int d) { return real(x)->pMethods->xShmUnmap(real(x), d); };
        s_methods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
            return real(x)->pMethods->xFetch(real(x), o, n, p);
        };
        s_methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
            return real(x)->pMethods->xUnfetch(real(x), o, p);
        };
        f->base.pMethods = &s_methods;
        return rc;
    }

    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline sqlite3_io_methods s_methods{};
    static inline bool s_full = false;
};
