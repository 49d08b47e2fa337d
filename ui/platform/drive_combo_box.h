#pragma once

#include <QComboBox>
#include <QHash>
#include <QString>

// The mounted volumes, by their root paths, as the top of the browsing chain. It
// remembers the last directory entered on each volume and enters it when the user
// chooses the volume; the directory list does the entering.

namespace plaindoc {

class DirectoryListBox;

class DriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveComboBox(QWidget* parent = nullptr);

  // Follows `dirs` from now on, starting with the volume of its directory.
  void SetDirList(DirectoryListBox* dirs);
  DirectoryListBox* DirList() const { return dirs_; }

  // The root path of the volume shown.
  QString Volume() const { return currentText(); }
  // Where choosing the volume at `root` goes: the last directory entered on it, or
  // the root itself at first.
  QString RememberedDirectory(const QString& root) const { return last_dirs_.value(root, root); }

  // Reads the mounted volumes anew, keeping the one shown.
  void Refresh();

  void showPopup() override;

 private:
  void Follow(const QString& dir);
  void ShowVolume(const QString& root);
  void Choose(int index);

  DirectoryListBox* dirs_ = nullptr;
  QHash<QString, QString> last_dirs_;  // volume root -> last directory entered on it
};

}  // namespace plaindoc
