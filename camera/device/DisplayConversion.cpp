/*
 * Turns frames of signed 16-bit samples into the padded, bottom-up 8-bit display image in three
 * steps on OFrameConversion. CopySamples copies the image rows out of the current frame, Convert
 * builds the image from that copy in a buffer the object owns, and Publish swaps that buffer with
 * the frame buffers' display copy. m_copied and m_converted enforce this order: Convert needs a
 * successful copy and Publish needs a conversion. Each conversion goes through an atomic function
 * pointer that a test may replace.
 */
#include "camera/device/DisplayConversion.h"

#include <atomic>
#include <cstring>
#include <new>

namespace
{
// Atomic, so a test can swap the converter while the capture thread is calling it.
std::atomic<SampleConverter> g_converter{&ConvertSamples};
}

bool DisplayFits(const OFrameBuffers& buffers, const DisplayGeometry& geometry)
{
    // Counted in 64 bits. For example, width 640, height 480 and firstRow 4 need (4+480)*640*2 =
    // 619520 bytes of frame, and 640*480 bytes of display copy.
    return buffers.displayCopy && buffers.currentFrame &&
           (static_cast<uint64_t>(geometry.firstRow) + geometry.height) * geometry.width * 2 <= buffers.frameSize &&
           static_cast<uint64_t>(DisplayStride(geometry.width)) * geometry.height <= buffers.streamBufferSize;
}

void ConvertSamples(const int16_t* rows, uint32_t width, uint32_t height, int shift, uint8_t* image)
{
    const uint32_t stride = DisplayStride(width);
    for (uint32_t r = 0; r < height; ++r)
    {
        // Bottom-up: output row r takes source row height-1-r, so with height 480, row 0 comes
        // from row 479.
        const int16_t* sourceRow = rows + static_cast<size_t>(height - 1 - r) * width;
        uint8_t* outputRow = image + static_cast<size_t>(r) * stride;
        for (uint32_t x = 0; x < width; ++x)
            outputRow[x] = static_cast<uint8_t>(sourceRow[x] >> shift);
        // Zeroes the padding: width 638 has stride 640, so the last 2 bytes of each row are set to
        // 0.
        std::memset(outputRow + width, 0, stride - width);
    }
}

void ConvertForDisplay(const int16_t* rows, uint32_t width, uint32_t height, int shift, uint8_t* image)
{
    g_converter.load()(rows, width, height, shift, image);
}

SampleConverter SetSampleConverterForTests(SampleConverter converter)
{
    // Null puts ConvertSamples back; the converter that was in place is returned either way.
    return g_converter.exchange(converter ? converter : &ConvertSamples);
}

bool OFrameConversion::CopySamples(const OFrameBuffers& buffers, const DisplayGeometry& geometry)
{
    m_copied = false;
    m_converted = false;
    if (!DisplayFits(buffers, geometry))
        return false;
    const size_t samples = static_cast<size_t>(geometry.width) * geometry.height;
    try
    {
        // Kept from frame to frame: the same mode allocates nothing.
        m_samples.resize(samples);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    const int16_t* frame = reinterpret_cast<const int16_t*>(buffers.currentFrame);
    // An empty geometry copies nothing.
    if (samples)
        std::memcpy(m_samples.data(), frame + static_cast<size_t>(geometry.firstRow) * geometry.width,
                    samples * sizeof(int16_t));
    m_geometry = geometry;
    // The display copy's size is kept, so Convert makes its image the same size and Publish can
    // swap the two.
    m_bufferBytes = buffers.streamBufferSize;
    m_copied = true;
    return true;
}

bool OFrameConversion::Convert()
{
    m_converted = false;
    if (!m_copied)
        return false;
    // The image buffer is reused while the size matches and reallocated only when the display
    // copy's size has changed.
    if (!m_image || m_imageBytes != m_bufferBytes)
    {
        // Reset first, so a failed allocation leaves a null image of size 0, and the next Convert
        // tries again.
        m_image.reset();
        m_imageBytes = 0;
        try
        {
            m_image.reset(new uint8_t[m_bufferBytes]());
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        m_imageBytes = m_bufferBytes;
    }
    ConvertForDisplay(m_samples.data(), m_geometry.width, m_geometry.height, m_geometry.shift, m_image.get());
    m_converted = true;
    return true;
}

bool OFrameConversion::Publish(OFrameBuffers& buffers, const DisplayGeometry& current)
{
    // A changed geometry or a display copy of another size keeps the image here unpublished.
    if (!m_converted || !(current == m_geometry) || !DisplayFits(buffers, current) ||
        buffers.streamBufferSize != m_imageBytes)
        return false;
    // Both were made by new[] at the display copy's size, so the frame buffers may free either.
    uint8_t* image = m_image.release();
    m_image.reset(buffers.displayCopy);
    buffers.displayCopy = image;
    // Cleared, so the same image is not published twice.
    m_converted = false;
    return true;
}
