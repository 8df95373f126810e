#include "tests/camera/device/CameraTestSupport.h"

#include <cstring>
#include <vector>

#include "camera/device/DisplayConversion.h"
#include "camera/device/FrameBuffers.h"

TEST(FrameBuffersTest, BuffersAreKeptAcrossModesThatFit)
{
    OFrameBuffers buffers;
    ASSERT_TRUE(buffers.Allocate(8, 16, 640, 480));
    EXPECT_EQ(buffers.streamBufferSize, 640u * 484u);
    EXPECT_EQ(buffers.frameSize, 2u * 640u * 484u);
    EXPECT_EQ(buffers.frameCount, 2);
    EXPECT_EQ(buffers.currentFrame, buffers.frames[0]);
    ASSERT_NE(buffers.displayCopy, nullptr);
    ASSERT_NE(buffers.frames[1], nullptr);
    EXPECT_EQ(buffers.frames[2], nullptr);
    uint8_t* const stream = buffers.streamBuffer;
    uint8_t* const frame = buffers.frames[0];

    // An 8-bit mode of the same size keeps the buffers and drops the display copy.
    ASSERT_TRUE(buffers.Allocate(8, 8, 640, 480));
    EXPECT_EQ(buffers.streamBuffer, stream);
    EXPECT_EQ(buffers.frames[0], frame);
    EXPECT_EQ(buffers.displayCopy, nullptr);

    // Back to 16 bits, or a smaller mode: the display copy comes back, nothing else changes.
    ASSERT_TRUE(buffers.Allocate(8, 16, 320, 240));
    EXPECT_EQ(buffers.streamBuffer, stream);
    EXPECT_EQ(buffers.frames[0], frame);
    EXPECT_NE(buffers.displayCopy, nullptr);
    EXPECT_EQ(buffers.frameSize, 2u * 640u * 484u);

    // A colour mode needs a larger bitmap: everything is made anew for it.
    ASSERT_TRUE(buffers.Allocate(24, 8, 640, 480));
    EXPECT_EQ(buffers.streamBufferSize, 3u * 640u * 484u);
    EXPECT_EQ(buffers.frameSize, 640u * 484u);
    EXPECT_EQ(buffers.displayCopy, nullptr);
    EXPECT_EQ(buffers.currentFrame, buffers.frames[0]);

    buffers.Free();
    EXPECT_EQ(buffers.streamBuffer, nullptr);
    EXPECT_EQ(buffers.currentFrame, nullptr);
    EXPECT_EQ(buffers.frames[0], nullptr);
    EXPECT_EQ(buffers.frames[1], nullptr);
    EXPECT_EQ(buffers.streamBufferSize, 0u);
    EXPECT_EQ(buffers.frameSize, 0u);
}

// The DLL writes the bitmap with rows padded to four bytes: a narrow, tall mode must still have room for
// every padded row, not only for width x height.
TEST(FrameBuffersTest, StreamBufferHoldsTheBitmapsPaddedRows)
{
    struct Case
    {
        uint32_t bitmapBits, width, height;
    };
    for (const Case c : {Case{8, 5, 100}, Case{8, 1, 64}, Case{24, 3, 200}, Case{8, 641, 2000}})
    {
        OFrameBuffers buffers;
        ASSERT_TRUE(buffers.Allocate(c.bitmapBits, 8, c.width, c.height));
        const uint32_t stride = (c.width * c.bitmapBits + 31) / 32 * 4;
        EXPECT_GE(buffers.streamBufferSize, stride * c.height) << c.bitmapBits << " bits, " << c.width << " x " << c.height;
    }
}

TEST(FrameBuffersTest, FailedAllocationLeavesNoSizes)
{
    OFrameBuffers buffers;
    // 3.6 GB of stream buffer cannot exist in a 32-bit process.
    EXPECT_FALSE(buffers.Allocate(32, 32, 30000, 29996));
    EXPECT_EQ(buffers.streamBufferSize, 0u);
    EXPECT_EQ(buffers.frameSize, 0u);
}

// Sizes whose products pass 4 GB must not wrap into small buffers that the DLL would overrun, nor
// into sizes that the buffers already held seem to cover.
TEST(FrameBuffersTest, ModeTooLargeToCountIsRefused)
{
    const struct
    {
        const char* what;
        uint32_t bitmapBits, depth, width, height;
    } cases[] = {
        {"stream buffer of exactly 4 GB", 8, 8, 65536, 65532},
        {"frames of 8 GB", 8, 16, 65536, 65532},
        {"colour bitmap of 12 GB", 24, 8, 65535, 65535},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OFrameBuffers fresh;
        EXPECT_FALSE(fresh.Allocate(c.bitmapBits, c.depth, c.width, c.height));
        EXPECT_EQ(fresh.streamBufferSize, 0u);
        EXPECT_EQ(fresh.frameSize, 0u);

        OFrameBuffers held;
        ASSERT_TRUE(held.Allocate(8, 16, 64, 48));
        EXPECT_FALSE(held.Allocate(c.bitmapBits, c.depth, c.width, c.height));
        EXPECT_EQ(held.streamBufferSize, 0u);
        EXPECT_EQ(held.frameSize, 0u);
    }
}

namespace
{
class DisplayTest : public CameraTest
{
protected:
    // A current W x H Mono16 camera with buffers for it, without any DLL.
    void MakeCamera(int interfaceType, uint32_t width, uint32_t height, int effectiveDepth)
    {
        OCameraManager& manager = Manager();
        manager.m_cameras.clear();
        manager.m_cameras.emplace_back();
        manager.m_cameras[0].params.reset(new CameraParams);
        std::memset(manager.m_cameras[0].params.get(), 0, sizeof(CameraParams));
        VideoModeInfo& mode = manager.m_cameras[0].params->modes[0];
        mode.width = mode.maxWidth = static_cast<uint16_t>(width);
        mode.height = mode.maxHeight = static_cast<uint16_t>(height);
        mode.depth = 16;
        mode.bitmapBits = 8;
        manager.m_currentIndex = 0;
        manager.m_interfaceType = interfaceType;
        manager.m_effectiveDepth = effectiveDepth;
        ASSERT_TRUE(manager.m_frameBuffers.Allocate(8, 16, width, height));
    }

    // Source row r of the current frame gets samples base + 16 r + x.
    void FillFrame(uint32_t width, uint32_t rows, int base)
    {
        int16_t* samples = reinterpret_cast<int16_t*>(Manager().m_frameBuffers.currentFrame);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t x = 0; x < width; ++x)
                samples[r * width + x] = static_cast<int16_t>(base + 16 * r + x);
    }
};
}

TEST_F(DisplayTest, UsbFrameSkipsServiceRowsAndTurnsBottomUp)
{
    const uint32_t w = 4, h = 3;
    MakeCamera(1, w, h, 12);
    FillFrame(w, h + 4, 0x0A00);
    Manager().ConvertCurrentFrame();
    const uint8_t* out = Manager().m_frameBuffers.displayCopy;
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t x = 0; x < w; ++x)
        {
            const int sample = 0x0A00 + 16 * static_cast<int>(2 + h - 1 - r) + static_cast<int>(x);
            EXPECT_EQ(out[r * w + x], static_cast<uint8_t>(sample >> 4)) << r << "," << x;
        }
}

TEST_F(DisplayTest, OtherCameraStartsAtTheLastRowAndDepth8KeepsTheLowByte)
{
    const uint32_t w = 5, h = 2;
    MakeCamera(0, w, h, 8);
    FillFrame(w, h, 0x7F30);
    Manager().ConvertCurrentFrame();
    const uint8_t* out = Manager().m_frameBuffers.displayCopy;
    // Output rows are DIB rows: 5 pixels padded to 8 bytes, so a width that is not a multiple of 4
    // is not drawn sheared.
    const uint32_t stride = 8;
    EXPECT_EQ(out[0], 0x40);            // source row 1, x 0: 0x7F40
    EXPECT_EQ(out[stride + 4], 0x34);   // source row 0, x 4: 0x7F34
    for (uint32_t pad = w; pad < stride; ++pad)
        EXPECT_EQ(out[pad], 0);
    EXPECT_EQ(out[stride * h], 0);
}

TEST_F(DisplayTest, NegativeSamplesShiftAsSigned)
{
    MakeCamera(0, 1, 1, 12);
    *reinterpret_cast<int16_t*>(Manager().m_frameBuffers.currentFrame) = static_cast<int16_t>(0xF123);
    Manager().ConvertCurrentFrame();
    EXPECT_EQ(Manager().m_frameBuffers.displayCopy[0], 0x12);
}

TEST_F(DisplayTest, ModeLargerThanTheBuffersIsNotConverted)
{
    MakeCamera(0, 4, 3, 12);
    VideoModeInfo& mode = Manager().m_cameras[0].params->modes[0];
    mode.width = mode.maxWidth = 400;
    mode.height = mode.maxHeight = 300;
    FillFrame(4, 3, 0x100);
    Manager().ConvertCurrentFrame();
    EXPECT_EQ(Manager().m_frameBuffers.displayCopy[0], 0);
}

TEST_F(DisplayTest, GreyBitmapHeaderIsReusedWhileTheModeFits)
{
    MakeCamera(0, 6, 5, 12);
    OCameraManager& manager = Manager();
    manager.CreateBitmapInfo();
    ASSERT_NE(manager.m_displayInfo, nullptr);
    const BITMAPINFOHEADER& header = manager.m_displayInfo->bmiHeader;
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 6);
    EXPECT_EQ(header.biHeight, 5);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biSizeImage, 30u);
    EXPECT_EQ(header.biClrUsed, 256u);
    const RGBQUAD& grey = manager.m_displayInfo->bmiColors[200];
    EXPECT_EQ(grey.rgbBlue, 200);
    EXPECT_EQ(grey.rgbGreen, 200);
    EXPECT_EQ(grey.rgbRed, 200);
    EXPECT_EQ(grey.rgbReserved, 0);

    const BITMAPINFO* first = manager.m_displayInfo;
    manager.CreateBitmapInfo();
    EXPECT_EQ(manager.m_displayInfo, first);

    manager.m_cameras[0].params->modes[0].bitmapBits = 24;
    manager.CreateBitmapInfo();
    ASSERT_NE(manager.m_displayInfo, nullptr);
    EXPECT_EQ(manager.m_displayInfo->bmiHeader.biBitCount, 24);
    EXPECT_EQ(manager.m_displayInfo->bmiHeader.biClrUsed, 0u);
    EXPECT_EQ(manager.m_displayInfo->bmiHeader.biSizeImage, 90u);
}

// The picture draws its own copy: the header with its palette and the pixels it describes, taken together,
// so that a later mode change reaches neither; a header larger than the buffers takes nothing.
TEST_F(DisplayTest, DisplayFrameCopiesTheHeaderWithItsImage)
{
    const uint32_t w = 5, h = 2;
    MakeCamera(0, w, h, 8);
    OCameraManager& manager = Manager();
    manager.CreateBitmapInfo();
    FillFrame(w, h, 0x7F30);
    manager.ConvertCurrentFrame();
    ODisplayFrame frame;
    ASSERT_TRUE(manager.CopyDisplayFrame(frame));
    ASSERT_NE(frame.Info(), nullptr);
    EXPECT_NE(frame.Info(), manager.m_displayInfo);
    EXPECT_EQ(frame.Width(), 5);
    EXPECT_EQ(frame.Height(), 2);
    EXPECT_EQ(frame.Info()->bmiColors[200].rgbGreen, 200);
    const uint32_t stride = 8;
    EXPECT_EQ(std::memcmp(frame.Pixels(), manager.m_frameBuffers.displayCopy, stride * h), 0);

    // A larger scan area while the buffers stay as they are until the stream starts anew.
    VideoModeInfo& mode = manager.m_cameras[0].params->modes[0];
    mode.width = mode.maxWidth = 400;
    mode.height = mode.maxHeight = 300;
    manager.CreateBitmapInfo();
    EXPECT_EQ(frame.Width(), 5);
    EXPECT_FALSE(manager.CopyDisplayFrame(frame));
    EXPECT_EQ(frame.Info(), nullptr);
}

namespace
{
// Source row r of the buffers' current frame gets samples base + 16 r + x.
void FillRows(OFrameBuffers& buffers, uint32_t width, uint32_t rows, int base)
{
    int16_t* samples = reinterpret_cast<int16_t*>(buffers.currentFrame);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t x = 0; x < width; ++x)
            samples[r * width + x] = static_cast<int16_t>(base + 16 * r + x);
}
} // namespace

// The capture thread's conversion: the samples copied under the lock, the image made from that copy (a frame
// that arrives meanwhile does not reach it) and handed over as the display copy without copying; an image made
// for a mode that changed meanwhile, or for display buffers made anew, is dropped and the display copy stays.
TEST(FrameConversionTest, ImageOfTheCopiedSamplesBecomesTheDisplayCopyWhileTheModeHolds)
{
    const DisplayGeometry usb12 = {4, 3, 2, 4};   // 4 x 3 after two service rows, 12 significant bits
    const struct Case
    {
        const char* what;
        DisplayGeometry current;   // at the hand-over
        uint32_t newDepth;         // > 0: buffers allocated anew for a 16 x 16 mode of this depth meanwhile
        bool handedOver;
        bool afterSmallerMode;     // the same conversion handed over an image of a 2 x 2 mode before
    } cases[] = {
        {"nothing changed", usb12, 0, true, false},
        {"another width and height", {3, 4, 2, 4}, 0, false, false},
        {"another depth", {4, 3, 2, 2}, 0, false, false},
        {"without service rows", {4, 3, 0, 4}, 0, false, false},
        {"display copy made anew, larger", usb12, 16, false, false},
        {"an 8-bit mode: no display copy", usb12, 8, false, false},
        // The buffers grew with the mode: the image is made anew at their size.
        {"after a smaller mode", usb12, 0, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OFrameBuffers buffers;
        OFrameConversion conversion;
        if (c.afterSmallerMode)
        {
            const DisplayGeometry small = {2, 2, 2, 4};
            ASSERT_TRUE(buffers.Allocate(8, 16, 2, 2));
            FillRows(buffers, 2, 2 + 4, 0x0300);
            ASSERT_TRUE(conversion.CopySamples(buffers, small));
            ASSERT_TRUE(conversion.Convert());
            ASSERT_TRUE(conversion.Publish(buffers, small));
        }
        ASSERT_TRUE(buffers.Allocate(8, 16, 4, 3));
        FillRows(buffers, 4, 3 + 4, 0x0A00);
        ASSERT_TRUE(conversion.CopySamples(buffers, usb12));
        // The next frame comes while the copy is converted.
        FillRows(buffers, 4, 3 + 4, 0x0500);
        ASSERT_TRUE(conversion.Convert());
        if (c.newDepth)
        {
            ASSERT_TRUE(buffers.Allocate(8, c.newDepth, 16, 16));
        }
        const uint8_t* before = buffers.displayCopy;
        std::vector<uint8_t> beforeBytes;
        if (before)
            beforeBytes.assign(before, before + buffers.streamBufferSize);

        EXPECT_EQ(c.handedOver, conversion.Publish(buffers, c.current));
        if (!c.handedOver)
        {
            EXPECT_EQ(before, buffers.displayCopy);
            if (before)
            {
                EXPECT_EQ(0, std::memcmp(before, beforeBytes.data(), beforeBytes.size()));
            }
            continue;
        }
        ASSERT_NE(nullptr, buffers.displayCopy);
        EXPECT_NE(before, buffers.displayCopy);
        for (uint32_t r = 0; r < 3; ++r)
            for (uint32_t x = 0; x < 4; ++x)
            {
                const int sample = 0x0A00 + 16 * static_cast<int>(2 + 3 - 1 - r) + static_cast<int>(x);
                EXPECT_EQ(static_cast<uint8_t>(sample >> 4), buffers.displayCopy[r * 4 + x]) << r << "," << x;
            }
        // Handed over once: a second hand-over without a new image changes nothing.
        const uint8_t* handed = buffers.displayCopy;
        EXPECT_FALSE(conversion.Publish(buffers, c.current));
        EXPECT_EQ(handed, buffers.displayCopy);
    }
}

// The image lies behind the service rows: a geometry fits the frame only with them, and a copy of one that
// does not fit reads nothing.
TEST(FrameConversionTest, GeometryFitsTheFrameWithItsServiceRows)
{
    OFrameBuffers buffers;
    ASSERT_TRUE(buffers.Allocate(8, 16, 4, 3));   // frames of 4 x (3 + 4) samples
    const struct
    {
        const char* what;
        DisplayGeometry geometry;
        bool fits;
    } cases[] = {
        {"all rows, no service rows", {4, 7, 0, 4}, true},
        {"one row more than the frame", {4, 8, 0, 4}, false},
        {"the image behind four service rows", {4, 3, 4, 4}, true},
        {"behind five service rows", {4, 3, 5, 4}, false},
        {"one row more behind four service rows", {4, 4, 4, 4}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fits, DisplayFits(buffers, c.geometry));
        OFrameConversion conversion;
        EXPECT_EQ(c.fits, conversion.CopySamples(buffers, c.geometry));
    }
}
