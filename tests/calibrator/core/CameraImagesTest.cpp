/*
 * Exercises OCameraImages, a set of equally sized image blocks described by colour, bytes per
 * sample, bits per pixel, width, height and count. Init sizes every block at once. InitDeferred
 * only records the description, and MakeImage then builds blocks one at a time. Both refuse a
 * description whose size cannot be held, and they leave the set as it was. The tests read m_images
 * directly to check block sizes, and use a SeamGuard on CameraImagesTesting::FailBlockAllocation
 * to make a chosen allocation fail.
 */
#include "calibrator/core/CameraImages.h"
#include "tests/support/SeamGuard.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CameraImages, NewSetIsEmpty)
{
    OCameraImages set;
    EXPECT_EQ(0, set.GetCount());
    EXPECT_EQ(nullptr, set.GetImage(0));
    // Out-of-range reads on an empty set give null and zero instead of failing.
    EXPECT_EQ(0, set.GetPixel(0, 0, 0));
    EXPECT_EQ(0, set.GetTag());
}

TEST(CameraImages, InitSizesZeroFilledBlocks)
{
    OCameraImages set;
    // Each grey block holds 2 bytes × 4 × 2 = 16 bytes.
    ASSERT_TRUE(set.Init(false, 2, 12, 4, 2, 3));
    ASSERT_EQ(3, set.GetCount());
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(16u, set.m_images[i].size());
        for (unsigned char b : set.m_images[i])
            EXPECT_EQ(0, b);
    }
    EXPECT_EQ(nullptr, set.GetImage(3));
    EXPECT_EQ(nullptr, set.GetImage(-1));
    EXPECT_EQ(12, set.GetBitsPerPixel());
    // Image index 3 is past the last block, so the pixel reads as 0.
    EXPECT_EQ(0, set.GetPixel(0, 0, 3));
}

TEST(CameraImages, SecondInitKeepsBytesAndDropsTrailingBlocks)
{
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 1, 8, 2, 2, 3));
    set.GetImage(0)[3] = 7;
    set.GetImage(2)[0] = 9;
    // The same description keeps block contents, while reducing the count to 2 drops only block 2.
    ASSERT_TRUE(set.Init(false, 1, 8, 2, 2, 3));
    EXPECT_EQ(7, set.GetImage(0)[3]);
    ASSERT_TRUE(set.Init(false, 1, 8, 2, 2, 2));
    EXPECT_EQ(2, set.GetCount());
    EXPECT_EQ(7, set.GetImage(0)[3]);
}

TEST(CameraImages, RefusedDescriptionsLeaveTheSetUnchanged)
{
    struct Case { bool colour; int bytes, width, height, count; };
    const Case refused[] = {
        {false, 1, 640, 480, 0},
        {false, 0, 640, 480, 1},
        {false, 1, -1, -1, 1},        // two negative factors give a positive product
        {false, 2, -4, 2, -3},
        {false, 1, 65537, 65537, 1},  // the 32-bit product wraps to a small positive number
        {true, 2, 30000, 30000, 1},
        {false, 2147418113, 1718039348, 5, 1},  // the 64-bit product wraps to 4
        {true, 65536, 1342177280, 65536, 1},     // only the colour factor makes it wrap (negative)
    };
    for (const Case& c : refused)
    {
        OCameraImages set;
        // Each case starts from a fresh one-block 3x2 set with one marked byte, so any partial
        // change shows in the checks below.
        ASSERT_TRUE(set.Init(false, 1, 8, 3, 2, 1));
        set.GetImage(0)[5] = 1;
        EXPECT_FALSE(set.Init(c.colour, c.bytes, 8, c.width, c.height, c.count)) << c.width << "x" << c.height;
        EXPECT_EQ(1, set.GetCount());
        EXPECT_EQ(3, set.GetWidth());
        EXPECT_EQ(2, set.GetHeight());
        EXPECT_EQ(1, set.GetImage(0)[5]);
    }
}

TEST(CameraImages, PixelValuesByLayout)
{
    OCameraImages grey8;
    ASSERT_TRUE(grey8.Init(false, 1, 8, 2, 2, 1));
    // Grey pixels lie at y * width + x, so (1, 1) in a 2-wide image is byte 3.
    grey8.GetImage(0)[3] = 200;
    EXPECT_EQ(200, grey8.GetPixel(1, 1, 0));

    OCameraImages colour8;
    ASSERT_TRUE(colour8.Init(true, 1, 8, 1, 1, 1));
    const unsigned char rgb[] = {10, 20, 31};
    memcpy(colour8.GetImage(0), rgb, 3);
    // Colour channels are averaged: (10 + 20 + 31) / 3 = 61 / 3 = 20 in integer arithmetic.
    EXPECT_EQ(20, colour8.GetPixel(0, 0, 0));

    OCameraImages grey16;
    ASSERT_TRUE(grey16.Init(false, 2, 16, 2, 1, 1));
    const unsigned char samples[] = {0xFF, 0xFF, 0x34, 0x12};
    memcpy(grey16.GetImage(0), samples, 4);
    EXPECT_EQ(0xFFFF, grey16.GetPixel(0, 0, 0));  // the top bit is an intensity bit, not a sign
    // Samples are little-endian, so the bytes 34 12 read as 0x1234.
    EXPECT_EQ(0x1234, grey16.GetPixel(1, 0, 0));

    OCameraImages colour16;
    ASSERT_TRUE(colour16.Init(true, 2, 16, 1, 1, 1));
    const unsigned char bright[] = {0xFF, 0xFF, 0x00, 0x80, 0x01, 0x00};
    memcpy(colour16.GetImage(0), bright, 6);
    // Channels 0xFFFF, 0x8000 and 0x0001 sum to 98304, which is past 16 bits, yet the mean comes
    // out as 32768, so the sum is kept in a wider type.
    EXPECT_EQ((0xFFFF + 0x8000 + 1) / 3, colour16.GetPixel(0, 0, 0));
}

TEST(CameraImages, PackedColourIsHeldAsThreeByteSamples)
{
    // A 24-bit colour capture describes itself with 3 bytes per sample and writes 3 bytes per pixel.
    OCameraImages set;
    ASSERT_TRUE(set.Init(true, 3, 8, 4, 2, 1));
    // Three-byte samples report 1 byte per pixel, while the block still holds 4 × 2 × 3 = 24
    // bytes.
    EXPECT_EQ(1, set.GetBytesPerPixel());
    EXPECT_EQ(24u, set.m_images[0].size());
    set.GetImage(0)[21] = 30;
    set.GetImage(0)[22] = 60;
    set.GetImage(0)[23] = 90;
    // Pixel (3, 1) starts at (1 * 4 + 3) * 3 = 21, and its channels 30, 60 and 90 average to 60.
    EXPECT_EQ(60, set.GetPixel(3, 1, 0));
}

// A description the 32-bit process cannot hold (7.5 GB) is refused like an impossible one, before
// anything is allocated; running out of memory on the way is AllocationFailureLeavesTheSetAsItWas.
TEST(CameraImages, SetTooLargeToHoldIsRefused)
{
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 1, 8, 3, 2, 1));
    set.GetImage(0)[5] = 1;
    EXPECT_FALSE(set.Init(false, 2, 12, 8000, 8000, 59));
    // The earlier block keeps its marked byte, so the refusal came before any block was freed or
    // resized.
    EXPECT_EQ(1, set.GetCount());
    EXPECT_EQ(1, set.GetImage(0)[5]);
}

TEST(CameraImages, AllocationFailureLeavesTheSetAsItWas)
{
    struct Case
    {
        const char* name;
        int width, height, count, failingBlock;
    };
    const Case cases[] = {
        {"59 frames, the 31st fails", 64, 48, 59, 30},
        {"larger frames, first replacement", 8, 8, 3, 0},
        {"more frames of the same size", 3, 2, 4, 1},  // the kept blocks need no allocation
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OCameraImages set;
        ASSERT_TRUE(set.Init(false, 2, 12, 3, 2, 2));
        set.GetImage(1)[11] = 42;
        // The guard arms the chosen allocation failure for this iteration only and releases it at
        // the end of the loop body.
        const SeamGuard blockFails(CameraImagesTesting::FailBlockAllocation, c.failingBlock, -1);
        // Each case starts from two 12-byte blocks (2 × 3 × 2). After the failure, the count, the
        // size and the byte marked in block 1 must all be as before.
        EXPECT_FALSE(set.Init(false, 2, 12, c.width, c.height, c.count));
        EXPECT_EQ(2, set.GetCount());
        EXPECT_EQ(3, set.GetWidth());
        EXPECT_EQ(2, set.GetHeight());
        ASSERT_EQ(12u, set.m_images[1].size());
        EXPECT_EQ(42, set.GetImage(1)[11]);
    }
}

// A capture fills an empty set block by block, freeing its own frames as it goes: the set makes each
// block only when asked, and a block it cannot make leaves it empty again.
TEST(CameraImages, DeferredBlocksAreMadeOneAtATime)
{
    OCameraImages set;
    // Only the description is stored: 59 blocks of 2 × 4 × 3 = 24 bytes, none of them allocated
    // yet.
    ASSERT_TRUE(set.InitDeferred(false, 2, 12, 4, 3, 59));
    EXPECT_EQ(59, set.GetCount());
    EXPECT_EQ(24u, set.GetImageSize());
    for (int k = 0; k < 59; ++k)
        EXPECT_EQ(nullptr, set.GetImage(k)) << k;
    ASSERT_TRUE(set.MakeImage(7));
    ASSERT_NE(nullptr, set.GetImage(7));
    ASSERT_EQ(24u, set.m_images[7].size());
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(0, set.GetImage(7)[i]) << i;
    set.GetImage(7)[3] = 9;
    EXPECT_TRUE(set.MakeImage(7)) << "an existing block stays";
    EXPECT_EQ(9, set.GetImage(7)[3]);
    EXPECT_EQ(nullptr, set.GetImage(8));
    // Index 59 is one past the last block.
    EXPECT_FALSE(set.MakeImage(59));

    {
        // The guard is scoped to this block, so allocations after it are unaffected.
        const SeamGuard blockFails(CameraImagesTesting::FailBlockAllocation, 0, -1);
        EXPECT_FALSE(set.MakeImage(8));
    }
    EXPECT_EQ(0, set.GetCount());
}

TEST(CameraImages, DeferredInitRefusesLikeInitAndSizesASetWithBlocksAtOnce)
{
    OCameraImages empty;
    EXPECT_FALSE(empty.InitDeferred(false, 2, 12, 8000, 8000, 59));
    // A zero width is refused too, and the empty set keeps a count of 0.
    EXPECT_FALSE(empty.InitDeferred(false, 2, 12, 0, 3, 59));
    EXPECT_EQ(0, empty.GetCount());

    OCameraImages held;
    ASSERT_TRUE(held.Init(false, 1, 8, 3, 2, 1));
    held.GetImage(0)[5] = 1;
    // With blocks already held, the deferred form sizes every block now, so block 1 exists at once
    // and block 0 keeps its byte.
    ASSERT_TRUE(held.InitDeferred(false, 1, 8, 3, 2, 2));
    ASSERT_NE(nullptr, held.GetImage(1));
    EXPECT_EQ(1, held.GetImage(0)[5]);
}

TEST(CameraImages, GrowingKeepsSharedBytesAndZeroesTheRest)
{
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 1, 8, 2, 2, 1));
    set.GetImage(0)[3] = 7;
    // Growing from 2 × 2 to 4 × 2 keeps bytes by raw offset and not by pixel position: byte 3
    // stays at offset 3 although the row width doubled.
    ASSERT_TRUE(set.Init(false, 1, 8, 4, 2, 2));
    ASSERT_EQ(8u, set.m_images[0].size());
    EXPECT_EQ(7, set.GetImage(0)[3]);
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(0, set.GetImage(0)[i]);
    for (unsigned char b : set.m_images[1])
        EXPECT_EQ(0, b);
}
