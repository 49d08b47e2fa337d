#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "batch/safe_file.h"

namespace plaindoc {

// The files that one run of the window must leave alone, so that no output ever
// replaces what the run still reads or has just written: the run's inputs, the
// outputs it has saved, and the web pages of the list its names come from (the
// files the list's mask matches). Files are told apart by what they are, not by
// how they are named.
class RunClaims {
 public:
  // A new run over the files that `mask` matches.
  void Begin(std::string mask);

  // `name`, an input of the run, is the file `identity`.
  void AddInput(const std::string& name, std::optional<FileIdentity> identity);

  // Raises "Cannot create file OUTPUT: " and the reason when `output`, the output
  // of the input at `input_path` (the file `input`), would replace another input of
  // the run, an output the run has saved or a web page. The input itself is left
  // to the writer, which refuses it in its own words.
  void RefuseOutput(const std::string& input_path, std::optional<FileIdentity> input,
                    const std::string& output) const;

  // `name`'s output is saved at `output`.
  void AddOutput(const std::string& name, const std::string& output);

 private:
  using Key = std::pair<dev_t, ino_t>;

  std::string mask_;
  std::map<Key, std::string> inputs_;   // an input: its name
  std::map<Key, std::string> outputs_;  // a saved output: its input's name
};

}  // namespace plaindoc
