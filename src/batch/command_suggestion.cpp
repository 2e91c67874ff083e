#include "batch/command_suggestion.h"

#include <algorithm>
#include <numeric>

namespace vexa {

namespace {

// Edits from one word to the other, a swap of two neighbouring letters
// counting as one: the usual typing slips.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::string unknownCommandMessage(const std::string& given, const std::vector<std::string>& commands)
{
    std::string message = "unknown command '" + given + "'";
    if (!commands.empty()) {
        const auto closest = std::min_element(commands.begin(), commands.end(), [&](const auto& a, const auto& b) {
            return editDistance(given, a) < editDistance(given, b);
        });
        message += "; did you mean '" + *closest + "'? The commands: ";
        message += std::accumulate(std::next(commands.begin()), commands.end(), commands.front(),
                                   [](std::string list, const std::string& name) { return list + ", " + name; });
    }
    return message;
}

} // namespace vexa
