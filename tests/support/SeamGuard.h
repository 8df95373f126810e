#pragma once
// Sets a fault seam of the product code for one scope. The program's setting comes back when the scope
// ends, also when a failed assertion leaves the test early or an exception passes through it, so that no
// seam stays set for the tests that follow.
#include <functional>
#include <utility>

class SeamGuard
{
public:
    // A seam held in a variable: value now, the variable's earlier value at the end.
    template <class T, class V>
    SeamGuard(T& seam, V&& value) : m_restore([&seam, saved = seam] { seam = saved; })
    {
        seam = std::forward<V>(value);
    }

    // A seam set through a function: set(value) now, set(off) at the end.
    template <class Set, class V, class Off>
    SeamGuard(Set set, V&& value, Off off) : m_restore([set, off] { set(off); })
    {
        set(std::forward<V>(value));
    }

    ~SeamGuard() { m_restore(); }

    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;

private:
    std::function<void()> m_restore;
};
