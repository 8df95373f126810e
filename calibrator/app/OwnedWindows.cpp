/*
 * Searches this thread's top-level windows for one that a given window owns, stopping at the first
 * visible one that the filter accepts.
 */
#include "calibrator/app/OwnedWindows.h"

namespace
{
struct OwnedSearch
{
    HWND owner;
    bool (*accepts)(HWND);
    HWND found;
};

BOOL CALLBACK TakeOwnedWindow(HWND window, LPARAM search)
{
    OwnedSearch& s = *reinterpret_cast<OwnedSearch*>(search);
    if (GetWindow(window, GW_OWNER) != s.owner || !IsWindowVisible(window) || !s.accepts(window))
        return TRUE;
    s.found = window;
    // FALSE stops the enumeration, so found keeps the first match; with none it stays null.
    return FALSE;
}
}  // namespace

HWND FindOwnedWindow(HWND owner, bool (*accepts)(HWND window))
{
    OwnedSearch search{owner, accepts, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &TakeOwnedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
