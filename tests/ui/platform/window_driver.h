#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Driving windows in tests: showing one ready for input, and acting on the modal box
// or dialog that the code under test shows, from inside that box's own event loop.

namespace plaindoc::testing {

// Shows `window` and makes it the active one, so that focus and keys reach it
// (a bare X server activates nothing by itself).
[[nodiscard]] inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// While it lives, runs `act` once on the next modal widget shown. Create it just
// before the call that shows the modal; `act` must close it.
class NextModal {
 public:
  explicit NextModal(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        poll_.stop();
        seen_ = true;
        act_(modal);
      }
    });
    poll_.start(0);
  }

  bool Seen() const { return seen_; }

 private:
  std::function<void(QWidget*)> act_;
  QTimer poll_;
  bool seen_ = false;
};

}  // namespace plaindoc::testing
