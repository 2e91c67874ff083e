// vexa-batch spectrum over a generated file of 100,000 spectra every 1 nm
// from 380 to 780 nm, beside a floor that only reads the same numbers: it
// splits the lines and reads every absorbance with std::from_chars. Both
// read the file in 64 KiB pieces; the spectrum run also writes its results.
// The peak resident memory of the whole process is reported as a counter:
// it stays flat because rows are read and written one at a time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "batch/commands.h"

namespace {

constexpr long kSpectra = 100000;
constexpr int kFirst = 380;
constexpr int kLast = 780;

std::string temporaryPath(const char* name)
{
    return "/tmp/vexa_spectrum_bench_" + std::to_string(getpid()) + "_" + name;
}

// A file of kSpectra spectra, made once and removed at exit. Absorbances
// have four decimals, as instruments export them.
const std::string& spectrumFile()
{
    static const std::string path = [] {
        const std::string p = temporaryPath("spectra.csv");
        std::ofstream out(p, std::ios::binary);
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
        std::atexit([] { std::remove(temporaryPath("spectra.csv").c_str()); });
        return p;
    }();
    return path;
}

void setPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Spectrum100k1nm(benchmark::State& state)
{
    const std::string& input = spectrumFile();
    const std::string output = temporaryPath("results.csv");
    for (auto _ : state) {
        std::ifstream in(input, std::ios::binary);
        std::ofstream out(output, std::ios::binary);
        if (vexa::spectrumToCsv(in, out, {}) != kSpectra)
            state.SkipWithError("wrong number of spectra");
    }
    std::remove(output.c_str());
    state.SetItemsProcessed(state.iterations() * kSpectra);
    setPeakMemory(state);
}
BENCHMARK(Spectrum100k1nm)->Unit(benchmark::kMillisecond)->Iterations(3);

void Floor100k1nm(benchmark::State& state)
{
    const std::string& input = spectrumFile();
    for (auto _ : state) {
        std::ifstream in(input, std::ios::binary);
        std::vector<char> chunk(1 << 16);
        std::string carry;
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
        bool header = true;
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
            carry.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
            std::size_t start = 0;
            for (std::size_t lf; (lf = carry.find('\n', start)) != std::string::npos; start = lf + 1) {
                if (header)
                    header = false;
                else
                    row(std::string_view(carry).substr(start, lf - start));
            }
            carry.erase(0, start);
        }
        benchmark::DoNotOptimize(total);
        if (rows != kSpectra)
            state.SkipWithError("wrong number of rows");
    }
    state.SetItemsProcessed(state.iterations() * kSpectra);
    setPeakMemory(state);
}
BENCHMARK(Floor100k1nm)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
