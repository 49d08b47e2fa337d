/*
 * Flattens the command line's names into one list in the order given, expanding folders in place;
 * a folder's problem becomes an entry with a message, so listing goes on.
 */
#include "cli/input_list.h"

#include <sys/stat.h>

#include "batch/folder_walk.h"

namespace plaindoc::cli {

namespace {

// Follows symbolic links; when stat fails the answer is false, so a missing path is listed as a
// file.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<Input> ListInputs(const Options& options,
                              const std::function<void(std::size_t)>& found) {
  std::vector<Input> inputs;
  const FolderWalkVisitor walk{
      .file =
          [&](const std::string& path) {
            inputs.push_back({path, std::nullopt});
            // Progress is told in steps of 1024 entries; the call after the loop gives the final
            // total.
            if (inputs.size() % 1024 == 0) found(inputs.size());
          },
      .error =
          [&](const std::string& folder, const std::string& message) {
            inputs.push_back({folder, message + "."});
          },
  };
  for (const std::string& file : options.files) {
    if (file == "-" || !IsFolder(file)) {
      inputs.push_back({file, std::nullopt});
    } else if (options.recursive) {
      WalkFolder(file, options.mask, walk);
    } else {
      inputs.push_back({file, "Is a folder; -r (--recursive) converts the files in it."});
    }
  }
  found(inputs.size());
  return inputs;
}

}  // namespace plaindoc::cli
