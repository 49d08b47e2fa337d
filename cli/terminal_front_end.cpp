#include "cli/terminal_front_end.h"

#include "batch/output_path.h"

namespace plaindoc::cli {

// A path names its directory and its file; without "/" the directory is the current one.
void TerminalFrontEnd::Select(const std::string& file) {
  auto [dir, name] = SplitPath(file);
  directory_ = std::move(dir);
  name_ = std::move(name);
  refused_ = false;
}

}  // namespace plaindoc::cli
