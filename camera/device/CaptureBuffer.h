// One buffer of the DAC capture (a frame or a service record), counted while it lives.
#pragma once

#include <cstddef>
#include <cstdint>

class OCaptureBuffer
{
public:
    OCaptureBuffer() = default;
    ~OCaptureBuffer() { Release(); }
    OCaptureBuffer(OCaptureBuffer&& other) noexcept;
    OCaptureBuffer& operator=(OCaptureBuffer&& other) noexcept;
    OCaptureBuffer(const OCaptureBuffer&) = delete;
    OCaptureBuffer& operator=(const OCaptureBuffer&) = delete;

    // Replaces the buffer by one of bytes bytes, each set to fill; throws std::bad_alloc when memory
    // runs out, leaving the buffer released.
    void Allocate(size_t bytes, uint8_t fill);
    void Release();
    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

// Process-wide, not handed in: the buffers are allocated by the camera library's capture, behind the
// library's plain functions, where no object of the calibrator reaches.
namespace CaptureBufferTesting
{
// Lets allocation number n from now on (0: the next one) fail as if memory had run out; -1 stops it.
void FailAllocation(int n);
// Bytes that capture buffers hold at this moment.
size_t LiveBytes();
}
