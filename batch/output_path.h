#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plaindoc {

// The output name of an input name: everything after its last "." is replaced by
// the output type ("a.b.htm" gives "a.b.txt"). A name without "." gets "." and the
// type ("README" gives "README.txt").
std::string OutputName(std::string_view name, std::string_view type);

// `name` inside directory `dir`, with "/" between them unless `dir` already ends
// with one; an empty `dir` is the current directory.
std::string JoinPath(std::string_view dir, std::string_view name);

// A path's directory, with its last "/" (empty for a bare name), and its name.
struct SplitPathResult {
  std::string dir;
  std::string name;
};
SplitPathResult SplitPath(std::string_view path);

// The output file of input `name` in directory `dir` (joined as by JoinPath).
std::string OutputPath(std::string_view dir, std::string_view name, std::string_view type);

// What is wrong with an output type, or nothing when it names outputs well: it is not
// empty and holds no "/", so that every output stays in its input's folder.
std::optional<std::string> OutputTypeFault(std::string_view type);

}  // namespace plaindoc
