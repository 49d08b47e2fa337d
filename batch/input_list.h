#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/run_options.h"

// The inputs of a run in their order and the output of each, as every front end
// that converts named files lists them. Reads no file's content.

namespace plaindoc {

// One input of a run: a file to convert, or a message reported in its place (a
// folder named without recursion, a folder that cannot be read, an output that
// another input of the run claims). A message ends with its full stop.
struct Input {
  std::string path;
  std::optional<std::string> message;
};

struct InputList {
  std::vector<Input> inputs;
  // Whether the inputs are converted one after the other: outputs that go to
  // standard output, and standard input, keep the inputs' order.
  bool in_order = false;
};

// The files named ("-" is standard input) in their order, each folder among them
// replaced, with `options.recursive`, by the files below it whose names match the
// mask: per folder in the window's order of names, each subfolder's files at its
// place. Hidden files and folders are skipped and links to folders are not
// followed, so a tree with a loop ends; a link to a regular file counts as one.
// Files named are taken whatever their names.
//
// No two inputs write one file and no output replaces another input, so the files
// may be converted in any order: the later of two inputs with one output, and an
// input whose output is another input, get a message instead. Folders are told
// apart by what they are, not by how they are named. `found` is told now and then
// how many inputs were found.
InputList ListInputs(const std::vector<std::string>& files, const RunOptions& options,
                     const std::function<void(std::size_t)>& found = {});

// Gives a message to each input whose output another input claims: an input of the
// run, or the output of an earlier input. An output that is its own input is left
// to the writer, which refuses it. ListInputs does this; a front end that lists
// its inputs itself calls it.
void RefuseClaimedOutputs(std::vector<Input>& inputs, const RunOptions& options);

// Where the output of input `path` goes: the file next to it, or nothing for
// standard output ("-", and every input with `options.to_stdout`).
std::optional<std::string> OutputOf(const std::string& path, const RunOptions& options);

}  // namespace plaindoc
