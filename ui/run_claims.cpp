#include "ui/run_claims.h"

#include <sys/stat.h>

#include "batch/errors.h"
#include "batch/input_conversion.h"

namespace plaindoc {

namespace {

// The file at `path` itself, a link not followed; nothing when there is none.
std::optional<std::pair<dev_t, ino_t>> FileAt(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return std::pair{st.st_dev, st.st_ino};
}

}  // namespace

void RunClaims::Begin(std::string mask) {
  mask_ = std::move(mask);
  inputs_.clear();
  outputs_.clear();
}

void RunClaims::AddInput(const std::string& name, std::optional<FileIdentity> identity) {
  if (identity) inputs_.try_emplace({identity->device, identity->inode}, name);
}

void RunClaims::RefuseOutput(const std::string& input_path, std::optional<FileIdentity> input,
                             const std::string& output) const {
  const std::optional<Key> at = FileAt(output);
  if (at && input && *at == Key{input->device, input->inode}) return;
  // The window shows an error's message alone, and here the reason is the point.
  const std::string refusal = "Cannot create file " + output + ": ";
  if (at && inputs_.contains(*at)) throw PlaindocError(refusal + "Is another input of this run");
  if (const auto earlier = at ? outputs_.find(*at) : outputs_.end(); earlier != outputs_.end()) {
    throw PlaindocError(refusal + "Is the output of " + earlier->second);
  }
  try {
    RefuseWebPage(input_path, output, mask_);
  } catch (const PlaindocError& e) {
    throw PlaindocError(e.Detailed());
  }
}

void RunClaims::AddOutput(const std::string& name, const std::string& output) {
  if (const std::optional<Key> at = FileAt(output)) outputs_.insert_or_assign(*at, name);
}

}  // namespace plaindoc
