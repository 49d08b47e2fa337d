/*
 * Forwards each call to a Converter held by pointer; the byte count that Load stores is what
 * either Scan later passes on, so Load comes first.
 */
#include "engine/engine.h"

#include "engine/converter.h"

namespace plaindoc {

Engine::Engine(EngineHost& host, const EngineOptions& options)
    : host_(&host), converter_(std::make_unique<Converter>(host, options)) {}

// Defaulted here because destroying or moving the unique_ptr needs Converter complete, and the
// header only declares it.
Engine::~Engine() = default;
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;

const EngineOptions& Engine::Options() const {
  return converter_->Options();
}

void Engine::SetTextChoices(const TextChoices& text) {
  converter_->SetTextChoices(text);
}

void Engine::SetMode(TextMode mode) {
  converter_->SetMode(mode);
}

bool Engine::Load(std::string_view bytes) {
  // Tested before anything changes, so a refused input leaves size_ as it was.
  if (bytes.size() > static_cast<std::size_t>(LargestInput())) return false;
  size_ = converter_->Load(bytes);
  return true;
}

bool Engine::Scan() {
  return converter_->ScanDocument(size_);
}

bool Engine::Scan(LineSink& sink) {
  // The sink is the caller's for this scan only, however it ends.
  struct Detach {
    Converter& converter;
    // Runs on a throw too, so the converter keeps no pointer to the caller's sink.
    ~Detach() { converter.SetLineSink(nullptr); }
  } detach{*converter_};
  converter_->SetLineSink(&sink);
  const bool scanned = converter_->ScanDocument(size_);
  converter_->FlushLines();
  return scanned;
}

void Engine::ReleaseStorage() {
  // The new converter is built before the assignment destroys the old one, whose options it reads.
  converter_ = std::make_unique<Converter>(*host_, converter_->Options());
  size_ = 0;
}

const OutputLines& Engine::Lines() const {
  return converter_->Lines();
}

}  // namespace plaindoc
