#include "ui/platform/file_list_box.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <utility>

#include "batch/name_order.h"
#include "ui/platform/decoded_name.h"
#include "ui/platform/wildcard.h"

namespace plaindoc {

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent), directory_(QDir::currentPath()), mask_(QStringLiteral("*.htm*;*.sht*")) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (user_depth_ > 0) selection_touched_ = true;
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this] {
    if (user_depth_ > 0) double_clicked_ = true;
  });
  Reload();
}

void FileListBox::SetDirectory(const QString& dir) {
  directory_ = QDir::cleanPath(QDir(dir).absolutePath());
  Reload();
}

void FileListBox::SetMask(const QString& mask) {
  mask_ = mask;
  Reload();
}

void FileListBox::Reload() {
  if (deferrals_ > 0) {
    read_pending_ = true;
    return;
  }
  // The run opens the listed names relative to the current directory.
  QDir::setCurrent(directory_);
  // Names are read as the bytes the file system holds, so that a name that is no
  // valid text (a Latin-1 name, say) can still be opened; it is shown as best it can.
  QList<QPair<QString, QByteArray>> entries;
  if (DIR* dir = ::opendir(QFile::encodeName(directory_).constData())) {
    while (const dirent* entry = ::readdir(dir)) {
      const QByteArray raw(entry->d_name);
      if (raw.startsWith('.')) continue;
      const QString name = DecodedName(raw);
      if (!MatchesMask(name, mask_)) continue;
      // Links are followed, so a link to a regular file counts as one; sockets,
      // pipes, devices and broken links are left out.
      struct stat st {};
      if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
      entries.append({name, raw});
    }
    ::closedir(dir);
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return FileNameLess(Utf16(a.first), Utf16(b.first)) ||
           (a.first == b.first && a.second < b.second);
  });
  // All rows are added at once: one by one, each would be announced to the view.
  QStringList names;
  names.reserve(entries.size());
  file_names_.clear();
  file_names_.reserve(entries.size());
  for (auto& [name, raw] : entries) {
    names << std::move(name);
    file_names_ << std::move(raw);
  }
  clear();
  addItems(names);
  notified_current_row_ = currentRow();
  emit Change();
}

QList<QByteArray> FileListBox::SelectFileNames(const QList<QByteArray>& names) {
  clearSelection();
  QHash<QByteArray, qsizetype> rows;
  rows.reserve(file_names_.size());
  for (qsizetype row = 0; row < file_names_.size(); ++row) rows.insert(file_names_[row], row);
  QList<QByteArray> missing;
  bool first = true;
  for (const QByteArray& name : names) {
    const qsizetype row = rows.value(name, -1);
    if (row < 0) {
      missing << name;
      continue;
    }
    item(static_cast<int>(row))->setSelected(true);
    if (std::exchange(first, false)) {
      setCurrentRow(static_cast<int>(row), QItemSelectionModel::NoUpdate);
      scrollToItem(item(static_cast<int>(row)));
    }
  }
  notified_current_row_ = currentRow();
  return missing;
}

QStringList FileListBox::SelectedNames() const {
  QStringList names;
  for (int row = 0; row < count(); ++row) {
    if (item(row)->isSelected()) names << item(row)->text();
  }
  return names;
}

QList<QByteArray> FileListBox::SelectedFileNames() const {
  QList<QByteArray> names;
  for (int row = 0; row < count(); ++row) {
    if (item(row)->isSelected()) names << file_names_.value(row);
  }
  return names;
}

template <class F>
void FileListBox::AsUser(F&& base) {
  ++user_depth_;
  base();
  if (--user_depth_ > 0) return;
  // Emitted only after the base handler is done, so that a slot may reread the list
  // or run a whole conversion without pulling the view's state from under it.
  const bool clicked = std::exchange(selection_touched_, false);
  const bool double_clicked = std::exchange(double_clicked_, false);
  if (clicked) {
    emit Click();
    if (currentRow() != notified_current_row_) {
      notified_current_row_ = currentRow();
      emit Change();
    }
  }
  if (double_clicked) emit DoubleClick();
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
  AsUser([&] { QListWidget::mousePressEvent(event); });
}

void FileListBox::mouseMoveEvent(QMouseEvent* event) {
  AsUser([&] { QListWidget::mouseMoveEvent(event); });
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event) {
  AsUser([&] { QListWidget::mouseReleaseEvent(event); });
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  AsUser([&] { QListWidget::mouseDoubleClickEvent(event); });
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
  AsUser([&] { QListWidget::keyPressEvent(event); });
}

}  // namespace plaindoc
