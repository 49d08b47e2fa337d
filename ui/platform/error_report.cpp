/*
 * Turns an exception into a modal message box, whether or not its type is known.
 */
#include "ui/platform/error_report.h"

#include <QMessageBox>
#include <QString>
#include <stdexcept>

#include "batch/messages.h"
#include "ui/app_title.h"

namespace plaindoc {

void ReportError(QWidget* parent, const std::exception& e) {
  const QString title = QString::fromLatin1(kAppTitle.data(), qsizetype(kAppTitle.size()));
  // The full stop is added here, so messages are written without one: "Unknown error" is shown as
  // "Unknown error."
  QMessageBox box(QMessageBox::Critical, title, QString::fromLocal8Bit(e.what()) + u'.',
                  QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("ErrorReport"));
  box.exec();
}

void ReportUnknownError(QWidget* parent) {
  ReportError(parent, std::runtime_error("Unknown error"));
}

}  // namespace plaindoc
