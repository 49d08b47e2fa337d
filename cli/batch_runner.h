#pragma once

#include "cli/options.h"

namespace plaindoc::cli {

// Converts every file of the command line, on `options.jobs` threads, each with a
// converter of its own. Messages go to standard error in the order of the files,
// whatever order they finish in; the progress display follows the batch. Returns
// the exit status: 0 when every file was converted, 1 when any was refused or
// failed.
int RunBatch(const Options& options);

}  // namespace plaindoc::cli
