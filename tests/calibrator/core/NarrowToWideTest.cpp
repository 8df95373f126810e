#include "calibrator/core/NarrowToWide.h"

#include <gtest/gtest.h>

TEST(NarrowToWide, CodePage1251OneCharacterPerByte)
{
    EXPECT_EQ(L"", NarrowToWide(""));
    EXPECT_EQ(L"C1234-01", NarrowToWide("C1234-01"));
    // "Камера №1" and the euro sign of the code page.
    EXPECT_EQ(L"\x041A\x0430\x043C\x0435\x0440\x0430 \x2116" L"1 \x20AC", NarrowToWide("\xCA\xE0\xEC\xE5\xF0\xE0 \xB9" "1 \x88"));
    // Every byte, including embedded zero and the byte the code page leaves undefined, keeps its place.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::wstring wide = NarrowToWide(all);
    ASSERT_EQ(256u, wide.size());
    EXPECT_EQ(L'\0', wide[0]);
    EXPECT_EQ(L'\x044F', wide[255]);
}
