#pragma once

#include <string>
#include <vector>

namespace plaindoc {

// What the window opens for paths named on its command line or dropped on it: the
// folder of the first path that exists (the path itself when it is a folder, else
// the folder holding it) and the files named in that folder. Only looks at the
// file system; plain C++, the window applies it. Paths are bytes as the system
// holds them; relative ones are taken from the current directory.
struct OpenRequest {
  std::string folder;                 // canonical; empty when no path exists
  std::vector<std::string> names;     // bare names of files in `folder`, in the order given
  std::vector<std::string> left_out;  // paths in other folders, and further folders
  std::vector<std::string> missing;   // "path: message" for each path that cannot be looked at
};

OpenRequest ResolveOpenPaths(const std::vector<std::string>& paths);

// Up to `shown` of `items`, one per line, then "and N more" for the rest.
std::string ListOf(const std::vector<std::string>& items, std::size_t shown = 10);

}  // namespace plaindoc
