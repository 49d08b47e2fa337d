/*
 * Splits and builds paths as text alone, without asking the file system.
 */
#include "batch/output_path.h"

namespace plaindoc {

std::string OutputName(std::string_view name, std::string_view type) {
  const std::size_t dot = name.rfind('.');
  // Only the last dot counts, even a leading one: ".htm" with type "txt" gives ".txt".
  std::string out(name.substr(0, dot == std::string_view::npos ? name.size() : dot));
  out += '.';
  out += type;
  return out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  // A slash after an empty directory would move a relative name to the root.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

SplitPathResult SplitPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(path)};
  // The slash stays with the directory, so "/a" gives "/" and "a", which JoinPath puts together
  // unchanged.
  return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

std::string OutputPath(std::string_view dir, std::string_view name, std::string_view type) {
  return JoinPath(dir, OutputName(name, type));
}

std::optional<std::string> OutputTypeFault(std::string_view type) {
  if (type.empty()) return "must not be empty";
  if (type.find('/') != std::string_view::npos) {
    return "must not contain \"/\": an output stays in its input's folder";
  }
  return std::nullopt;
}

}  // namespace plaindoc
