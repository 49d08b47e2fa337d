// PLAINDOC.TXT names what the window and the settings really show: every caption
// of the window, the lines of the About box, the error messages, the settings
// file's section and its keys with their values when nothing was saved.
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

#include "batch/errors.h"
#include "batch/messages.h"
#include "settings/settings.h"
#include "ui/main_form.h"

namespace {

// The guide's lines without line ends and indentation, and its text as one line
// with single spaces, for phrases that a line break may cut.
struct Guide {
  QStringList lines;
  QString flowing;
};

// A guide that cannot be opened comes back with no lines, which initTestCase turns into a failure.
Guide ReadGuide() {
  QFile file(QStringLiteral(PLAINDOC_GUIDE));
  if (!file.open(QIODevice::ReadOnly)) return {};
  Guide guide;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Latin-1 maps every byte to one character, so no byte of the guide is lost in decoding.
    guide.lines << QString::fromLatin1(line).remove('\r').trimmed();
  }
  // Blank lines and line breaks shrink to one space here: "Cannot create" above "file" reads
  // "Cannot create file".
  guide.flowing = guide.lines.join(' ').simplified();
  return guide;
}

// Gives a caption as the user reads it: "E&xit" becomes "Exit". Markup is resolved first, because
// an entity such as &amp; needs its ampersand to be decoded.
QString Shown(const QString& caption) {
  const QString plain = Qt::mightBeRichText(caption)
                            ? QTextDocumentFragment::fromHtml(caption).toPlainText()
                            : caption;
  return QString(plain).remove('&');
}

}  // namespace

class GuideFactsTest : public QObject {
  Q_OBJECT

 private:
  Guide guide_;
  QTemporaryDir config_;

  // Spacing is evened out on both sides, so only the words, their case and punctuation count. A
  // failed QVERIFY2 returns from this helper alone: a caller's loop goes on and reports the other
  // phrases too.
  void Names(const QString& phrase) {
    QVERIFY2(guide_.flowing.contains(phrase.simplified()),
             qPrintable("the guide does not say: " + phrase));
  }

 private slots:
  void initTestCase() {
    guide_ = ReadGuide();
    // Qt Test runs this function first and skips the tests if it fails, so they can rely on a
    // filled guide and a usable folder.
    QVERIFY2(guide_.lines.size() > 100, "PLAINDOC.TXT is missing or cut short");
    QVERIFY(config_.isValid());
  }

  void namesEveryCaptionOfTheWindow() {
    plaindoc::TMainForm form(plaindoc::Settings{}, config_.filePath("Plaindoc.ini").toStdString());
    Names(form.windowTitle());
    // The window's own controls, not those of the dialogs it owns.
    const auto only_its_own = Qt::FindDirectChildrenOnly;
    QStringList captions;
    for (const QLabel* label : form.findChildren<QLabel*>(QString(), only_its_own)) {
      captions << Shown(label->text());
    }
    for (const QAbstractButton* button :
         form.findChildren<QAbstractButton*>(QString(), only_its_own)) {
      captions << Shown(button->text());
    }
    // An empty string is found in any text, so captions without words would prove nothing and
    // would only swell the count below.
    captions.removeAll(QString());
    // Guards the loop below, which would pass without checking anything if the search found no
    // controls.
    QVERIFY(captions.size() >= 13);
    for (const QString& caption : captions) Names(caption);
  }

  void quotesTheAboutBox() {
    for (const QString& line : plaindoc::TMainForm::AboutText().split('\n')) {
      // Stricter than Names: each line must stand alone as a whole line of the guide, with no text
      // before or after it.
      QVERIFY2(guide_.lines.contains(line), qPrintable("the guide does not quote: " + line));
    }
  }

  void quotesTheMessages_data() {
    QTest::addColumn<QString>("message");
    for (int code : {2, 3, 4, 5, plaindoc::kReadBeyondEnd, plaindoc::kDiskFull}) {
      QTest::newRow(qPrintable(QString::number(code)))
          << QString::fromStdString(plaindoc::IoMessage(code)) + '.';
    }
    // The guide writes N where the message carries the number, so the sample code 9999 is swapped
    // for that letter before the comparison.
    QTest::newRow("other codes")
        << QString::fromStdString(plaindoc::IoMessage(9999)).replace("9999", "N") + '.';
    // The message is one text with a CR LF inside; each part gets its own row, trimmed of spaces
    // next to the break.
    const QStringList too_large =
        QString::fromStdString(plaindoc::TooLargeMessage(plaindoc::TextMode::kEightBit))
            .split("\r\n");
    QTest::newRow("too large, first line") << too_large.value(0).trimmed();
    QTest::newRow("too large, second line") << too_large.value(1).trimmed();
  }

  void quotesTheMessages() {
    QFETCH(QString, message);
    Names(message);
  }

  void quotesTheSettingsFile() {
    // A path of its own, so no keys from another test's file can mix with the defaults written
    // here.
    const QString path = config_.filePath("defaults/Plaindoc.ini");
    const plaindoc::Settings d;
    // Ten values come from a default Settings; the other keys take what SavedSettings itself
    // starts with.
    plaindoc::SaveSettings(path.toStdString(), plaindoc::SavedSettings{
                                                   .OutputFileType = d.OutputFileType,
                                                   .OutputLineLength = d.OutputLineLength,
                                                   .WorkingDirectory = d.WorkingDirectory,
                                                   .FileMask = d.FileMask,
                                                   .FontColour = d.FontColour,
                                                   .FontHeight = d.FontHeight,
                                                   .FontName = d.FontName,
                                                   .FontPitch = d.FontPitch,
                                                   .FontSize = d.FontSize,
                                                   .FontStyle = d.FontStyle,
                                               });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Skipping empty parts keeps the line end after the last key from counting as a seventeenth
    // line.
    const QStringList written =
        QString::fromLatin1(file.readAll()).remove('\r').split('\n', Qt::SkipEmptyParts);
    QCOMPARE(written.size(), 16);  // the section and its fifteen keys
    // The guide shows the file as Plaindoc writes it when nothing was changed.
    const qsizetype at = guide_.lines.indexOf(written.first());
    QVERIFY2(at >= 0, qPrintable("the guide does not show " + written.first()));
    // The sixteen lines must follow each other in the guide in the same order, starting at the
    // first line that equals the section's. The guide's lines are trimmed, so its listing may be
    // indented.
    QCOMPARE(guide_.lines.mid(at, written.size()), written);
    Names(QString::fromLatin1(plaindoc::kSettingsFileName));
  }

  void quotesTheSettingsWriteError() {
    const QString path = config_.filePath("Plaindoc.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The file has to exist before its permissions can be set, which is why it is created empty
    // above.
    QVERIFY(file.setPermissions(QFile::ReadOwner));
    try {
      plaindoc::SaveSettings(path.toStdString(), plaindoc::SavedSettings{});
      QFAIL("a read-only settings file was written");
    } catch (const plaindoc::PlaindocError& e) {
      // The error's text has no full stop of its own; the guide prints it with one, as it does the
      // messages above.
      Names(QString::fromLocal8Bit(e.what()) + '.');
    }
  }
};

QTEST_MAIN(GuideFactsTest)
#include "guide_facts_test.moc"
