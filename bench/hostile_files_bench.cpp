// Times the refusal of small files that declare much, as Execute meets them: a version 3 images archive
// of 64,000,000 frames of one zero pixel (62 KB), one of 2,162,689 frames of two, and a computed phase
// shifts table of a million rows alternating 0 and 0.6. Beside them, what the longest series that is read
// costs: unwrapping 256 values of which every step is a jump. Each figure is the median and minimum of
// several runs after a warm-up run, with the peak of the process's committed memory while they ran (the
// bench's own copy of the table's text included).
//   hostile_files_bench [runs=5]
#include "calibrator/core/DacSeriesLimit.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/core/PhaseUnwrapping.h"
#include "bench/CommittedMemory.h"
#include "bench/MedianTiming.h"
#include "tests/calibrator/core/ArchiveTestFiles.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

namespace
{
// Prints the timing of work with the peak of the committed memory while it ran.
void MeasureAndPrint(const char* what, int runs, const std::function<void()>& work,
                     const std::function<const char*()>& outcome)
{
    OPeakSampler sampler(false);
    const Timing t = Measure(runs, work);
    const double peak = std::max(sampler.Stop().bytes, CommittedBytes());   // work quicker than a sample
    std::printf("  %-44s median %9.3f ms   min %9.3f ms   %-8s peak %.0f MB\n", what, t.median * 1e3,
                t.minimum * 1e3, outcome(), peak / 1e6);
}

// Version 3 layout: the six sizes, a camera name of one byte, one DAC value, delay, sign, capturing time.
Bytes ZeroFramesArchive(int32_t width, int32_t frames)
{
    Bytes file;
    for (int32_t field : {3, 0, 1, width, 1, frames, 1})
        PutInt(file, field);
    file.push_back('M');
    for (int32_t field : {1, 5, 200, 1, 0})
        PutInt(file, field);
    PutRaw(file, DeflateZeros(uint64_t(width) * uint64_t(frames)));
    return file;
}

void BenchArchive(int runs, const char* what, const Bytes& bytes)
{
    TempFile file;
    WriteBytes(file.Path(), bytes);
    bool read = true;
    char label[96];
    std::snprintf(label, sizeof label, "%s (%u bytes)", what, unsigned(bytes.size()));
    MeasureAndPrint(label, runs, [&] {
        OCameraImages images;
        std::wstring model = L"DefaultCamera", controller = L"Default";
        std::vector<unsigned> dacs;
        int frames = 20, delay = 200, time = 0;
        bool sign = true;
        read = ReadImagesArchive(file.Path(), images, model, controller, dacs, frames, delay, sign, time);
    }, [&] { return read ? "READ" : "refused"; });
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);

    std::printf("images archives of zero frames\n");
    BenchArchive(runs, "64,000,000 frames of 1x1", ZeroFramesArchive(1, 64000000));
    BenchArchive(runs, "2,162,689 frames of 2x1", ZeroFramesArchive(2, 2162689));
    BenchArchive(runs, "256 frames of 1x1 (read)", ZeroFramesArchive(1, MaxDacSeriesFrames));

    std::printf("computed phase shifts table\n");
    std::ostringstream text;
    text << "\"M\"\n\"C\"\n\"Voltage index\"\t\"Series0\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n";
    for (int i = 0; i < 1000000; ++i)
        text << i << (i % 2 ? "\t0.6\t0.3\t0.3\t0\t0.6\n" : "\t0\t0.3\t0.3\t0\t0.6\n");
    const std::string table = text.str();
    TempFile tableFile;
    WriteBytes(tableFile.Path(), Bytes(table.begin(), table.end()));
    bool read = true;
    char label[96];
    std::snprintf(label, sizeof label, "1,000,000 rows (%u bytes)", unsigned(table.size()));
    MeasureAndPrint(label, runs, [&] {
        std::wstring model, controller = L"Default";
        std::vector<unsigned> dacs;
        std::vector<std::vector<float>> series;
        read = ReadPhaseShiftsTable(tableFile.Path(), model, controller, dacs, series);
    }, [&] { return read ? "READ" : "refused"; });

    std::vector<float> jumps(MaxDacSeriesFrames);
    MeasureAndPrint("UnwrapSeries, 256 values, a jump every step", runs * 20, [&] {
        for (size_t i = 0; i < jumps.size(); ++i)
            jumps[i] = i % 2 ? 0.6f : 0.0f;
        UnwrapSeries(jumps, true);
    }, [] { return ""; });
    return 0;
}
