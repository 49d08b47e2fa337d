#include "batch/input_list.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "batch/folder_walk.h"
#include "batch/output_path.h"

namespace plaindoc {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Files known by their folder's number and their name, which holds no "/": a whole
// path for each of many thousands of files would cost tens of megabytes. A folder
// is numbered by what it is, so that one reached through a link, or by two names,
// is one folder; each folder is looked at once.
class FileKeys {
 public:
  std::string Of(const std::string& dir, const std::string& name) {
    auto [at, added] = numbers_.try_emplace(dir);
    if (added) at->second = NumberOf(dir.empty() ? "." : dir);
    return at->second + '/' + name;
  }

 private:
  std::string NumberOf(const std::string& dir) {
    struct stat st {};
    std::string identity;
    if (::stat(dir.c_str(), &st) == 0) {
      identity = std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino);
    } else {
      identity = std::filesystem::absolute(dir).lexically_normal().string();
    }
    return known_.try_emplace(std::move(identity), std::to_string(known_.size())).first->second;
  }

  std::map<std::string, std::string> numbers_;          // a folder as named: its number
  std::unordered_map<std::string, std::string> known_;  // a folder's identity: its number
};

}  // namespace

InputList ListInputs(const std::vector<std::string>& files, const RunOptions& options,
                     const std::function<void(std::size_t)>& found) {
  InputList list;
  std::vector<Input>& inputs = list.inputs;
  const FolderWalkVisitor walk{
      .file =
          [&](const std::string& path) {
            inputs.push_back({path, std::nullopt});
            if (inputs.size() % 1024 == 0 && found) found(inputs.size());
          },
      .error =
          [&](const std::string& folder, const std::string& message) {
            inputs.push_back({folder, message + "."});
          },
  };
  for (const std::string& file : files) {
    if (file == "-") list.in_order = true;
    if (file == "-" || !IsFolder(file)) {
      inputs.push_back({file, std::nullopt});
    } else if (options.recursive) {
      WalkFolder(file, options.mask, walk);
    } else {
      inputs.push_back({file, "Is a folder; -r (--recursive) converts the files in it."});
    }
  }
  if (options.to_stdout) {
    list.in_order = true;
  } else {
    RefuseClaimedOutputs(inputs, options);
  }
  if (found) found(inputs.size());
  return list;
}

void RefuseClaimedOutputs(std::vector<Input>& inputs, const RunOptions& options) {
  FileKeys keys;
  std::vector<std::pair<std::size_t, std::string>> files;  // index, key
  std::unordered_set<std::string> read;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].message || inputs[i].path == "-") continue;
    const auto [dir, name] = SplitPath(inputs[i].path);
    read.insert(files.emplace_back(i, keys.Of(dir, name)).second);
  }
  std::unordered_map<std::string, std::size_t> written;  // output key: its input
  written.reserve(files.size());
  for (const auto& [i, key] : files) {
    const auto [dir, name] = SplitPath(inputs[i].path);
    const std::string output = keys.Of(dir, OutputName(name, options.type));
    if (output == key) continue;
    const std::string refusal = "Cannot create file " + OutputPath(dir, name, options.type) + ": ";
    if (read.contains(output)) {
      inputs[i].message = refusal + "Is another input of this run.";
    } else if (const auto [first, added] = written.try_emplace(output, i); !added) {
      inputs[i].message = refusal + "Is the output of " + inputs[first->second].path + ".";
    }
  }
}

std::optional<std::string> OutputOf(const std::string& path, const RunOptions& options) {
  if (path == "-" || options.to_stdout) return std::nullopt;
  const auto [dir, name] = SplitPath(path);
  return OutputPath(dir, name, options.type);
}

}  // namespace plaindoc
