#include "cli/terminal_front_end.h"

namespace plaindoc::cli {

// A path names its directory and its file; without "/" the directory is the current one.
void TerminalFrontEnd::Select(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  directory_ = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  name_ = slash == std::string::npos ? file : file.substr(slash + 1);
  refused_ = false;
}

}  // namespace plaindoc::cli
