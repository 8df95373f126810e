/*
 * These tests build image archives by hand, as a versioned header followed by a zlib stream of
 * pattern bytes, then read them through ReadImagesArchive and check what the caller gets back.
 * Other tests write archives through WriteImagesArchive and check the bytes or read them back.
 * Loaded presets every output with a sentinel, so ExpectRefusedUntouched can show that a refused
 * file changed nothing on the caller's side. The cases cover the fields each version carries,
 * empty names, empty counts, cut or bit-flipped streams, sizes no real file could hold, and every
 * colour and sample size.
 */
#include "calibrator/core/ImagesArchive.h"

#include "calibrator/core/DacSeriesLimit.h"

#include "ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace
{
// Header fields of an archive of any version, written in that version's layout.
struct HeaderFields
{
    // The defaults describe one grey 2x2 frame of 8-bit samples in version 6, so each test sets
    // only the fields it is about.
    int32_t version = 6;
    int32_t colour = 0;
    int32_t bytesPerSample = 1;
    int32_t bits = 8;
    int32_t width = 2;
    int32_t height = 2;
    int32_t count = 1;
    Bytes cameraName;          // UTF-16LE for version 6, code page 1251 before
    int32_t cameraLength = -2; // -2: the length of cameraName
    Bytes controllerName;      // UTF-16LE
    int32_t controllerLength = -2;
    std::vector<uint32_t> dacs{5};
    // As with the name lengths, -2 writes the real number of DACs, and any other value is written
    // as it is, so a header can declare a count that disagrees with the DACs that follow.
    int32_t dacCount = -2;
    int32_t additionalFrames = 7;
    int32_t delaySteps = 1101;
    int32_t phaseSign = 1;
    int32_t capturingTime = 4321;
};

// Each character becomes two bytes, low byte first, so L"A" gives 0x41 0x00.
Bytes Utf16(const std::wstring& text)
{
    Bytes out;
    for (wchar_t ch : text)
    {
        out.push_back(static_cast<unsigned char>(ch & 0xFF));
        out.push_back(static_cast<unsigned char>(ch >> 8));
    }
    return out;
}

// The fields a header carries depend on its version. Version 1 stops after the frame count, bits
// come from version 4, and names and DACs from version 2. The controller name appears only from
// version 6, additional frames from 5, and capturing time from 3. Each field takes 4 bytes, so
// version 6 with names "A" and "B" and one DAC comes to 64 bytes.
Bytes Header(const HeaderFields& s)
{
    Bytes out;
    PutInt(out, s.version);
    PutInt(out, s.colour);
    PutInt(out, s.bytesPerSample);
    if (s.version >= 4)
        PutInt(out, s.bits);
    PutInt(out, s.width);
    PutInt(out, s.height);
    PutInt(out, s.count);
    if (s.version == 1)
        return out;
    // From version 6 a name length counts UTF-16 characters and earlier versions count code-page
    // bytes, so 2 bytes of name give a length of 1 in version 6 but 2 in version 5.
    const int32_t unit = s.version >= 6 ? 2 : 1;
    PutInt(out, s.cameraLength == -2 ? int32_t(s.cameraName.size()) / unit : s.cameraLength);
    PutRaw(out, s.cameraName);
    if (s.version >= 6)
    {
        PutInt(out, s.controllerLength == -2 ? int32_t(s.controllerName.size()) / 2 : s.controllerLength);
        PutRaw(out, s.controllerName);
    }
    // A DAC above INT_MAX, such as 4294967295, is written with the same 32 bits as an int32_t.
    PutInt(out, s.dacCount == -2 ? int32_t(s.dacs.size()) : s.dacCount);
    for (uint32_t dac : s.dacs)
        PutInt(out, int32_t(dac));
    if (s.version >= 5)
        PutInt(out, s.additionalFrames);
    PutInt(out, s.delaySteps);
    PutInt(out, s.phaseSign);
    if (s.version >= 3)
        PutInt(out, s.capturingTime);
    return out;
}

// Image bytes that are never zero, so that undelivered (zero) bytes show.
Bytes Pattern(size_t size, int seed)
{
    // Each byte is 1 plus a value modulo 250, so it lies between 1 and 250. For size 4 and seed 0
    // the bytes are 1, 8, 15 and 22, and a different seed shifts the sequence so that frames
    // differ.
    Bytes out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>(1 + (i * 7 + size_t(seed) * 13) % 250);
    return out;
}

Bytes Archive(const HeaderFields& s, const Bytes& images)
{
    // The stream follows the header directly, and no field between them states the stream's
    // length.
    Bytes out = Header(s);
    PutRaw(out, Deflate(images));
    return out;
}

// The caller's side of ReadImagesArchive, preset as Execute presets it, with sentinels elsewhere.
struct Loaded
{
    bool ok = false;
    OCameraImages images;
    std::wstring model = L"DefaultCamera";
    std::wstring controller = L"Default";
    std::vector<unsigned> dacs;
    // The presets 33, 999 and -1 differ from the values the archives here hold, so a field the
    // reader does not set keeps its preset and shows it.
    int additionalFrames = 33;
    int delaySteps = 999;
    bool phaseSignPlus = false;
    int capturingTime = -1;
    std::vector<ArchiveMessage::Kind> messages;
    std::vector<std::string> texts;

    explicit Loaded(const std::wstring& path)
    {
        // The reader runs once, in the constructor. Every report is recorded in order, both its
        // kind and its text.
        ok = ReadImagesArchive(path, images, model, controller, dacs, additionalFrames, delaySteps, phaseSignPlus,
                               capturingTime, [this](const ArchiveMessage& m) {
                                   messages.push_back(m.kind);
                                   texts.push_back(m.text);
                               });
    }
};

Loaded Load(const Bytes& file)
{
    // Loaded is built while temp is still in scope, so the file exists while it is read.
    TempFile temp;
    WriteBytes(temp.Path(), file);
    return Loaded(temp.Path());
}

// Block index of a set as plain bytes (empty when there is none).
Bytes Block(const OCameraImages& set, size_t index)
{
    // An index past the end gives an empty block, so a missing frame fails the comparison instead
    // of indexing out of range.
    if (index >= set.m_images.size())
        return Bytes();
    return Bytes(set.m_images[index].begin(), set.m_images[index].end());
}

// A refused file: only the refusal is reported and the caller's side is as Loaded preset it.
void ExpectRefusedUntouched(const Loaded& loaded)
{
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(std::vector<ArchiveMessage::Kind>{ArchiveMessage::FileBroken}, loaded.messages);
    EXPECT_EQ(0, loaded.images.GetCount());
    EXPECT_EQ(L"DefaultCamera", loaded.model);
    EXPECT_EQ(L"Default", loaded.controller);
    EXPECT_TRUE(loaded.dacs.empty());
    EXPECT_EQ(33, loaded.additionalFrames);
    EXPECT_EQ(999, loaded.delaySteps);
    EXPECT_FALSE(loaded.phaseSignPlus);
    EXPECT_EQ(-1, loaded.capturingTime);
}

OCameraImages Frames(bool colour, int bytesPerSample, int width, int height, int count)
{
    OCameraImages set;
    // The significant bits are set 4 below the full sample width: 4 for 1-byte samples and 12 for
    // 2-byte samples. Frame i is filled with Pattern(size, i), so frames are told apart.
    set.Init(colour, bytesPerSample, bytesPerSample * 8 - 4, width, height, count);
    for (int i = 0; i < count; ++i)
    {
        const Bytes pattern = Pattern(set.GetImageSize(), i);
        set.m_images[size_t(i)].assign(pattern.begin(), pattern.end());
    }
    return set;
}
} // namespace

TEST(ImagesArchive, VersionSixHeaderIsFollowedByLevelNineZlibStream)
{
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 1, 8, 2, 2, 1));
    set.m_images[0] = {10, 20, 30, 40};
    TempFile temp;
    ASSERT_TRUE(WriteImagesArchive(temp.Path(), set, L"A", L"B", {5}, 20, 1100, true, 777));

    const Bytes file = ReadBytes(temp.Path());
    HeaderFields fields;
    fields.cameraName = Utf16(L"A");
    fields.controllerName = Utf16(L"B");
    fields.additionalFrames = 20;
    fields.delaySteps = 1100;
    fields.capturingTime = 777;
    const Bytes header = Header(fields);
    // The header holds 28 bytes of fixed fields, then 4 plus 2 for "A", 4 plus 2 for "B", 4 plus 4
    // for the single DAC, and 16 for additional frames, delay, sign and capturing time.
    ASSERT_EQ(64u, header.size());
    ASSERT_GT(file.size(), 66u);
    EXPECT_EQ(header, Bytes(file.begin(), file.begin() + 64));
    // 0x78 0xDA is the zlib header that zlib writes at its highest compression level.
    EXPECT_EQ(0x78, file[64]);
    EXPECT_EQ(0xDA, file[65]);
    EXPECT_EQ(Bytes({10, 20, 30, 40}), Inflate(Bytes(file.begin() + 64, file.end()), 4));
}

TEST(ImagesArchive, WriteThenReadGivesBackFramesNamesAndSettings)
{
    struct Case
    {
        bool colour;
        int bytesPerSample, width, height, count;
        bool sign;
    };
    // The cases are a 2-byte grey set, a 1-byte colour set and a larger grey set, and each has a
    // different phase sign.
    for (const Case& c : {Case{false, 2, 5, 3, 4, true}, Case{true, 1, 3, 2, 2, false}, Case{false, 1, 64, 48, 3, true}})
    {
        SCOPED_TRACE(testing::Message() << "colour " << c.colour << " bytes " << c.bytesPerSample);
        const OCameraImages set = Frames(c.colour, c.bytesPerSample, c.width, c.height, c.count);
        // 0 and 4294967295 are the ends of the unsigned 32-bit range, so a DAC that goes through
        // the int32 field must come back with all its bits.
        const std::vector<unsigned> dacs{0, 4096, 4294967295u, 17};
        TempFile temp;
        ASSERT_TRUE(WriteImagesArchive(temp.Path(), set, L"C1234 \x041A\x0430\x043C", L"New Controller 2", dacs, 12,
                                       79260, c.sign, 5123));
        const Loaded loaded(temp.Path());
        ASSERT_TRUE(loaded.ok);
        EXPECT_TRUE(loaded.messages.empty());
        EXPECT_EQ(set.m_images, loaded.images.m_images);
        EXPECT_EQ(c.colour, loaded.images.IsColour());
        EXPECT_EQ(c.bytesPerSample, loaded.images.GetBytesPerPixel());
        EXPECT_EQ(set.GetBitsPerPixel(), loaded.images.GetBitsPerPixel());
        EXPECT_EQ(c.width, loaded.images.GetWidth());
        EXPECT_EQ(c.height, loaded.images.GetHeight());
        EXPECT_EQ(L"C1234 \x041A\x0430\x043C", loaded.model);
        EXPECT_EQ(L"New Controller 2", loaded.controller);
        EXPECT_EQ(dacs, loaded.dacs);
        EXPECT_EQ(12, loaded.additionalFrames);
        EXPECT_EQ(79260, loaded.delaySteps);
        EXPECT_EQ(c.sign, loaded.phaseSignPlus);
        EXPECT_EQ(5123, loaded.capturingTime);
    }
}

TEST(ImagesArchive, VersionOneTakesNameFromFileAndDefaults)
{
    HeaderFields fields;
    fields.version = 1;
    fields.width = 3;
    fields.height = 2;
    // A 3x2 frame is 6 bytes, so the stream holds 59 times 6 bytes.
    fields.count = 59;
    const Bytes frames = Pattern(6 * 59, 1);
    TempFile temp(L"C1234-01.dat");
    WriteBytes(temp.Path(), Archive(fields, frames));
    const Loaded loaded(temp.Path());
    ASSERT_TRUE(loaded.ok);
    // Version 1 carries no names, so the model comes from the file name without its extension.
    EXPECT_EQ(L"C1234-01", loaded.model);
    EXPECT_EQ(L"Default", loaded.controller);
    ASSERT_EQ(59u, loaded.dacs.size());
    // Without DACs in the header, the reader numbers the frames 0 to count-1.
    for (unsigned i = 0; i < 59; ++i)
        EXPECT_EQ(i, loaded.dacs[i]);
    EXPECT_EQ(20, loaded.additionalFrames);
    EXPECT_EQ(200, loaded.delaySteps);
    EXPECT_TRUE(loaded.phaseSignPlus);
    EXPECT_EQ(0, loaded.capturingTime);
    EXPECT_EQ(12, loaded.images.GetBitsPerPixel());
    ASSERT_EQ(59, loaded.images.GetCount());
    EXPECT_EQ(Bytes(frames.end() - 6, frames.end()), Block(loaded.images, 58));
}

TEST(ImagesArchive, OlderVersionsReadOnlyTheFieldsTheyCarry)
{
    // Version: additional frames from 5 on, capturing time from 3 on, significant bits from 4 on.
    struct Case
    {
        int version;
        int additionalFrames, capturingTime, bits;
    };
    // The 33 for versions before 5 is Loaded's preset, left as it was because those headers have
    // no additional-frames field. Version 2 gives a capturing time of 0 rather than the preset -1,
    // and 12 bits before version 4, so those defaults are set by the reader.
    for (const Case& c : {Case{2, 33, 0, 12}, Case{3, 33, 4321, 12}, Case{4, 33, 4321, 10}, Case{5, 7, 4321, 10},
                          Case{6, 7, 4321, 10}, Case{7, 7, 4321, 10}})
    {
        SCOPED_TRACE(c.version);
        HeaderFields fields;
        fields.version = c.version;
        fields.bits = 10;
        // "Камера" in code page 1251, or UTF-16LE from version 6 on.
        fields.cameraName = c.version >= 6 ? Utf16(L"\x041A\x0430\x043C\x0435\x0440\x0430")
                                         : Bytes{0xCA, 0xE0, 0xEC, 0xE5, 0xF0, 0xE0};
        fields.dacs = {100, 200, 300};
        const Loaded loaded = Load(Archive(fields, Pattern(4, 0)));
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(L"\x041A\x0430\x043C\x0435\x0440\x0430", loaded.model);
        EXPECT_EQ(std::vector<unsigned>({100, 200, 300}), loaded.dacs);
        EXPECT_EQ(c.additionalFrames, loaded.additionalFrames);
        EXPECT_EQ(1101, loaded.delaySteps);
        EXPECT_TRUE(loaded.phaseSignPlus);
        EXPECT_EQ(c.capturingTime, loaded.capturingTime);
        EXPECT_EQ(c.bits, loaded.images.GetBitsPerPixel());
        EXPECT_EQ(Pattern(4, 0), Block(loaded.images, 0));
    }
}

TEST(ImagesArchive, EmptyNamesAndNonZeroFlags)
{
    HeaderFields fields;
    fields.cameraName = Utf16(L"M");
    fields.controllerName.clear();   // L2 = 0: the caller's default, silently
    fields.phaseSign = 7;
    fields.colour = 2;
    // Colour 2 counts as colour, so a 2x2 frame holds 3 x 2 x 2 = 12 bytes.
    Loaded loaded = Load(Archive(fields, Pattern(12, 0)));
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.messages.empty());
    EXPECT_EQ(L"Default", loaded.controller);
    // Any nonzero phase sign, here 7, reads as plus.
    EXPECT_TRUE(loaded.phaseSignPlus);
    EXPECT_TRUE(loaded.images.IsColour());
    EXPECT_EQ(Pattern(12, 0), Block(loaded.images, 0));

    fields.cameraName.clear();   // L1 = 0: warning, "DefaultCamera"
    fields.controllerName = Utf16(L"B");
    loaded = Load(Archive(fields, Pattern(12, 0)));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(std::vector<ArchiveMessage::Kind>{ArchiveMessage::CameraNameEmpty}, loaded.messages);
    EXPECT_EQ(L"DefaultCamera", loaded.model);
    EXPECT_EQ(L"B", loaded.controller);
}

TEST(ImagesArchive, NoImagesLeaveTheSetEmptyButReadTheHeader)
{
    for (int32_t count : {0, -3})
    {
        HeaderFields fields;
        fields.count = count;
        fields.cameraName = Utf16(L"M");
        fields.dacs = {1, 2};
        // A count of 0 or below gives no frames and an empty stream, yet the DACs and the
        // capturing time after the header are still read.
        const Loaded loaded = Load(Archive(fields, Bytes()));
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(0, loaded.images.GetCount());
        EXPECT_EQ(std::vector<unsigned>({1, 2}), loaded.dacs);
        EXPECT_EQ(4321, loaded.capturingTime);
    }
    HeaderFields fields;
    fields.version = 1;
    fields.count = 0;
    // A version 1 header alone, with no stream at all, still reads when the count is 0. Version 1
    // derives the DACs from the count, so none are set.
    const Loaded loaded = Load(Header(fields));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(0, loaded.images.GetCount());
    EXPECT_TRUE(loaded.dacs.empty());
}

// A stream that stops short anywhere before its checksum, or is damaged, is refused: zeros in place of
// the missing image bytes would be processed as if captured.
TEST(ImagesArchive, CutOrDamagedStreamIsRefusedWithoutTouchingTheCaller)
{
    HeaderFields fields;
    fields.cameraName = Utf16(L"M");
    fields.controllerName = Utf16(L"C");
    fields.width = 16;
    fields.height = 8;
    // The two 16x8 frames take 128 bytes each, 256 bytes in all.
    fields.count = 2;
    const Bytes header = Header(fields);
    const Bytes frames = Pattern(256, 0);
    const Bytes stream = Deflate(frames);
    ASSERT_GT(stream.size(), 12u);
    // Zlib header (2 bytes), deflate data, Adler-32 of the frames (4 bytes, big-endian).
    auto cut = [&](size_t streamBytes) {
        Bytes file = header;
        PutRaw(file, Bytes(stream.begin(), stream.begin() + streamBytes));
        return file;
    };
    auto flipped = [&](size_t at) {
        Bytes file = header;
        PutRaw(file, stream);
        // Bit 5 of the byte at that offset into the stream is flipped.
        file[header.size() + at] ^= 0x20;
        return file;
    };
    Bytes firstFrameOnly = header;
    // This is a stream that is whole and valid in itself but holds 128 bytes, one frame less than
    // the header declares.
    PutRaw(firstFrameOnly, Deflate(Bytes(frames.begin(), frames.begin() + 128)));
    Bytes noDeflateData = header;
    PutRaw(noDeflateData, {0x78, 0xDA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    HeaderFields unnamed = fields;
    unnamed.cameraName.clear();
    Bytes unnamedCut = Header(unnamed);
    // The empty camera name would give the CameraNameEmpty warning, yet ExpectRefusedUntouched
    // allows only FileBroken, so a refused file must not report that warning as well.
    PutRaw(unnamedCut, Bytes(stream.begin(), stream.end() - 4));

    struct Case
    {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"no stream at all", cut(0)},
        {"cut inside the zlib header", cut(1)},
        {"cut after the zlib header", cut(2)},
        {"cut inside the deflate data", cut(stream.size() / 2)},
        {"cut just before the Adler-32 trailer", cut(stream.size() - 4)},
        {"cut inside the Adler-32 trailer", cut(stream.size() - 1)},
        {"complete stream of the first frame only", firstFrameOnly},
        {"zlib header followed by no deflate data", noDeflateData},
        {"flipped bit in the zlib header", flipped(1)},
        {"flipped bit in the deflate data", flipped(stream.size() / 2)},
        {"flipped bit in the Adler-32 trailer", flipped(stream.size() - 2)},
        {"empty camera name and cut before the trailer", unnamedCut},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectRefusedUntouched(Load(c.file));
    }

    // The whole stream reads, also with bytes after its end.
    Bytes whole = cut(stream.size());
    Loaded loaded = Load(whole);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(Bytes(frames.begin(), frames.begin() + 128), Block(loaded.images, 0));
    EXPECT_EQ(Bytes(frames.begin() + 128, frames.end()), Block(loaded.images, 1));
    // Bytes after the stream's end are ignored and give no message.
    PutRaw(whole, {0x00, 0xFF, 0x78, 0xDA});
    loaded = Load(whole);
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.messages.empty());
    EXPECT_EQ(Bytes(frames.begin() + 128, frames.end()), Block(loaded.images, 1));
}

// Every cut of a small archive and every single-bit flip of its stream. A damaged stream is refused as a
// whole with "File is broken.", nothing of the caller's side changed; only a flip that the inflater never
// reads (a padding bit) may pass, and then the archive reads back exactly as written.
TEST(ImagesArchive, EveryCutAndEveryFlippedStreamBitIsRefusedOrReadsBackAsWritten)
{
    const OCameraImages set = Frames(false, 1, 4, 4, 2);
    const std::vector<unsigned> dacs{5, 4096};
    TempFile written;
    // These are two 4x4 frames of 16 bytes each, with DACs that need more than one byte.
    ASSERT_TRUE(WriteImagesArchive(written.Path(), set, L"M", L"C", dacs, 12, 1101, true, 4321));
    const Bytes archive = ReadBytes(written.Path());
    HeaderFields fields;
    fields.bits = set.GetBitsPerPixel();
    fields.width = 4;
    fields.height = 4;
    fields.count = 2;
    fields.cameraName = Utf16(L"M");
    fields.controllerName = Utf16(L"C");
    fields.dacs = dacs;
    fields.additionalFrames = 12;
    const size_t headerSize = Header(fields).size();
    ASSERT_GT(archive.size(), headerSize + 6);
    // The hand-built header must match the written one, so headerSize is the offset where the
    // stream starts and the flips below touch only the stream.
    ASSERT_EQ(Header(fields), Bytes(archive.begin(), archive.begin() + headerSize));

    // How a file is read: refused with the caller's side untouched, or read; problem says what was wrong.
    struct Outcome
    {
        bool read;
        std::string problem;
    };
    TempFile damaged;
    // All cases reuse one temporary file. A refused file passes only with exactly one "File is
    // broken." message and every preset left alone, and a read file passes only when every field
    // and frame is as written.
    auto outcome = [&](const Bytes& file) -> Outcome {
        WriteBytes(damaged.Path(), file);
        const Loaded loaded(damaged.Path());
        if (!loaded.ok)
        {
            if (loaded.messages != std::vector<ArchiveMessage::Kind>{ArchiveMessage::FileBroken} ||
                loaded.texts != std::vector<std::string>{"File is broken."})
                return {false, "refused without the one \"File is broken.\" message"};
            const bool untouched = loaded.images.GetCount() == 0 && loaded.model == L"DefaultCamera" &&
                                   loaded.controller == L"Default" && loaded.dacs.empty() &&
                                   loaded.additionalFrames == 33 && loaded.delaySteps == 999 &&
                                   !loaded.phaseSignPlus && loaded.capturingTime == -1;
            return {false, untouched ? "" : "refused, but the caller's side changed"};
        }
        const bool asWritten = loaded.messages.empty() && loaded.images.m_images == set.m_images &&
                               !loaded.images.IsColour() && loaded.images.GetBytesPerPixel() == 1 &&
                               loaded.images.GetBitsPerPixel() == set.GetBitsPerPixel() &&
                               loaded.images.GetWidth() == 4 && loaded.images.GetHeight() == 4 &&
                               loaded.model == L"M" && loaded.controller == L"C" && loaded.dacs == dacs &&
                               loaded.additionalFrames == 12 && loaded.delaySteps == 1101 &&
                               loaded.phaseSignPlus && loaded.capturingTime == 4321;
        return {true, asWritten ? "" : "read, but not as written"};
    };
    const Outcome whole = outcome(archive);
    ASSERT_TRUE(whole.read);
    ASSERT_EQ("", whole.problem);

    int failures = 0;
    auto expectSound = [&failures](const std::string& what, const std::string& problem) {
        // Only the first 5 problems are reported in full, so thousands of failing cases do not
        // flood the output, but all of them are counted for the check at the end.
        if (!problem.empty() && ++failures <= 5)
            ADD_FAILURE() << what << ": " << problem;
    };
    // Every length short of the whole file is tried, including cuts inside the header, and reading
    // any of them is a failure.
    for (size_t length = 0; length < archive.size(); ++length)
    {
        const Outcome cut = outcome(Bytes(archive.begin(), archive.begin() + length));
        expectSound("cut to " + std::to_string(length) + " bytes", cut.read ? "read although cut" : cut.problem);
    }
    for (size_t at = headerSize; at < archive.size(); ++at)
        for (int bit = 0; bit < 8; ++bit)
        {
            Bytes file = archive;
            file[at] ^= static_cast<unsigned char>(1 << bit);
            expectSound("bit " + std::to_string(bit) + " of stream byte " + std::to_string(at - headerSize),
                        outcome(file).problem);
        }
    EXPECT_EQ(0, failures) << "of " << archive.size() << " cuts and " << 8 * (archive.size() - headerSize)
                           << " flips";
}

TEST(ImagesArchive, HostileFilesAreRefusedWithoutTouchingTheCaller)
{
    // Each case changes one copy of a valid header with names "M" and "C". A lambda that captures
    // nothing converts to the function pointer.
    auto with = [](void (*change)(HeaderFields&)) {
        HeaderFields fields;
        fields.cameraName = Utf16(L"M");
        fields.controllerName = Utf16(L"C");
        change(fields);
        return Archive(fields, Pattern(4, 0));
    };
    const Bytes good = with([](HeaderFields&) {});
    // Frames of zero bytes, which deflate packs about a thousandfold: a small file declares millions.
    auto zeroFrames = [](int32_t width, int32_t frames) {
        HeaderFields fields;
        fields.version = 3;
        // Version 3 names are code-page bytes, so one byte is a name of length 1. With height 1
        // and one byte per sample, each frame is width bytes.
        fields.cameraName = Bytes{'M'};
        fields.width = width;
        fields.height = 1;
        fields.count = frames;
        Bytes file = Header(fields);
        PutRaw(file, DeflateZeros(uint64_t(width) * uint64_t(frames)));
        return file;
    };
    struct Case
    {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"empty file", Bytes()},
        {"header cut after 10 bytes", Bytes(good.begin(), good.begin() + 10)},
        {"header cut inside the camera name", Bytes(good.begin(), good.begin() + 33)},
        {"header cut before the capturing time", Bytes(good.begin(), good.begin() + 60)},
        {"negative camera name length", with([](HeaderFields& s) { s.cameraLength = -1; })},
        {"camera name longer than the file", with([](HeaderFields& s) { s.cameraLength = INT_MAX; })},
        {"camera name of 2^30 characters", with([](HeaderFields& s) { s.cameraLength = 1 << 30; })},
        {"negative controller name length", with([](HeaderFields& s) { s.controllerLength = -7; })},
        {"controller name longer than the file", with([](HeaderFields& s) { s.controllerLength = 1000; })},
        {"negative DAC count", with([](HeaderFields& s) { s.dacCount = -5; })},
        {"DAC count beyond the file", with([](HeaderFields& s) { s.dacCount = 0x40000000; })},
        {"negative width and height", with([](HeaderFields& s) { s.width = -2; s.height = -2; })},
        {"negative sample size and count", with([](HeaderFields& s) { s.bytesPerSample = -1; s.count = -1; })},
        {"size product beyond 32 bits", with([](HeaderFields& s) { s.width = 65536; s.height = 65536; })},
        {"colour frame beyond 32 bits", with([](HeaderFields& s) { s.colour = 1; s.width = 40000; s.height = 20000; s.bytesPerSample = 2; })},
        {"64-bit size product wrapping to 4", with([](HeaderFields& s) { s.width = 1718039348; s.height = 5; s.bytesPerSample = 2147418113; })},
        {"64-bit size product wrapping negative", with([](HeaderFields& s) { s.width = 1342177280; s.height = 65536; s.bytesPerSample = 65536; s.count = 5; })},
        {"frames no small file can hold", with([](HeaderFields& s) { s.width = 1280; s.height = 1024; s.bytesPerSample = 2; s.count = 59; })},
        // 62 KB; read, it took 2.27 GB in blocks of one byte each.
        {"64,000,000 frames of one zero pixel", zeroFrames(1, 64000000)},
        {"2,162,689 frames of two zero pixels", zeroFrames(2, 2162689)},
        {"one frame more than a DAC series has", zeroFrames(1, MaxDacSeriesFrames + 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectRefusedUntouched(Load(c.file));
    }
    // The untouched file itself reads, and so does the longest series a camera can step, however small.
    EXPECT_TRUE(Load(good).ok);
    const Loaded longest = Load(zeroFrames(1, MaxDacSeriesFrames));
    EXPECT_TRUE(longest.ok);
    // The limit itself is accepted: MaxDacSeriesFrames frames read, and one more frame is refused.
    EXPECT_EQ(MaxDacSeriesFrames, longest.images.GetCount());
}

TEST(ImagesArchive, MissingFileIsReportedAsBroken)
{
    // The report is the same FileBroken kind as for a damaged file, and the capturing time keeps
    // its preset.
    const Loaded loaded(L"Z:\\no such folder\\none.dat");
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(std::vector<ArchiveMessage::Kind>{ArchiveMessage::FileBroken}, loaded.messages);
    EXPECT_EQ(-1, loaded.capturingTime);
}

TEST(ImagesArchive, UncreatableFileIsSkipped)
{
    const OCameraImages set = Frames(false, 1, 2, 2, 1);
    // The writer gives false for a path it cannot create.
    EXPECT_FALSE(WriteImagesArchive(L"Z:\\no such folder\\none.dat", set, L"A", L"B", {5}, 20, 0, true, 0));
}

// Archives built from the documented layout: a frame of (colour ? 3 : 1) x width x height x bytes per
// sample bytes for every header combination. A 24-bit colour capture describes its frames with 3 bytes
// per sample and fills the first third of each; the set holds that third as 1-byte samples.
TEST(ImagesArchive, FramesFollowTheHeaderSizesForEveryColourAndSampleSize)
{
    const int width = 4, height = 3, count = 3;
    for (int32_t colour : {0, 1, 2})
        for (int32_t bytesPerSample : {1, 2, 3, 4})
        {
            SCOPED_TRACE(testing::Message() << "colour " << colour << " bytes per sample " << bytesPerSample);
            // A colour frame has 3 planes, so colour 1 with 3 bytes per sample gives 3 x 4 x 3 x 3
            // = 108 bytes, of which 36 are held.
            const size_t frameSize = size_t(colour ? 3 : 1) * width * height * bytesPerSample;
            const bool packedColour = colour != 0 && bytesPerSample == 3;
            const size_t heldSize = packedColour ? frameSize / 3 : frameSize;
            HeaderFields fields;
            fields.colour = colour;
            fields.bytesPerSample = bytesPerSample;
            fields.width = width;
            fields.height = height;
            fields.count = count;
            fields.cameraName = Utf16(L"M");
            Bytes frames;
            for (int i = 0; i < count; ++i)
            {
                Bytes frame = Pattern(frameSize, i);
                if (packedColour)
                    std::fill(frame.begin() + heldSize, frame.end(), 0);   // what the capture leaves
                PutRaw(frames, frame);
            }
            const Loaded loaded = Load(Archive(fields, frames));
            ASSERT_TRUE(loaded.ok);
            ASSERT_EQ(count, loaded.images.GetCount());
            EXPECT_EQ(colour != 0, loaded.images.IsColour());
            EXPECT_EQ(packedColour ? 1 : bytesPerSample, loaded.images.GetBytesPerPixel());
            EXPECT_EQ(heldSize, loaded.images.GetImageSize());
            Bytes held;
            for (int i = 0; i < count; ++i)
            {
                const Bytes expected(frames.begin() + i * frameSize, frames.begin() + i * frameSize + heldSize);
                EXPECT_EQ(expected, Block(loaded.images, size_t(i))) << "frame " << i;
                PutRaw(held, expected);
            }

            // Written back, the header and the stream agree with each other the same way.
            TempFile again;
            ASSERT_TRUE(WriteImagesArchive(again.Path(), loaded.images, L"M", L"C", {5}, 20, 0, true, 0));
            const Bytes file = ReadBytes(again.Path());
            // Offset 8 is the bytes-per-sample field. For the packed case it reads 1, so 3 x 4 x 3
            // x 1 = 36 bytes, which equals the held size.
            const int32_t writtenBytes = GetInt(file, 8);
            EXPECT_EQ(heldSize * count, size_t(colour ? 3 : 1) * width * height * writtenBytes * count);
            // Names "M" and "C" and one DAC make a 64-byte header again, so the stream starts at
            // 64.
            EXPECT_EQ(held, Inflate(Bytes(file.begin() + 64, file.end()), held.size()));
            const Loaded reread(again.Path());
            ASSERT_TRUE(reread.ok);
            EXPECT_EQ(loaded.images.m_images, reread.images.m_images);
        }
}

// A 24-bit colour frame is held as its first third, yet the file's frame is whole only with the rest.
TEST(ImagesArchive, PackedColourStreamShortOfTheUnheldBytesIsRefused)
{
    HeaderFields fields;
    fields.colour = 1;
    fields.bytesPerSample = 3;
    fields.width = 2;
    fields.height = 2;
    fields.count = 2;
    fields.cameraName = Utf16(L"M");
    // Frames of 36 bytes, the first 12 held: frame 1 stops inside its held part, or right after it.
    const Bytes frames = Pattern(72, 3);
    // Frame 1 starts at byte 36 and holds bytes 36 to 47. A cut at 41 falls inside that part, a
    // cut at 48 falls just after it, and a cut at 71 leaves the frame one byte short.
    for (size_t delivered : {41, 48, 71})
    {
        SCOPED_TRACE(delivered);
        ExpectRefusedUntouched(Load(Archive(fields, Bytes(frames.begin(), frames.begin() + delivered))));
    }
    const Loaded loaded = Load(Archive(fields, frames));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(Bytes(frames.begin() + 36, frames.begin() + 48), Block(loaded.images, 1));
}
