#pragma once
// The turn of a 16-bit frame into the 8-bit display image, and the capture thread's own copy of a frame,
// through which only the copying needs the frame lock: the conversion runs on the copy, without it.
#include <cstdint>
#include <memory>
#include <vector>

#include "camera/device/FrameBuffers.h"

// Where the image lies in a frame of samples and how its samples become bytes.
struct DisplayGeometry
{
    uint32_t width;
    uint32_t height;
    uint32_t firstRow;   // rows ahead of the image ("usb" service rows)
    int shift;           // right shift of each signed sample, then its low byte

    bool operator==(const DisplayGeometry& other) const
    {
        return width == other.width && height == other.height && firstRow == other.firstRow && shift == other.shift;
    }
};

// Bytes of one display row: an 8-bit DIB's rows are padded to whole DWORDs.
inline uint32_t DisplayStride(uint32_t width)
{
    return (width + 3) & ~3u;
}

// True when the buffers hold the frame (16-bit samples in) and its display image (one byte per pixel out).
bool DisplayFits(const OFrameBuffers& buffers, const DisplayGeometry& geometry);

// Writes height rows of width samples (rows top-down, one after the other) as the display image: bottom-up,
// each row padded to DisplayStride bytes, each byte the sample shifted right.
void ConvertSamples(const int16_t* rows, uint32_t width, uint32_t height, int shift, uint8_t* image);

// ConvertSamples, or the converter that a test put in its place: every conversion of the library runs
// through here.
void ConvertForDisplay(const int16_t* rows, uint32_t width, uint32_t height, int shift, uint8_t* image);
// Puts a test's converter in place of ConvertSamples (null: ConvertSamples again); returns the one before.
// Process-wide, not handed in: the conversion runs on the library's own capture thread, started by the
// camera manager, which the calibrator reaches only through the library's plain functions.
typedef void (*SampleConverter)(const int16_t* rows, uint32_t width, uint32_t height, int shift, uint8_t* image);
SampleConverter SetSampleConverterForTests(SampleConverter converter);

// The capture thread's copy of one frame and its display image. Both buffers are the thread's own until the
// image is handed over: the GUI thread never sees them, so only CopySamples and Publish, which read or
// replace the frame buffers, need the frame lock.
class OFrameConversion
{
public:
    // With the frame lock held: copies the image's rows of the current frame. False, with nothing to convert,
    // when there is no display copy, the buffers do not hold the geometry or memory ran out.
    bool CopySamples(const OFrameBuffers& buffers, const DisplayGeometry& geometry);
    // Without the lock: turns the copied samples into a display image in a buffer as large as the display
    // copy. False when memory for it ran out.
    bool Convert();
    // With the frame lock held: the image becomes the display copy, and the display copy this thread's buffer
    // for the next image; nothing is copied. False, changing nothing, when the mode changed since the copy
    // (another geometry) or the display copy was made anew at another size.
    bool Publish(OFrameBuffers& buffers, const DisplayGeometry& current);

private:
    DisplayGeometry m_geometry = {0, 0, 0, 0};
    bool m_copied = false;
    bool m_converted = false;
    std::vector<int16_t> m_samples;
    uint32_t m_bufferBytes = 0;          // the display copy's size at the copy
    std::unique_ptr<uint8_t[]> m_image;  // m_imageBytes, allocated as OFrameBuffers allocates its display copy
    uint32_t m_imageBytes = 0;
};
