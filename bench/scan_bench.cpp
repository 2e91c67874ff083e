// vexa-batch spectrum over a generated file of 100,000 spectra every 1 nm
// from 380 to 780 nm, beside a floor that only reads the same numbers: it
// splits the lines and reads every absorbance with std::from_chars. Both
// read the file in 64 KiB pieces; the spectrum run also writes its results.
// The peak resident memory of the whole process is reported as a counter:
// it stays flat because rows are read and written one at a time.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "batch/commands.h"
#include "bench_files.h"

namespace {

constexpr long kSpectra = 100000;
constexpr int kFirst = 380;
constexpr int kLast = 780;

std::string temporaryPath(const char* name)
{
    return bench::temporaryPath("vexa_scan_bench", name);
}

// A file of kSpectra spectra, made once and removed at exit. Absorbances
// have four decimals, as instruments export them.
const std::string& spectrumFile()
{
    static const std::string path = bench::generatedFile(temporaryPath("scans.csv"), [](std::ofstream& out) {
        out << "name,pathlength_mm,wine";
        for (int wavelength = kFirst; wavelength <= kLast; ++wavelength)
            out << ',' << wavelength;
        out << '\n';
        for (long i = 0; i < kSpectra; ++i) {
            out << "Sample " << i << ",2,red";
            for (int wavelength = kFirst; wavelength <= kLast; ++wavelength) {
                const int v = static_cast<int>((i * 7 + wavelength * 13) % 9000);
                out << ",0." << 1000 + v;
            }
            out << '\n';
        }
    });
    return path;
}

void Spectrum100k1nm(benchmark::State& state)
{
    const std::string& input = spectrumFile();
    const std::string output = temporaryPath("results.csv");
    for (auto _ : state) {
        std::ifstream in(input, std::ios::binary);
        std::ofstream out(output, std::ios::binary);
        if (vexa::spectrumToCsv(in, out, {}).samples != kSpectra)
            state.SkipWithError("wrong number of spectra");
    }
    std::remove(output.c_str());
    state.SetItemsProcessed(state.iterations() * kSpectra);
    bench::setPeakMemory(state);
}
BENCHMARK(Spectrum100k1nm)->Unit(benchmark::kMillisecond)->Iterations(3);

void Floor100k1nm(benchmark::State& state)
{
    const std::string& input = spectrumFile();
    for (auto _ : state) {
        std::ifstream in(input, std::ios::binary);
        std::vector<double> absorbances;
        double total = 0;
        long rows = 0;
        const auto row = [&](std::string_view text) {
            absorbances.clear();
            int pathlength = 0;
            std::size_t start = 0;
            for (int field = 0; start <= text.size(); ++field) {
                auto comma = text.find(',', start);
                if (comma == std::string_view::npos)
                    comma = text.size();
                const char* first = text.data() + start;
                const char* last = text.data() + comma;
                if (field == 1) {
                    std::from_chars(first, last, pathlength);
                } else if (field >= 3) {
                    double value = 0;
                    std::from_chars(first, last, value);
                    absorbances.push_back(value);
                }
                start = comma + 1;
            }
            total += absorbances.back() * pathlength;
            ++rows;
        };
        bench::forEachRow(in, row);
        benchmark::DoNotOptimize(total);
        if (rows != kSpectra)
            state.SkipWithError("wrong number of rows");
    }
    state.SetItemsProcessed(state.iterations() * kSpectra);
    bench::setPeakMemory(state);
}
BENCHMARK(Floor100k1nm)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
