#pragma once

#include <functional>
#include <string>

// The files below a folder whose names match a mask, in the window's order of
// names folder by folder, each subfolder's files at its place. Hidden files and
// folders are skipped and links to folders are not followed, so a tree with a loop
// ends; a link to a regular file counts as one. Each folder is read whole, and each
// subfolder is opened from its folder by its own name, so a level costs the same at
// any depth and no more than two folders are open at once. A folder whose path is
// too long to open files by is named with "File name too long" in its place. Reads
// no file's content.

namespace plaindoc {

struct FolderWalkVisitor {
  // A matching file, its path `folder/name`.
  std::function<void(const std::string& path)> file;
  // A folder that could not be read, and the I/O check's message for it ("File
  // access denied"); the walk goes on around it.
  std::function<void(const std::string& folder, const std::string& message)> error;
};

// Walks `folder` with the ";"-separated wildcards of `mask` (as bytes, UTF-8).
void WalkFolder(const std::string& folder, const std::string& mask,
                const FolderWalkVisitor& visitor);

}  // namespace plaindoc
