// wxWidgets must be initialised for its conversions, images and configuration classes.
#include <gtest/gtest.h>

#include <wx/init.h>

#include "StoreSavingLoop.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    const int loop = RunStoreSavingLoopIfAsked(argc, argv);
    if (loop >= 0)
        return loop;
    return RUN_ALL_TESTS();
}
