#include "calibrator/core/ImagesArchive.h"

#include "calibrator/core/DacSeriesLimit.h"
#include "calibrator/core/NarrowToWide.h"
#include "calibrator/core/ParallelDeflate.h"
#include "calibrator/core/WholeFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace
{
const int WrittenVersion = 6;
// Deflate cannot expand data by more than about 1032:1, so image bytes beyond that many times the
// compressed bytes of a file could only ever be zeros: such a header is refused before allocating.
const int64_t MaxInflateRatio = 1032;
const int64_t InflateSlack = 1 << 16;

void PutInt(std::vector<unsigned char>& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutText(std::vector<unsigned char>& out, const std::wstring& text)
{
    PutInt(out, static_cast<int32_t>(text.size()));
    for (wchar_t ch : text)
    {
        out.push_back(static_cast<unsigned char>(ch & 0xFF));
        out.push_back(static_cast<unsigned char>((ch >> 8) & 0xFF));
    }
}

uint32_t LittleEndian32(const unsigned char* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool WriteAll(std::ostream& out, const void* data, size_t size)
{
    if (size == 0)
        return true;
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

// Reads header fields and never past the end of the file.
class HeaderReader
{
public:
    HeaderReader(wxInputStream& in, int64_t length) : m_in(in), m_remaining(length) {}

    bool Int(int32_t& value)
    {
        unsigned char b[4];
        if (!Bytes(b, 4))
            return false;
        value = static_cast<int32_t>(LittleEndian32(b));
        return true;
    }

    bool Bytes(void* data, int64_t size)
    {
        if (size < 0 || size > m_remaining)
            return false;
        if (size == 0)
            return true;
        m_in.Read(data, static_cast<size_t>(size));
        if (m_in.LastRead() != static_cast<size_t>(size))
            return false;
        m_remaining -= size;
        return true;
    }

    // UTF-16LE text of count code units.
    bool WideText(int32_t count, std::wstring& text)
    {
        if (count < 0 || int64_t(count) * 2 > m_remaining)
            return false;
        std::vector<unsigned char> raw(size_t(count) * 2);
        if (!Bytes(raw.data(), int64_t(raw.size())))
            return false;
        text.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            text[size_t(i)] = static_cast<wchar_t>(raw[2 * size_t(i)] | raw[2 * size_t(i) + 1] << 8);
        return true;
    }

    // Code page 1251 text of count bytes.
    bool NarrowText(int32_t count, std::wstring& text)
    {
        if (count < 0 || count > m_remaining)
            return false;
        std::string raw(size_t(count), '\0');
        if (!Bytes(&raw[0], count))
            return false;
        text = NarrowToWide(raw);
        return true;
    }

    int64_t Remaining() const { return m_remaining; }

private:
    wxInputStream& m_in;
    int64_t m_remaining;
};

// Whether the exact product of the factors is positive: none is zero and an even number are negative.
bool ProductIsPositive(std::initializer_list<int32_t> factors)
{
    int negatives = 0;
    for (int32_t factor : factors)
    {
        if (factor == 0)
            return false;
        negatives += factor < 0;
    }
    return negatives % 2 == 0;
}

bool Inflatable(int64_t imageBytes, int64_t compressedBytes)
{
    return compressedBytes >= (INT64_MAX - InflateSlack) / MaxInflateRatio ||
           imageBytes <= compressedBytes * MaxInflateRatio + InflateSlack;
}

// Inflates the zlib stream that follows in the file straight into the set's blocks, each of which takes
// the first bytes of a frame of fileImageSize bytes. False unless the stream delivers every frame whole
// and ends with a matching checksum: zeros in place of the missing bytes would pass for a capture.
bool InflateImages(wxInputStream& file, OCameraImages& images, size_t fileImageSize)
{
    const size_t blockSize = images.GetImageSize();
    size_t frame = 0, done = 0;   // done: bytes of the current frame delivered
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return false;
    int result = Z_OK;
    try
    {
        std::vector<unsigned char> input(size_t(1) << 18);
        // Frame bytes the set does not hold, and any the stream carries beyond the last frame.
        std::vector<unsigned char> skipped(size_t(1) << 16);
        while (result != Z_STREAM_END)
        {
            if (s.avail_in == 0)
            {
                file.Read(input.data(), input.size());
                if (file.LastRead() == 0)
                    break;   // the file ends inside the stream
                s.next_in = input.data();
                s.avail_in = uInt(file.LastRead());
            }
            const bool inFrames = frame < images.m_images.size();
            const bool held = inFrames && done < blockSize;
            const size_t want = held ? blockSize - done
                                     : inFrames ? std::min(fileImageSize - done, skipped.size()) : skipped.size();
            s.next_out = held ? images.m_images[frame].data() + done : skipped.data();
            s.avail_out = uInt(std::min<size_t>(want, UINT_MAX));
            const uInt room = s.avail_out;
            result = inflate(&s, Z_NO_FLUSH);
            if (inFrames)
            {
                done += room - s.avail_out;
                if (done == fileImageSize)
                {
                    ++frame;
                    done = 0;
                }
            }
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                break;   // damage
        }
    }
    catch (const std::bad_alloc&)
    {
        result = Z_MEM_ERROR;
    }
    inflateEnd(&s);
    return result == Z_STREAM_END && frame == images.m_images.size();
}

void Report(const ArchiveMessageSink& report, ArchiveMessage::Kind kind)
{
    if (!report)
        return;
    if (kind == ArchiveMessage::FileBroken)
        report(ArchiveMessage{kind, wxTRANSLATE("File is broken."), wxTRANSLATE("Error")});
    else
        report(ArchiveMessage{kind, wxTRANSLATE("Camera name is empty. It's changed to \"DefaultCamera\"."),
                              wxTRANSLATE("Warning")});
}
} // namespace

bool WriteImagesArchive(const std::wstring& path, const OCameraImages& images, const std::wstring& cameraModel,
                        const std::wstring& controller, const std::vector<unsigned>& dacValues,
                        int additionalFrames, int delaySteps, bool phaseSignPlus, int capturingTimeMs,
                        OCaptureActivity* beside)
{
    WholeFile file(path, false);
    if (!file.IsOpen())
        return false;

    std::vector<unsigned char> header;
    PutInt(header, WrittenVersion);
    PutInt(header, images.IsColour() ? 1 : 0);
    PutInt(header, images.GetBytesPerPixel());
    PutInt(header, images.GetBitsPerPixel());
    PutInt(header, images.GetWidth());
    PutInt(header, images.GetHeight());
    PutInt(header, images.GetCount());
    PutText(header, cameraModel);
    PutText(header, controller);
    PutInt(header, static_cast<int32_t>(dacValues.size()));
    for (unsigned dac : dacValues)
        PutInt(header, static_cast<int32_t>(dac));
    PutInt(header, additionalFrames);
    PutInt(header, delaySteps);
    PutInt(header, phaseSignPlus ? 1 : 0);
    PutInt(header, capturingTimeMs);

    std::ostream& out = file.Stream();
    bool ok = WriteAll(out, header.data(), header.size());

    // The images as one run of bytes; a block shorter than the description (never made by Init) is
    // padded with zeros, never over-read.
    const size_t imageSize = images.GetImageSize();
    std::vector<DeflateSegment> segments;
    for (const ImageBlock& block : images.m_images)
    {
        const size_t have = block.size() < imageSize ? block.size() : imageSize;
        segments.push_back(DeflateSegment{block.data(), have});
        if (have < imageSize)
            segments.push_back(DeflateSegment{nullptr, imageSize - have});
    }
    ok = ok && ParallelDeflate(
                   segments, [&out](const unsigned char* data, size_t size) { return WriteAll(out, data, size); }, 0,
                   kDeflateChunkSize, beside);
    // An archive that stops early would still read, with zero frames: unless whole, none is left behind.
    return ok && file.Commit();
}

bool ReadImagesArchive(const std::wstring& path, OCameraImages& images, std::wstring& cameraModel,
                       std::wstring& controller, std::vector<unsigned>& dacValues, int& additionalFrames,
                       int& delaySteps, bool& phaseSignPlus, int& capturingTimeMs,
                       const ArchiveMessageSink& report)
{
    // wx would log its own errors for a missing file or a damaged zlib stream; the caller reports instead.
    wxLogNull noLog;
    auto broken = [&]() {
        Report(report, ArchiveMessage::FileBroken);
        return false;
    };
    wxFileInputStream file(path);
    const int64_t length = file.IsOk() ? int64_t(file.GetLength()) : -1;
    if (length < 0)
        return broken();

    HeaderReader header(file, length);
    int32_t version = 1, colour = 0, bytesPerSample = 0, bits = 12, width = 0, height = 0, count = 0;
    if (!header.Int(version) || !header.Int(colour) || !header.Int(bytesPerSample))
        return broken();
    if (version >= 4 && !header.Int(bits))
        return broken();
    if (!header.Int(width) || !header.Int(height) || !header.Int(count))
        return broken();

    // Everything is read into locals first: a refused file leaves the caller's state as it was.
    std::wstring model = cameraModel;
    std::wstring controllerName = controller;
    std::vector<unsigned> dacs;
    int frames = additionalFrames, delay = delaySteps, captureTime = 0;
    bool signPlus = phaseSignPlus;
    bool nameEmpty = false;

    if (version != 1)
    {
        int32_t nameLength = 0;
        if (!header.Int(nameLength) || nameLength < 0)
            return broken();
        if (nameLength == 0)
            nameEmpty = true;
        else if (!(version >= 6 ? header.WideText(nameLength, model) : header.NarrowText(nameLength, model)))
            return broken();
        if (version >= 6)
        {
            int32_t controllerLength = 0;
            if (!header.Int(controllerLength) || controllerLength < 0)
                return broken();
            if (controllerLength > 0 && !header.WideText(controllerLength, controllerName))
                return broken();
        }
        int32_t dacCount = 0;
        if (!header.Int(dacCount) || dacCount < 0 || int64_t(dacCount) * 4 > header.Remaining())
            return broken();
        // One read for the whole list: the file stream is unbuffered.
        std::vector<unsigned char> raw(size_t(dacCount) * 4);
        if (!header.Bytes(raw.data(), int64_t(raw.size())))
            return broken();
        dacs.resize(size_t(dacCount));
        for (size_t i = 0; i < dacs.size(); ++i)
            dacs[i] = LittleEndian32(&raw[4 * i]);
        int32_t value = 0;
        if (version >= 5)
        {
            if (!header.Int(value))
                return broken();
            frames = value;
        }
        if (!header.Int(value))
            return broken();
        delay = value;
        if (!header.Int(value))
            return broken();
        signPlus = value != 0;
        if (version >= 3)
        {
            if (!header.Int(value))
                return broken();
            captureTime = value;
        }
    }

    // The file's block size follows its header; the set may hold fewer bytes per frame (24-bit colour).
    OCameraImages loaded;
    int64_t fileImageSize = 0;
    if (ProductIsPositive({count, height, width, bytesPerSample}))
    {
        // Sizes that are not all positive, or blocks that the file's compressed bytes cannot fill, or that
        // overflow the set's int arithmetic, are a damaged header. So are more frames than one series of
        // the camera has: each costs a block of its own however small, and tiny frames of zeros (which
        // deflate packs a thousandfold) would pass the bound on the bytes by the million.
        fileImageSize = BoundedProduct({colour != 0 ? 3 : 1, width, height, bytesPerSample}, INT_MAX);
        if (count > MaxDacSeriesFrames || BoundedProduct({count, height, width, bytesPerSample}, INT_MAX) < 0 ||
            fileImageSize < 0 || !Inflatable(fileImageSize * count, header.Remaining()))
            return broken();
        // A set that this process cannot hold is refused like a damaged one.
        if (!loaded.InitUnset(colour != 0, bytesPerSample, bits, width, height, count))
            return broken();
    }
    if (version == 1)
    {
        model = wxFileName(path).GetName().ToStdWstring();
        dacs.resize(size_t(loaded.GetCount()));
        for (size_t i = 0; i < dacs.size(); ++i)
            dacs[i] = static_cast<unsigned>(i);
        frames = 20;
        delay = 200;
        signPlus = true;
    }
    if (loaded.GetCount() > 0 && !InflateImages(file, loaded, size_t(fileImageSize)))
        return broken();
    // Only for a file that is read: a refused one reports nothing but its refusal.
    if (nameEmpty)
        Report(report, ArchiveMessage::CameraNameEmpty);

    images = std::move(loaded);
    cameraModel = model;
    controller = controllerName;
    dacValues = std::move(dacs);
    additionalFrames = frames;
    delaySteps = delay;
    phaseSignPlus = signPlus;
    capturingTimeMs = captureTime;
    return true;
}
