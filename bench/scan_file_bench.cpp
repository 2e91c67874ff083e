// Scan files as instruments export them, through vexa-batch compute: 10,000
// JCAMP-DX files of 401 points each (compressed, DIFDUP), and one instrument
// table of 200 samples every 1 nm from 380 to 780 nm. Each is read, checked
// and computed whole, and the results CSV written to memory. The goals are
// 2 s of CPU time for the JCAMP-DX files and 50 ms for the table.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/scan_commands.h"
#include "bench_files.h"

namespace {

constexpr int kJcampFiles = 10000;
constexpr int kTableSamples = 200;
constexpr int kFirst = 380;
constexpr int kLast = 780;

// A wine-like absorbance, in 0.0001 units as the JCAMP-DX files hold it.
long absorbance(int sample, int wavelength)
{
    const double l = wavelength;
    const double a = (0.6 + 0.001 * (sample % 300)) * std::exp(-std::pow((l - 525) / 55, 2))
                     + 0.4 * std::exp(-(l - 380) / 70) + 0.03;
    return std::lround(a * 10000);
}

std::string compressed(long value, char zero, char positive, char negative)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    const int first = digits[0] - '0';
    const char lead = first == 0 ? zero : static_cast<char>((value < 0 ? negative : positive) + first - 1);
    return lead + digits.substr(1);
}

// DIFDUP lines of up to ten values: a value, then differences, a run of
// equal differences written once with its count; a line that ends in a
// difference is followed by one that repeats its last value as a check.
std::string difdupLines(const std::vector<long>& values)
{
    std::string text;
    std::size_t i = 0;
    bool check = false;
    while (i < values.size()) {
        const std::size_t first = check ? i - 1 : i;
        std::vector<std::string> differences;
        if (!check)
            ++i;
        for (; differences.size() < 9 && i < values.size(); ++i)
            differences.push_back(compressed(values[i] - values[i - 1], '%', 'J', 'j'));
        text += std::to_string(kFirst + static_cast<int>(first)) + compressed(values[first], '@', 'A', 'a');
        for (std::size_t d = 0; d < differences.size();) {
            std::size_t run = 1;
            while (d + run < differences.size() && differences[d + run] == differences[d])
                ++run;
            text += differences[d];
            if (run > 1)
                text += run == 9 ? std::string("s") : std::string(1, static_cast<char>('S' + run - 1));
            d += run;
        }
        text += '\n';
        check = !differences.empty();
    }
    return text;
}

// The files, made once in a folder of their own, which goes at exit.
const std::vector<std::string>& jcampFiles()
{
    static const std::string folder = bench::temporaryPath("vexa_scan_file_bench", "jcamp");
    static const std::vector<std::string> files = [] {
        ::mkdir(folder.c_str(), 0700);
        std::vector<std::string> paths;
        for (int sample = 0; sample < kJcampFiles; ++sample) {
            std::vector<long> values;
            for (int wavelength = kFirst; wavelength <= kLast; ++wavelength)
                values.push_back(absorbance(sample, wavelength));
            paths.push_back(folder + "/wine" + std::to_string(sample) + ".jdx");
            std::ofstream(paths.back(), std::ios::binary)
                << "##TITLE=Wine " << sample << "\n##JCAMP-DX=5.01\n##DATA TYPE=UV/VIS SPECTRUM\n"
                << "##XUNITS=NANOMETERS\n##YUNITS=ABSORBANCE\n##XFACTOR=1\n##YFACTOR=0.0001\n"
                << "##FIRSTX=380\n##LASTX=780\n##DELTAX=1\n##NPOINTS=401\n##XYDATA=(X++(Y..Y))\n"
                << difdupLines(values) << "##END=\n";
        }
        // Registered after the folder's name is made, so it runs while the name lives.
        std::atexit([] {
            for (int sample = 0; sample < kJcampFiles; ++sample)
                std::remove((folder + "/wine" + std::to_string(sample) + ".jdx").c_str());
            std::remove(folder.c_str());
        });
        return paths;
    }();
    return files;
}

const std::vector<std::string>& tableFile()
{
    static const std::vector<std::string> file{
        bench::generatedFile(bench::temporaryPath("vexa_scan_file_bench", "table.csv"), [](std::ofstream& out) {
            out << "Instrument;made-up\r\nOrdinate;Abs\r\n\r\nnm";
            for (int sample = 0; sample < kTableSamples; ++sample)
                out << ";Sample " << sample;
            out << "\r\n";
            for (int wavelength = kFirst; wavelength <= kLast; ++wavelength) {
                out << wavelength;
                for (int sample = 0; sample < kTableSamples; ++sample) {
                    const long value = absorbance(sample, wavelength);
                    out << ';' << value / 10000 << ',' << std::to_string(10000 + value % 10000).substr(1);
                }
                out << "\r\n";
            }
        })};
    return file;
}

void computeScanFiles(benchmark::State& state, const std::vector<std::string>& inputs)
{
    const vexa::ScanInputs scan{.wine = "red", .pathlength = "2", .values = std::nullopt};
    for (auto _ : state) {
        std::ostringstream out, errors;
        if (vexa::runComputeScans(inputs, "", {}, scan, out, errors) != vexa::kExitSuccess)
            state.SkipWithError(errors.str().c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
}

void BM_ComputeJcampFiles(benchmark::State& state)
{
    computeScanFiles(state, jcampFiles());
    state.SetItemsProcessed(state.iterations() * kJcampFiles);
}
BENCHMARK(BM_ComputeJcampFiles)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ComputeInstrumentTable(benchmark::State& state)
{
    computeScanFiles(state, tableFile());
    state.SetItemsProcessed(state.iterations() * kTableSamples);
}
BENCHMARK(BM_ComputeInstrumentTable)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
