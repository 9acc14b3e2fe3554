// Chooses the host the program runs on: a desktop window when one can be
// opened, else the terminal when standard output is one, else none (the
// program then ends with its fatal report).
#pragma once
#include <memory>

#include "console/host.h"

namespace nus {

std::unique_ptr<Host> SelectHost();

}  // namespace nus
