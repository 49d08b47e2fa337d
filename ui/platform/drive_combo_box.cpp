#include "ui/platform/drive_combo_box.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include "ui/platform/directory_list_box.h"
#include "ui/platform/error_report.h"

namespace plaindoc {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
  // Only the user's choice enters a volume; following the directory list must not.
  connect(this, &QComboBox::activated, this, &DriveComboBox::Choose);
  Refresh();
  Follow(QDir::currentPath());
}

void DriveComboBox::SetDirList(DirectoryListBox* dirs) {
  if (dirs_ != nullptr) disconnect(dirs_, nullptr, this, nullptr);
  dirs_ = dirs;
  if (dirs_ == nullptr) return;
  connect(dirs_, &DirectoryListBox::DirectoryChanged, this, &DriveComboBox::Follow);
  Follow(dirs_->Directory());
}

void DriveComboBox::Refresh() {
  const QString shown = currentText();
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Some systems mount single files (bind mounts); only directories can be browsed.
    if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir()) {
      roots << volume.rootPath();
    }
  }
  if (!shown.isEmpty()) roots << shown;
  roots.sort();
  roots.removeDuplicates();
  clear();
  addItems(roots);
  setCurrentIndex(findText(shown));
}

void DriveComboBox::showPopup() {
  Refresh();
  QComboBox::showPopup();
}

void DriveComboBox::Follow(const QString& dir) {
  const QString root = QStorageInfo(dir).rootPath();
  last_dirs_.insert(root, dir);
  ShowVolume(root);
}

void DriveComboBox::ShowVolume(const QString& root) {
  int index = findText(root);
  if (index < 0) {
    // A volume mounted since the last read, or one that the listing leaves out.
    QStringList roots{root};
    for (int i = 0; i < count(); ++i) roots << itemText(i);
    roots.sort();
    index = int(roots.indexOf(root));
    insertItem(index, root);
  }
  setCurrentIndex(index);
}

void DriveComboBox::Choose(int index) {
  if (dirs_ == nullptr || index < 0) return;
  const QString dir = RememberedDirectory(itemText(index));
  // On failure the chosen volume stays shown while the directory list keeps its own.
  Guarded(this, [&] { dirs_->SetDirectory(dir); });
}

}  // namespace plaindoc
