// A disk that fills up on demand, as SQLite meets it: while it is full, every write to a
// write-ahead log answers SQLITE_FULL, which is what SQLite's own file layer answers for ENOSPC.
// It is SQLite's default file layer for as long as it lives, so the store's connections (and the
// recorder's worker thread) use it without knowing. No root and no small file system needed.
#pragma once

class TFullDisk
{
public:
    TFullDisk();
    ~TFullDisk();
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    void SetFull(bool aFull);
};
