#pragma once

#include <string>
#include <vector>

namespace vexa {

// The message for a command line whose first word is no command: it names
// the word, suggests the command closest to it (the fewest letters to add,
// drop, change or swap with a neighbour) and lists them all:
// "unknown command 'comptue'; did you mean 'compute'? The commands: ...".
std::string unknownCommandMessage(const std::string& given, const std::vector<std::string>& commands);

} // namespace vexa
