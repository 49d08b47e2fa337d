#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace plaindoc::testing {

// Calls `action` each time the event loop runs, until it returns true or the
// watcher goes. Modal boxes, the run's progress step and its end of each file all
// run the loop, so a test can act from inside them.
class Watcher : public QObject {
 public:
  explicit Watcher(std::function<bool()> action) : action_(std::move(action)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (action_()) timer_.stop();
    });
    timer_.start();
  }

 private:
  std::function<bool()> action_;
  QTimer timer_;
};

}  // namespace plaindoc::testing
