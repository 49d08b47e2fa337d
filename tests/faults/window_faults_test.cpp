// The window meeting faults during a run: inputs that change while an earlier file
// converts, unreadable inputs, outputs that cannot be written, and a settings file
// that cannot be written. Each shows its message once, the run ends or goes on as
// it must, the window comes back, and nothing already written is damaged. As root,
// file access is checked as an ordinary user's during the run.
#include <sys/stat.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "batch/output_file.h"
#include "engine/converter.h"
#include "event_watcher.h"
#include "faults/file_size_limit.h"
#include "faults/ordinary_user.h"
#include "settings/settings.h"
#include "ui/main_form.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/line_length_edit.h"
#include "ui/window_font.h"

using plaindoc::testing::Watcher;

using plaindoc::TMainForm;
using plaindoc::testing::AsOwner;
using plaindoc::testing::FileSizeLimit;
using plaindoc::testing::OrdinaryUser;

namespace {

constexpr char kSettings[] =
    "; kept by hand\r\n"
    "[Plaindoc32]\r\n"
    "OutputFileType=txt\r\n"
    "OutputLineLength=79\r\n";

constexpr char kSettingsLost[] =
    "Unable to write to Plaindoc.ini, so the settings chosen in this session are lost.";

QByteArray Page(int size) {
  QByteArray text = "<h1>Page</h1><p>";
  while (text.size() < size) text += "words &amp; <b>more</b> words ";
  text.truncate(size);
  return text;
}

// The output file's bytes for `html`, converted by the engine itself at 79.
QByteArray Expected(const QByteArray& html) {
  struct Host : plaindoc::EngineHost {
    int LineLength() override { return 79; }
    void ProgressStep(std::int32_t) override {}
    bool CancelRequested() override { return false; }
  } host;
  plaindoc::Converter converter(host);
  converter.ScanDocument(converter.Load(html.toStdString()));
  return QByteArray::fromStdString(std::string(converter.Lines().Bytes()));
}

struct Box {
  QString title;
  QString text;
  QMessageBox::Icon icon;
};

// Closes every message box shown while it lives and keeps what it said.
class BoxCloser {
 public:
  BoxCloser()
      : watcher_([this] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            box->accept();
          }
          return false;
        }) {}
  std::vector<Box> boxes;

 private:
  Watcher watcher_;
};

// A kernel attribute file: it reports a whole page and holds a few bytes.
const QString kShortFile = "/sys/devices/system/cpu/online";

void SetMode(const QString& path, QFile::Permissions permissions) {
  QFile::setPermissions(path, permissions);
}

const QFile::Permissions kAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
const QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

}  // namespace

class WindowFaultsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> config_;
  std::unique_ptr<QTemporaryDir> base_;
  QString docs_;
  std::unique_ptr<TMainForm> form_;

  QString SettingsFolder() const { return config_->filePath("plaindoc"); }
  QString SettingsFile() const { return config_->filePath("plaindoc/Plaindoc.ini"); }
  QString At(const QString& name) const { return docs_ + "/" + name; }
  static QByteArray ReadPath(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  QByteArray Read(const QString& name) const { return ReadPath(At(name)); }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(At(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  bool Exists(const QString& name) const {
    return QFileInfo(At(name)).exists() || QFileInfo(At(name)).isSymLink();
  }

  // What a row does to the files, as the test's owner of them.
  void Apply(const QString& fault) {
    if (fault == "remove b") {
      QVERIFY(QFile::remove(At("b.htm")));
    } else if (fault == "shrink b") {
      Write("b.htm", "b");
    } else if (fault == "grow b") {
      Write("b.htm", QByteArray(409601, 'x'));
    } else if (fault == "unreadable b") {
      SetMode(At("b.htm"), {});
    } else if (fault == "remove folder") {
      QVERIFY(QDir(docs_).removeRecursively());
    } else if (fault == "read-only folder") {
      SetMode(docs_, kReadOnlyFolder);
    } else if (fault == "read-only b.txt") {
      Write("b.txt", "locked");
      SetMode(At("b.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    } else if (fault == "a link at b.txt") {
      QVERIFY(QFile::link("/dev/full", At("b.txt")));
    } else if (fault == "b shorter than its size") {
      QVERIFY(QFile::remove(At("b.htm")) && QFile::link(kShortFile, At("b.htm")));
    } else if (fault == "disk fills up") {
      Write("a.txt", "the output of an earlier run");
      SetMode(At("a.txt"), kAll & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    } else {
      QFAIL(qPrintable("no such fault: " + fault));
    }
  }

  // Starts the window anew, as the program does: the settings loaded first. Boxes
  // shown meanwhile are closed and their texts returned.
  QStringList Restart() {
    form_.reset();
    QDir::setCurrent(docs_);
    BoxCloser closer;
    const std::string path = plaindoc::SettingsFilePath();
    form_ = std::make_unique<TMainForm>(plaindoc::LoadSettings(path), path);
    form_->show();
    QStringList texts;
    for (const Box& box : closer.boxes) texts << box.text;
    return texts;
  }

  QStringList Close() {
    BoxCloser closer;
    form_->close();
    QStringList texts;
    for (const Box& box : closer.boxes) texts << box.text;
    return texts;
  }

 private slots:
  void init() {
    QDir::setCurrent(QDir::tempPath());
    config_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    QVERIFY(QDir().mkpath(SettingsFolder()));
    QFile settings(SettingsFile());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(kSettings);
    settings.close();

    // The run may check file access as an ordinary user: the folders are open to it.
    base_ = std::make_unique<QTemporaryDir>();
    SetMode(base_->path(), kAll);
    docs_ = base_->filePath("docs");
    QVERIFY(QDir().mkpath(docs_));
    SetMode(docs_, kAll);
    Write("a.htm", Page(40000));
    Write("b.htm", "<b>bee</b> and more");
    Write("c.htm", "sea");

    const std::string path = plaindoc::SettingsFilePath();
    form_ = std::make_unique<TMainForm>(plaindoc::LoadSettings(path), path);
    // Every move of the bars hands over input, so a change lands while a.htm converts.
    form_->SetServiceInterval(0);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->Dir->SetDirectory(docs_);
    form_->Files->setFocus();
    QTest::keyClick(form_->Files, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form_->Files->SelectedNames(), (QStringList{"a.htm", "b.htm", "c.htm"}));
  }

  void cleanup() {
    form_.reset();
    if (QFileInfo::exists(docs_)) SetMode(docs_, kAll);
    SetMode(SettingsFolder(), kAll);
    QDir::setCurrent(QDir::tempPath());
    base_.reset();
    config_.reset();
  }

  void faultsDuringARun_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("during");      // while a.htm converts, else before Start
    QTest::addColumn<QString>("message");  // the error box; %1 is the folder
    QTest::addColumn<QString>("refused");  // the name captioning a too-large box
    QTest::addColumn<QStringList>("whole");
    QTest::addColumn<QStringList>("absent");
    const QStringList none;
    QTest::newRow("input vanishes") << "remove b" << true << "File not found."
                                    << "" << QStringList{"a"} << QStringList{"b.txt", "c.txt"};
    QTest::newRow("input shrinks") << "shrink b" << true << ""
                                   << "" << QStringList{"a", "b", "c"} << none;
    QTest::newRow("input grows past the limit")
        << "grow b" << true << ""
        << "b.htm" << QStringList{"a", "c"} << QStringList{"b.txt"};
    QTest::newRow("unreadable input") << "unreadable b" << false << "File access denied."
                                      << "" << none << QStringList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("input made unreadable")
        << "unreadable b" << true << "File access denied."
        << "" << QStringList{"a"} << QStringList{"b.txt", "c.txt"};
    QTest::newRow("input shorter than its size")
        << "b shorter than its size" << false << "Read beyond end of file."
        << "" << QStringList{"a"} << QStringList{"b.txt", "c.txt"};
    QTest::newRow("folder removed") << "remove folder" << true << "Cannot create file %1/a.txt."
                                    << "" << none << none;
    QTest::newRow("read-only folder")
        << "read-only folder" << false << "Cannot create file %1/a.txt."
        << "" << none << QStringList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("read-only output file")
        << "read-only b.txt" << false << "Cannot create file %1/b.txt."
        << "" << QStringList{"a"} << QStringList{"c.txt"};
    // A link's target is never written (here it would be a full disk).
    QTest::newRow("a link at the output's name")
        << "a link at b.txt" << false << "Cannot create file %1/b.txt."
        << "" << QStringList{"a"} << QStringList{"c.txt"};
    // The output of a.htm is far longer than what the disk has left.
    QTest::newRow("disk fills up during an output")
        << "disk fills up" << false << "Stream write error."
        << "" << none << QStringList{"b.txt", "c.txt"};
  }

  void faultsDuringARun() {
    QFETCH(QString, fault);
    QFETCH(bool, during);
    QFETCH(QString, message);
    QFETCH(QString, refused);
    QFETCH(QStringList, whole);
    QFETCH(QStringList, absent);
    const QString folder = form_->Dir->Directory();
    const QByteArray settings_before = ReadPath(SettingsFile());
    if (fault == "b shorter than its size" &&
        QFileInfo(kShortFile).size() <= ReadPath(kShortFile).size()) {
      QSKIP("no file here reports more bytes than it holds");
    }
    if (!during) Apply(fault);
    if (QTest::currentTestFailed()) return;

    bool applied = !during;
    BoxCloser closer;
    Watcher change([&] {
      if (applied || !form_->windowTitle().startsWith("a.htm") ||
          form_->ProgressBar->value() < 50) {
        return false;
      }
      AsOwner owner;
      Apply(fault);
      applied = true;
      return true;
    });
    {
      const OrdinaryUser user;
      if (!user.Applies()) QSKIP("running as root and cannot check file access as another user");
      std::optional<FileSizeLimit> disk_left;
      if (fault == "disk fills up") disk_left.emplace(4096);
      QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    }

    QVERIFY(applied);
    std::vector<Box> expected;
    if (!refused.isEmpty()) {
      expected.push_back({refused,
                          "This file is larger than 409600 bytes and cannot be converted. \n"
                          "Contact the author and ask for a better version! "
                          "https://plaindoc.example.org/",
                          QMessageBox::Critical});
    }
    if (!message.isEmpty()) {
      expected.push_back(
          {"Plaindoc v1.2/32-bit", QString(message).replace("%1", folder), QMessageBox::Critical});
    }
    QCOMPARE(closer.boxes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(closer.boxes[i].title, expected[i].title);
      QCOMPARE(closer.boxes[i].text, expected[i].text);
      QCOMPARE(closer.boxes[i].icon, expected[i].icon);
    }
    // The window is back in its normal state, whatever ended the run.
    QVERIFY(!form_->Converting());
    QCOMPARE(form_->windowTitle(), QString("Plaindoc v1.2/32-bit"));
    QCOMPARE(form_->ExitButton->text(), QString("E&xit"));
    QVERIFY(form_->OpenButton->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);

    for (const QString& name : whole) {
      QCOMPARE(Read(name + ".txt"), Expected(Read(name + ".htm")));
    }
    for (const QString& name : absent) QVERIFY2(!Exists(name), qPrintable(name));
    if (fault == "read-only b.txt") QCOMPARE(Read("b.txt"), QByteArray("locked"));
    if (fault == "a link at b.txt") QVERIFY(QFileInfo(At("b.txt")).isSymLink());
    if (fault == "disk fills up") {
      // The output that a.htm's was to replace is not left cut short.
      const QByteArray left = Read("a.txt");
      QVERIFY2(left == "the output of an earlier run",
               qPrintable(
                   QString("a.txt holds %1 bytes: the start of its new output").arg(left.size())));
    }
    QCOMPARE(ReadPath(SettingsFile()), settings_before);
  }

  // The close says the settings are lost, and the window goes all the same.
  void settingsThatCannotBeWrittenAreToldAndTheWindowCloses_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("during_run");  // closed while a.htm converts
    QTest::newRow("read-only folder") << "read-only folder" << false;
    QTest::newRow("full disk") << "full disk" << false;
    QTest::newRow("read-only folder, closed during a run") << "read-only folder" << true;
  }

  void settingsThatCannotBeWrittenAreToldAndTheWindowCloses() {
    QFETCH(QString, fault);
    QFETCH(bool, during_run);
    if (fault == "read-only folder") SetMode(SettingsFolder(), kReadOnlyFolder);
    {
      const OrdinaryUser user;
      if (!user.Applies()) QSKIP("running as root and cannot check file access as another user");
      std::optional<FileSizeLimit> disk_left;
      if (fault == "full disk") disk_left.emplace(sizeof kSettings);
      if (!during_run) {
        QCOMPARE(Close(), QStringList{kSettingsLost});
      } else {
        BoxCloser closer;
        bool closed = false;
        Watcher close([&] {
          if (!form_->windowTitle().startsWith("a.htm") || form_->ProgressBar->value() < 50) {
            return false;
          }
          form_->close();
          closed = true;
          return true;
        });
        QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
        QVERIFY(closed);
        QCOMPARE(closer.boxes.size(), std::size_t{1});
        QCOMPARE(closer.boxes[0].text, QString(kSettingsLost));
        // The run went on to its end.
        for (const QString& name : QStringList{"a", "b", "c"}) {
          QCOMPARE(Read(name + ".txt"), Expected(Read(name + ".htm")));
        }
      }
    }
    QVERIFY(!form_->isVisible());
    QCOMPARE(ReadPath(SettingsFile()), QByteArray(kSettings));
    // No temporary file is left beside it.
    SetMode(SettingsFolder(), kAll);
    QCOMPARE(QDir(SettingsFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"Plaindoc.ini"});
  }

  // A settings file that cannot be read counts as none: the window starts with the
  // defaults, and a close reports that the file cannot be written, leaving it as
  // it was.
  void unreadableSettingsFileGivesTheDefaults_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("a folder of that name") << "folder";
    QTest::newRow("a file that may not be read") << "unreadable";
    QTest::newRow("a pipe of that name") << "pipe";
  }
  void unreadableSettingsFileGivesTheDefaults() {
    QFETCH(QString, fault);
    QVERIFY(QFile::remove(SettingsFile()));
    if (fault == "folder") {
      QVERIFY(QDir().mkdir(SettingsFile()));
    } else if (fault == "pipe") {
      QCOMPARE(::mkfifo(QFile::encodeName(SettingsFile()).constData(), 0644), 0);
    } else {
      QFile file(SettingsFile());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[Plaindoc32]\nOutputLineLength=100\nOutputFileType=text\n");
      file.close();
      SetMode(SettingsFile(), QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    }
    // Only the file itself is out of reach: its folder is open to everyone.
    SetMode(config_->path(), kAll);
    SetMode(SettingsFolder(), kAll);
    {
      const OrdinaryUser user;
      if (!user.Applies()) QSKIP("running as root and cannot check file access as another user");
      QCOMPARE(Restart(), QStringList());
      QCOMPARE(form_->LineLen->Value(), 79);
      QCOMPARE(form_->OutputExt->text(), QString("txt"));
      QCOMPARE(form_->Dir->Directory(), QDir(docs_).canonicalPath());
      QCOMPARE(Close(), QStringList{kSettingsLost});
      QVERIFY(!form_->isVisible());
    }
    const QFileInfo info(SettingsFile());
    if (fault == "folder") QVERIFY(info.isDir());
    if (fault == "pipe") QVERIFY(!info.isFile() && info.exists());
    if (fault == "unreadable") {
      QCOMPARE(ReadPath(SettingsFile()),
               QByteArray("[Plaindoc32]\nOutputLineLength=100\nOutputFileType=text\n"));
    }
    QCOMPARE(QDir(SettingsFolder())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{"Plaindoc.ini"});
    form_.reset();
    if (fault == "folder") QDir().rmdir(SettingsFile());
  }

  // Numbers at the ends of their range start a usable window and are saved back
  // as what the window shows.
  void extremeStoredNumbersStartAUsableWindow_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::newRow("smallest height") << QByteArray("FontHeight=-2147483648\nFontSize=0\n");
    QTest::newRow("largest height") << QByteArray("FontHeight=2147483647\nFontSize=0\n");
    QTest::newRow("smallest size") << QByteArray("FontSize=-2147483648\n");
    QTest::newRow("largest size") << QByteArray("FontSize=2147483647\n");
    QTest::newRow("every other key at its smallest") << QByteArray(
        "OutputLineLength=-2147483648\nFileMask=-2147483648\n"
        "FontColour=-2147483648\nFontPitch=-2147483648\nFontStyle=-2147483648\n");
    QTest::newRow("every other key at its largest") << QByteArray(
        "OutputLineLength=2147483647\nFileMask=2147483647\n"
        "FontColour=2147483647\nFontPitch=2147483647\nFontStyle=2147483647\n");
  }
  void extremeStoredNumbersStartAUsableWindow() {
    QFETCH(QByteArray, keys);
    QFile file(SettingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Plaindoc32]\n" + keys);
    file.close();
    QCOMPARE(Restart(), QStringList());
    const int ppi = plaindoc::PixelsPerInch();
    const int pixels = plaindoc::FontPixels(form_->font(), ppi);
    QVERIFY2(pixels >= 1 && pixels <= 400, qPrintable(QString::number(pixels)));
    QVERIFY(form_->LineLen->Value() >= 32 && form_->LineLen->Value() <= 250);
    QCOMPARE(Close(), QStringList());
    const plaindoc::Settings saved = plaindoc::LoadSettings(SettingsFile().toStdString());
    QCOMPARE(saved.FontHeight, -pixels);
    QCOMPARE(saved.FontSize, plaindoc::MulDiv(pixels, 72, ppi));
  }

  // A settings file of a million junk lines (50 MB) is read at start-up and kept
  // line for line by the close that saves into it.
  void aMillionJunkLinesAreReadAndKept() {
    QByteArray junk = "[Plaindoc32]\r\n";
    junk.reserve(52'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
      junk += "junk line " + QByteArray::number(i).rightJustified(7, '0') +
              " = \"text of no use to anyone at all\"\r\n";
    }
    const QByteArray keys = "OutputLineLength=100\r\nOutputFileType=text\r\n";
    QFile file(SettingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(junk + keys);
    file.close();
    QCOMPARE(Restart(), QStringList());
    QCOMPARE(form_->LineLen->Value(), 100);
    QCOMPARE(form_->OutputExt->text(), QString("text"));
    QCOMPARE(Close(), QStringList());
    const QByteArray saved = ReadPath(SettingsFile());
    QVERIFY(saved.startsWith(junk + keys));
    QVERIFY(
        saved.endsWith("FontStyle=0\r\nUtf8Text=0\r\nMainContentOnly=0\r\nNoMarks=0\r\nNoWrap="
                       "0\r\nLinks=inline\r\n"));
  }

  // File names are bytes: one that is not UTF-8, as names from older systems often
  // are, is converted like any other, next to its input.
  void nameThatIsNotUtf8() {
    const QByteArray folder = QFile::encodeName(docs_);
    const QByteArray input = folder + "/caf\xe9.htm";
    const QByteArray html = "<h1>Caf\xe9</h1>";
    QFile file;
    QVERIFY(file.open(std::fopen(input.constData(), "wb"), QIODevice::WriteOnly,
                      QFileDevice::AutoCloseHandle));
    file.write(html);
    file.close();
    form_->Dir->SetDirectory(docs_);
    form_->Files->setFocus();
    QTest::keyClick(form_->Files, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form_->Files->SelectedNames().size(), 4);

    BoxCloser closer;
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QStringList boxes;
    for (const Box& box : closer.boxes) boxes << box.text;
    QCOMPARE(boxes, QStringList{});
    QFile output;
    QVERIFY(output.open(std::fopen((folder + "/caf\xe9.txt").constData(), "rb"),
                        QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(output.readAll(), Expected(html));
  }
};

QTEST_MAIN(WindowFaultsTest)
#include "window_faults_test.moc"
