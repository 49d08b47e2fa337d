#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace plaindoc::cli {

// One entry of a batch: a file to convert, or a message reported in its place (a
// folder named without --recursive, a folder that cannot be read).
struct Input {
  std::string path;
  std::optional<std::string> message;
};

// The command line's files in their order, each folder among them replaced, with
// --recursive, by the files below it whose names match the mask: per folder in the
// window's order of names, each subfolder's files at its place. Hidden files and
// folders are skipped and links to folders are not followed, so a tree with a loop
// ends; a link to a regular file counts as one. Files named on the command line are
// taken whatever their names. `found` is told now and then how many were found.
std::vector<Input> ListInputs(const Options& options,
                              const std::function<void(std::size_t)>& found);

}  // namespace plaindoc::cli
