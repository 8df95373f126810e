#pragma once
// Held around every read and rewrite of the stored calibration data: copies of the program on one
// machine then never read a record or list that another is rewriting, nor rewrite it at once, and a
// rewrite may take away what an earlier one left unfinished (only a copy that was ended mid-rewrite
// leaves such a thing, since no other holds the lock meanwhile).
class StoreLock
{
public:
    StoreLock();
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // False when another copy kept the lock beyond any rewrite's length (a copy stopped in a debugger):
    // the operation goes on without it and leaves others' unfinished work alone.
    bool Held() const { return m_held; }

private:
    bool m_held;
};
