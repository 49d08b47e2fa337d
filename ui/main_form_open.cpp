// The window opening paths handed to it: on its command line or dropped on it.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "batch/errors.h"
#include "batch/messages.h"
#include "ui/app_title.h"
#include "ui/main_form.h"
#include "ui/open_request.h"
#include "ui/platform/decoded_name.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/error_report.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/filter_combo_box.h"
#include "ui/platform/wildcard.h"

namespace plaindoc {

namespace {

// The local paths of a drag, as the file system holds them; nothing when anything
// dragged is not a local file or folder.
std::vector<std::string> LocalPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return paths;
}

}  // namespace

void TMainForm::OpenPaths(const OpenRequest& request) {
  if (Converting()) return;
  std::vector<std::string> left_out = request.left_out;
  bool opened = false;
  if (!request.folder.empty()) {
    Guarded(this, [&] {
      try {
        Dir->SetDirectory(DecodedName(request.folder));
      } catch (const PlaindocError& e) {
        throw PlaindocError(request.folder + ": " + e.what());
      }
      opened = true;
      QList<QByteArray> names;
      for (const std::string& name : request.names) names << QByteArray::fromStdString(name);
      // The first filter that lists every file named, so that "All files" shows a
      // file of another type.
      const auto lists_all = [&](int index) {
        const QString mask = FileType->MaskAt(index);
        return std::all_of(names.begin(), names.end(), [&](const QByteArray& name) {
          return MatchesMask(DecodedName(name), mask);
        });
      };
      if (!lists_all(FileType->currentIndex())) {
        for (int index = 0; index < FileType->count(); ++index) {
          if (!lists_all(index)) continue;
          FileType->setCurrentIndex(index);
          FileType->ApplyMask();
          break;
        }
      }
      // Hidden files and anything but a regular file are never listed.
      const std::string prefix = request.folder == "/" ? "/" : request.folder + "/";
      for (const QByteArray& name : Files->SelectFileNames(names)) {
        left_out.push_back(prefix + name.toStdString());
      }
      if (!Files->SelectedNames().isEmpty()) OpenButton->setEnabled(true);
    });
  }
  Files->setFocus();
  if (!request.missing.empty()) {
    ReportError(this, PlaindocError(ListOf(request.missing)));
  }
  if (!left_out.empty()) {
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(kAppTitle),
                    (opened ? "Opened " + DecodedName(request.folder) + ". " : QString()) +
                        "Plaindoc selects listed files of one folder at a time, so these "
                        "were left out:\n" +
                        DecodedName(ListOf(left_out)),
                    QMessageBox::Ok, this);
    box.setObjectName("LeftOutBox");
    box.exec();
  }
}

// Files and folders dragged from a file manager open as on the command line; not
// during a run, which works from the selection it started with.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!Converting() && !LocalPaths(event->mimeData()).empty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TMainForm::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = LocalPaths(event->mimeData());
  if (Converting() || paths.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // Opened once the drop is over, so that the file manager is not kept waiting by
  // a message box.
  QTimer::singleShot(0, this, [this, paths] {
    activateWindow();
    Guarded(this, [&] { OpenPaths(ResolveOpenPaths(paths)); });
  });
}

}  // namespace plaindoc
