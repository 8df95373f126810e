#pragma once
// A frame size given on a bench's command line: "N" (square) or "WxH".
#include <cstdio>

// False when text is neither form or a side is below smallest.
inline bool ParseFrameSize(const char* text, int smallest, int& width, int& height)
{
    int w = 0, h = 0;
    char x = 0;
    const int fields = std::sscanf(text, "%d%c%d", &w, &x, &h);
    if (fields == 1)
        h = w;
    else if (fields != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < smallest || h < smallest)
        return false;
    width = w;
    height = h;
    return true;
}
