#include "calibrator/core/NarrowToWide.h"

#include <wx/strconv.h>

std::wstring NarrowToWide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    wxCSConv conv(wxFONTENCODING_CP1251);
    std::wstring out(text.size(), L'\0');
    // Code page 1251 is single-byte: one wide character per byte.
    size_t n = conv.ToWChar(&out[0], out.size(), text.data(), text.size());
    if (n == out.size())
        return out;
    // Some byte has no character in the code page: convert byte by byte so the rest survives.
    for (size_t i = 0; i < text.size(); ++i)
    {
        wchar_t ch = 0;
        out[i] = conv.ToWChar(&ch, 1, &text[i], 1) == 1 ? ch : L'\xFFFD';
    }
    return out;
}
