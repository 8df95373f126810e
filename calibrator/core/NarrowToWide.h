#pragma once

#include <string>

// Narrow text in code page 1251 (camera names, names in old archives) to a wide string, one byte to one
// wide character, no terminator added. A byte the code page leaves undefined becomes U+FFFD.
std::wstring NarrowToWide(const std::string& text);
