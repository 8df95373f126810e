#include "camera/window/CaptionFit.h"

namespace
{
// A narrow text as an ANSI window shows it: read in the process's code page. The GDI's own narrow calls
// would read it in the font's code page instead (1252 for a Western font under a Russian locale).
std::wstring Shown(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                           static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(length > 0 ? length : 0));
    return wide;
}

SIZE Extent(HDC dc, const std::string& text)
{
    const std::wstring shown = Shown(text);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    return extent;
}

// A memory DC like the screen's with font selected, released with it.
class OTextDC
{
public:
    explicit OTextDC(HFONT font)
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        m_old = m_dc && font ? SelectObject(m_dc, font) : nullptr;
    }
    ~OTextDC()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
        if (m_dc)
            DeleteDC(m_dc);
    }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};
} // namespace

int DrawnTextWidth(HFONT font, const std::string& text)
{
    OTextDC memory(font);
    if (!memory.Get() || text.empty())
        return 0;
    const SIZE extent = Extent(memory.Get(), text);
    if (extent.cx <= 0 || extent.cy <= 0)
        return 0;
    // Room to spare on the right for whatever the last letter draws beyond the extent.
    const int width = extent.cx + extent.cy + 8, height = extent.cy;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (!bitmap)
        return extent.cx;
    HGDIOBJ oldBitmap = SelectObject(memory.Get(), bitmap);
    RECT all = {0, 0, width, height};
    FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory.Get(), TRANSPARENT);
    SetTextColor(memory.Get(), RGB(0, 0, 0));
    const std::wstring shown = Shown(text);
    TextOutW(memory.Get(), 0, 0, shown.c_str(), static_cast<int>(shown.size()));
    int right = extent.cx;
    for (int x = width - 1; x >= extent.cx && right == extent.cx; --x)
        for (int y = 0; y < height; ++y)
            if ((GetPixel(memory.Get(), x, y) & 0xFFFFFF) != 0xFFFFFF)
            {
                right = x + 1;
                break;
            }
    SelectObject(memory.Get(), oldBitmap);
    DeleteObject(bitmap);
    return right;
}

std::string FittedGroupCaption(HFONT font, const std::string& caption)
{
    if (caption.empty())
        return caption;
    const int needed = DrawnTextWidth(font, caption) + 1;
    OTextDC memory(font);
    std::string fitted = caption;
    // A blank is at least a pixel wide; a few always do.
    for (int blanks = 0; memory.Get() && blanks < 8 && Extent(memory.Get(), fitted).cx < needed; ++blanks)
        fitted += ' ';
    return fitted;
}
