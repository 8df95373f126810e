/*
 * Owns one heap block per buffer and keeps a process-wide atomic total of the bytes all buffers
 * hold, added in Allocate and subtracted in Release. A test countdown can make a chosen Allocate
 * throw after the old block is released.
 */
#include "camera/device/CaptureBuffer.h"

#include <atomic>
#include <cstring>
#include <new>
#include <utility>

namespace
{
std::atomic<int> g_failAllocation{-1};
std::atomic<size_t> g_liveBytes{0};

bool AllocationMustFail()
{
    int fail = g_failAllocation.load();
    // Decrements the countdown atomically while it is non-negative; the call that sees 0 fails and
    // leaves -1, so only one allocation fails per FailAllocation. With n = 2 the third Allocate
    // throws.
    while (fail >= 0 && !g_failAllocation.compare_exchange_weak(fail, fail - 1))
    {
    }
    return fail == 0;
}
}

OCaptureBuffer::OCaptureBuffer(OCaptureBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

OCaptureBuffer& OCaptureBuffer::operator=(OCaptureBuffer&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void OCaptureBuffer::Allocate(size_t bytes, uint8_t fill)
{
    Release();
    if (AllocationMustFail())
        throw std::bad_alloc();
    m_data = new uint8_t[bytes];
    m_size = bytes;
    g_liveBytes += bytes;
    std::memset(m_data, fill, bytes);
}

void OCaptureBuffer::Release()
{
    if (!m_data)
        return;
    delete[] m_data;
    g_liveBytes -= m_size;
    m_data = nullptr;
    m_size = 0;
}

void CaptureBufferTesting::FailAllocation(int n)
{
    g_failAllocation = n;
}

size_t CaptureBufferTesting::LiveBytes()
{
    return g_liveBytes;
}
