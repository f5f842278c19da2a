#pragma once

#include <functional>

namespace zz::cli {

// Runs one command and returns its exit status. An exception the command lets escape is
// printed on standard error and gives the error status 2, so the program never ends by
// terminate() with nothing said.
int runGuarded(const std::function<int()>& command);

} // namespace zz::cli
