#pragma once

// What the vexa-batch benchmarks share: their generated input files, the
// chunked line reading their floors use, and the peak-memory counter.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A file name in /tmp of this process's own: PREFIX, the process id, NAME.
inline std::string temporaryPath(const std::string& prefix, const std::string& name)
{
    return "/tmp/" + prefix + "_" + std::to_string(getpid()) + "_" + name;
}

// Writes a file with WRITE and removes it when the program ends.
template <typename Write>
std::string generatedFile(const std::string& path, Write write)
{
    {
        std::ofstream out(path, std::ios::binary);
        write(out);
    }
    static std::vector<std::string> files;
    static std::once_flag removal;
    files.push_back(path);
    std::call_once(removal, [] {
        std::atexit([] {
            for (const std::string& file : files)
                std::remove(file.c_str());
        });
    });
    return path;
}

// Reads IN in 64 KiB pieces and calls ROW with every line after the header.
template <typename Row>
void forEachRow(std::istream& in, Row row)
{
    std::vector<char> chunk(1 << 16);
    std::string carry;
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
}

// The peak resident memory of the whole process, as the counter peak_rss_MB.
inline void setPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace bench
