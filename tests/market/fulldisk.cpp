/*
 * Wraps SQLite's default file layer in a new one that passes every file call straight through,
 * except writes to write-ahead logs, which answer SQLITE_FULL while the shared flag is set. The
 * constructor copies the default layer and widens its per-file size to hold the wrapper followed
 * by the real file. It then swaps in the wrapping open and registers the copy as the new default;
 * the destructor unregisters it and clears the flag. Open marks each file as a log or not from its
 * open flags, so only log writes can fail. The flag is atomic because connections on other threads
 * read it while the test sets it.
 */
#include "fulldisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace {

// The layer that was the default when the constructor ran. Every passed-on call and open goes to
// it.
sqlite3_vfs* RealVfs = nullptr;
std::atomic<bool> Full{false};

// Our file, followed in the same allocation by the real layer's file.
struct TFile
{
    // Must come first, so that SQLite's sqlite3_file pointer is also a TFile pointer.
    sqlite3_file Base;
    // Points just past this struct, inside the same allocation.
    sqlite3_file* Real;
    // Set only for files opened with SQLITE_OPEN_WAL.
    bool Log;
};

sqlite3_file* Real(sqlite3_file* aFile)
{
    return reinterpret_cast<TFile*>(aFile)->Real;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    // Writes to the main database file and other non-log files always pass through.
    if (reinterpret_cast<TFile*>(f)->Log && Full.load())
        return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) { return Real(f)->pMethods->xShmMap(Real(f), i, s, e, p); }
int ShmLock(sqlite3_file* f, int o, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), o, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

// A version 3 table, so that the shared-memory and fetch entries are offered. Open uses it only
// when the real layer's methods are version 3 or higher.
const sqlite3_io_methods Methods = {3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
                                    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
                                    ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename aName, sqlite3_file* aFile, int aFlags, int* aOutFlags)
{
    auto* file = reinterpret_cast<TFile*>(aFile);
    // The real file sits in the bytes after TFile, made room for by the constructor's szOsFile.
    file->Real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->Log = (aFlags & SQLITE_OPEN_WAL) != 0;
    // Zeroed so that pMethods reads null when the real open fails.
    std::memset(file->Real, 0, static_cast<size_t>(RealVfs->szOsFile));
    const int result = RealVfs->xOpen(RealVfs, aName, file->Real, aFlags, aOutFlags);
    // Without the real layer's methods SQLite must not call ours either (no close after a failed open).
    file->Base.pMethods = file->Real->pMethods != nullptr && file->Real->pMethods->iVersion >= 3 ? &Methods : nullptr;
    // The real open succeeded with methods older than version 3. They are not passed on, so the
    // real file is closed here.
    if (file->Real->pMethods != nullptr && file->Base.pMethods == nullptr)
        file->Real->pMethods->xClose(file->Real);
    // A successful open with unusable methods becomes SQLITE_CANTOPEN; a failed open keeps its own
    // code.
    return file->Base.pMethods != nullptr ? result : (result == SQLITE_OK ? SQLITE_CANTOPEN : result);
}

// Static storage, because SQLite keeps the registered pointer until it is unregistered.
sqlite3_vfs Vfs;

} // namespace

TFullDisk::TFullDisk()
{
    // A null name asks SQLite for the current default layer.
    RealVfs = sqlite3_vfs_find(nullptr);
    if (RealVfs == nullptr)
        throw std::runtime_error("no SQLite file layer");
    Vfs = *RealVfs;
    // Each file's allocation holds TFile followed by the real layer's file.
    Vfs.szOsFile = static_cast<int>(sizeof(TFile)) + RealVfs->szOsFile;
    Vfs.zName = "quay-full-disk";
    Vfs.pNext = nullptr;
    Vfs.xOpen = Open;
    // The 1 makes this layer the default for connections opened after this point.
    sqlite3_vfs_register(&Vfs, 1);
}

TFullDisk::~TFullDisk()
{
    sqlite3_vfs_unregister(&Vfs);
    Full = false;
}

void TFullDisk::SetFull(bool aFull)
{
    Full = aFull;
}
