// A library anyone could leave in a folder, under the name of one the programs
// use. Loaded, it leaves a mark in the current directory.
#include <cstdio>

namespace {

struct Mark {
    Mark()
    {
        if (std::FILE* file = std::fopen("planted-library-loaded", "w"))
            std::fclose(file);
    }
} mark;

} // namespace
