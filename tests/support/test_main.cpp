#include "support/test_main.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vexa::test {
namespace {

std::map<std::string, TestRun>& tests()
{
    static std::map<std::string, TestRun> registered;
    return registered;
}

// ".../tests/numbers/tst_utf8.cpp" -> "utf8"
std::string testName(std::string_view sourceFile)
{
    const auto slash = sourceFile.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? sourceFile : sourceFile.substr(slash + 1);
    if (name.starts_with("tst_"))
        name.remove_prefix(4);
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name);
}

} // namespace

bool registerTest(const char* sourceFile, TestRun run)
{
    return tests().emplace(testName(sourceFile), run).second;
}

} // namespace vexa::test

int main(int argc, char* argv[])
{
    const auto& tests = vexa::test::tests();
    const auto found = argc >= 2 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "usage: %s TEST [QTest arguments]\ntests:", argc > 0 ? argv[0] : "tests");
        for (const auto& [name, run] : tests)
            std::fprintf(stderr, " %s", name.c_str());
        std::fputc('\n', stderr);
        return 2;
    }
    // The test sees the program's name and QTest's arguments, as if it were
    // a program of its own.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
