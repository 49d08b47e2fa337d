#pragma once

#include <exception>
#include <utility>

class QWidget;

// The one place where an error that leaves an event handler is shown: a modal box
// with the message and a full stop. It never logs and never ends the program; the
// caller goes on as if the handler had returned.

namespace plaindoc {

// Shows `e` in a modal critical box titled with the application's title; returns
// when the user has closed it.
void ReportError(QWidget* parent, const std::exception& e);

// The same for an error that is no std::exception.
void ReportUnknownError(QWidget* parent);

// Runs `handler` and reports whatever leaves it, so that no error crosses the Qt
// event loop.
template <class F>
void Guarded(QWidget* parent, F&& handler) {
  try {
    std::forward<F>(handler)();
  } catch (const std::exception& e) {
    ReportError(parent, e);
  } catch (...) {
    ReportUnknownError(parent);
  }
}

}  // namespace plaindoc
