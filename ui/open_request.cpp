#include "ui/open_request.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "batch/errors.h"

namespace plaindoc {

namespace {

namespace fs = std::filesystem;

// The folder as the system resolves it, as the directory list names it once
// entered; empty, with `error` set, when it cannot be resolved.
std::string Canonical(const fs::path& folder, std::error_code& error) {
  const fs::path resolved = fs::canonical(folder.empty() ? fs::path(".") : folder, error);
  return error ? std::string() : resolved.string();
}

}  // namespace

OpenRequest ResolveOpenPaths(const std::vector<std::string>& paths) {
  OpenRequest request;
  for (const std::string& path : paths) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
      const int err = path.empty() ? ENOENT : errno;
      request.missing.push_back(path + ": " + IoErrorFromErrno(err).what());
      continue;
    }
    const bool folder = S_ISDIR(st.st_mode);
    // A file's own name is kept as given: a link in the folder is listed by its name.
    const fs::path as_given(path);
    std::error_code error;
    const std::string where = Canonical(folder ? as_given : as_given.parent_path(), error);
    if (error) {
      request.missing.push_back(path + ": " + IoErrorFromErrno(error.value()).what());
      continue;
    }
    if (request.folder.empty()) request.folder = where;
    if (where != request.folder) {
      request.left_out.push_back(path);
      continue;
    }
    if (folder) continue;  // the folder that is open anyway
    const std::string name = as_given.filename().string();
    if (std::find(request.names.begin(), request.names.end(), name) == request.names.end()) {
      request.names.push_back(name);
    }
  }
  return request;
}

std::string ListOf(const std::vector<std::string>& items, std::size_t shown) {
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < shown; ++i) {
    if (i > 0) text += '\n';
    text += items[i];
  }
  if (items.size() > shown) text += "\nand " + std::to_string(items.size() - shown) + " more";
  return text;
}

}  // namespace plaindoc
