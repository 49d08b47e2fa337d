#include "engine/engine.h"

#include "engine/converter.h"

namespace plaindoc {

Engine::Engine(EngineHost& host, const EngineOptions& options)
    : converter_(std::make_unique<Converter>(host, options)) {}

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
  if (bytes.size() > static_cast<std::size_t>(LargestInput())) return false;
  size_ = converter_->Load(bytes);
  return true;
}

bool Engine::Scan() {
  return converter_->ScanDocument(size_);
}

const OutputLines& Engine::Lines() const {
  return converter_->Lines();
}

}  // namespace plaindoc
