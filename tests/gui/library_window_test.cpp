// The level chooser as a real window, offscreen: opened from the file toolbar, a level clicked,
// the puzzles browsed, one loaded onto the board; screenshots of the chooser and the board. Texts
// longer than their boxes, in the chooser and on the board, are read whole.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <string>
#include <vector>

#include "gui_support.h"
#include "library/library.h"

using ks::Main;
using ks::gui_test::Program;
using ks::gui_test::shot;
using ks::view::FormWindow;

namespace {

// The cage layouts of the test puzzles, in file order.
std::vector<std::string> layouts() {
  std::vector<std::string> out;
  for (const QStringList& p : ks::gui_test::test_puzzles()) out.push_back(p[0].toStdString());
  return out;
}

// Whether a field shows the whole of its text, as Qt laid it out when it last painted it: the
// position under its right edge is past the last character.
bool shows_whole(QLineEdit& field) {
  field.repaint();
  const QPoint right_edge(field.width() - 1, field.height() / 2);
  return field.cursorPositionAt(right_edge) == field.text().size();
}

// A field's text can be read whole: its start is in view, then either all of it or, where it
// cannot be, the whole text is the field's tool-tip; a font made smaller for it stays readable
// and is never larger than its window's.
void check_readable(QLineEdit& field) {
  const QByteArray what = field.objectName().toUtf8() + ": " + field.text().toUtf8();
  field.repaint();
  QVERIFY2(field.cursorPositionAt(QPoint(0, field.height() / 2)) == 0, what);
  QVERIFY2(shows_whole(field) || field.toolTip() == field.text(), what);
  const int px = QFontInfo(field.font()).pixelSize();
  QVERIFY2(px >= 9 && px <= QFontInfo(field.parentWidget()->font()).pixelSize(), what);
}

// Every field of a window that shows, checked as above.
void check_fields_readable(QWidget& window) {
  for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (!field->isVisibleTo(&window)) continue;
    check_readable(*field);
    if (QTest::currentTestFailed()) return;
  }
}

}  // namespace

class LibraryWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  Program p_;
  Main* m_ = nullptr;

  FormWindow& main_window() const { return p_.main_window(); }
  FormWindow& chooser() const { return *p_.view->window(m_->frmlivello.form); }
  template <class W = QWidget>
  W* in_chooser(const char* name) const {
    return chooser().findChild<W*>(QString::fromLatin1(name));
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    p_.start();
    m_ = p_.m.get();

    // A library of four puzzles of level 4 with their rating details.
    m_->database = dir_.filePath(QStringLiteral("schemikenvari.db")).toStdString();
    m_->Data1.set_database_name(m_->database);
    const std::vector<std::string> l = layouts();
    QVERIFY(l.size() >= 4);
    std::string rows;
    const char* times[] = {"14.5", "31.25", "8", "52.75"};
    for (int i = 0; i < 4; ++i)
      rows += "INSERT INTO schema VALUES (" + std::to_string(101 + i) + ", 4, 0, '" + l[i] +
              "', " + times[i] + ", " + std::to_string(60 + 7 * i) + ", 'liv1=" +
              std::to_string(20 + i) + " liv2=9 liv3=4 liv4=" + std::to_string(1 + i) + "', '');";
    ks::DataControl d;
    d.set_database_name(m_->database);
    QVERIFY2(d.create_database(std::string(ks::kLibraryScript) + rows), d.error_text().c_str());

    QVERIFY(p_.show());
  }

  void cleanupTestCase() { p_.stop(); }

  void chooserBrowsesALevelAndLoadsAPuzzle() {
    QWidget* libreria = p_.button("Toolbar2", "libreria");
    QVERIFY(libreria && libreria->isEnabled());
    QTest::mouseClick(libreria, Qt::LeftButton);
    QTRY_VERIFY(chooser().isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&chooser()));
    QVERIFY(p_.settle());
    QCOMPARE(chooser().windowTitle(), QStringLiteral("Selezione Livello"));
    auto* load = in_chooser<QPushButton>("Command1");
    QVERIFY(load->isVisible() && !load->isEnabled());

    auto* level4 = in_chooser<QRadioButton>("Option1(4)");
    QCOMPARE(level4->text(), QStringLiteral("Livello 4 - AVANZATO - Posizioni obbligate"));
    QVERIFY(!in_chooser("Option1(15)")->isVisible());
    QTest::mouseClick(level4, Qt::LeftButton, {}, QPoint(8, level4->height() / 2));
    QVERIFY(p_.settle());
    QVERIFY(level4->isChecked());
    QCOMPARE(in_chooser<QLineEdit>("numerototale")->text(), QStringLiteral("4"));
    QVERIFY(load->isEnabled());

    // Last, then one back: the fourth and third slowest ratings.
    QTest::mouseClick(in_chooser("Command4"), Qt::LeftButton);
    QTest::mouseClick(in_chooser("Command2"), Qt::LeftButton);
    QVERIFY(p_.settle());
    QCOMPARE(in_chooser<QLineEdit>("numeroselezionato")->text(), QStringLiteral("3"));
    QCOMPARE(in_chooser<QLineEdit>("progtxt")->text(), QStringLiteral("101"));
    QCOMPARE(in_chooser<QLineEdit>("temptxt")->text(), QStringLiteral("14,5"));
    QCOMPARE(in_chooser<QLineEdit>("difftxt")->text(), QStringLiteral("60"));
    QCOMPARE(in_chooser<QLineEdit>("dettagliotxt")->text(), QStringLiteral("liv1=20 liv2=9 liv3=4 liv4=1"));
    // Typing a number moves there at once.
    QLineEdit* number = in_chooser<QLineEdit>("numeroselezionato");
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("2"));
    QVERIFY(p_.settle());
    QCOMPARE(in_chooser<QLineEdit>("progtxt")->text(), QStringLiteral("102"));
    QVERIFY(chooser().grab().save(shot("level_chooser.png")));

    QTest::mouseClick(load, Qt::LeftButton);
    QTRY_VERIFY(!chooser().isVisible());
    QVERIFY(p_.settle());
    QCOMPARE(p_.find<QLineEdit>(QStringLiteral("filetxt"))->text(),
             QStringLiteral(" Livello 4, schema 2"));
    QCOMPARE(m_->library_record, 102);
    QVERIFY(p_.find(QStringLiteral("textsomma(0)"))->isVisible());
    QVERIFY(main_window().grab().save(shot("library_loaded.png")));
  }

  // Texts longer than their boxes: a puzzle's rating detail in the chooser (a box the player may
  // type in) and on the board, a full grid's fault on the hint line. Each shows its start, and
  // the whole of it on the line or, where it cannot fit, as its tool-tip; the hint line's
  // sentence fits whole in a smaller font. So it stays when the window's font grows or shrinks.
  void aTextLongerThanItsBoxIsReadWhole() {
    const std::string detail =
        " 13x1 - 12x5 - 11x1 - 10x2 - 9x1 - 8x6 - 7x2 - 6x1 - 5x3 - 4x6 - 3x8 - 2x21 - 1x3";
    {
      ks::DataControl d;
      d.set_database_name(m_->database);
      QVERIFY2(d.update_record("schema", "progressivo", std::int64_t{103}, {{"dettaglio", detail}}),
               d.error_text().c_str());
    }
    QTest::mouseClick(p_.button("Toolbar2", "libreria"), Qt::LeftButton);
    QTRY_VERIFY(chooser().isVisible());
    auto* level4 = in_chooser<QRadioButton>("Option1(4)");
    QTest::mouseClick(level4, Qt::LeftButton, {}, QPoint(8, level4->height() / 2));
    QVERIFY(p_.settle());
    QTest::mouseClick(in_chooser("Command4"), Qt::LeftButton);  // the fastest: 103
    auto* shown = in_chooser<QLineEdit>("dettagliotxt");
    QTRY_COMPARE(shown->text().toStdString(), detail);
    QVERIFY(p_.settle());
    QCOMPARE(shown->cursorPosition(), 0);
    QVERIFY(!shown->isReadOnly() && !shows_whole(*shown));
    check_fields_readable(chooser());
    if (QTest::currentTestFailed()) return;
    QVERIFY(chooser().grab().save(shot("level_chooser_long_detail.png")));

    QTest::mouseClick(in_chooser("Command1"), Qt::LeftButton);
    QTRY_VERIFY(!chooser().isVisible());
    QVERIFY(p_.settle());
    QCOMPARE(m_->library_record, 103);
    auto* level = p_.find<QLineEdit>(QStringLiteral("txtlivello1"));
    QCOMPARE(level->text().toStdString(), detail);
    QCOMPARE(level->toolTip().toStdString(), detail);

    // The grid filled, its last digit repeating its row neighbour's.
    const QStringList puzzle = ks::gui_test::test_puzzles()[2];
    const std::string solution = puzzle[1].toStdString();
    for (size_t i = 0; i < 80; ++i) m_->Text1[i].set_text(std::string(1, solution[i]));
    QTest::mouseClick(p_.cell("Text1", 80), Qt::LeftButton);
    QTest::keyClick(p_.cell("Text1", 80), solution[79]);
    auto* hint = p_.find<QLineEdit>(QStringLiteral("txthint"));
    QTRY_VERIFY(hint->text().startsWith(QStringLiteral("schema completo, ma con errori: ")));
    QVERIFY(p_.settle());
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->cursorPosition(), 0);
    QVERIFY2(shows_whole(*hint), qPrintable(hint->text()));
    check_fields_readable(main_window());
    if (QTest::currentTestFailed()) return;
    QVERIFY(main_window().grab().save(shot("hint_line_long_text.png")));
    // The line made narrower than the sentence needs even in the smallest font, then given back
    // its width.
    for (const int width : {240, 410}) {
      m_->txthint.move(28, 40, width, 24);
      QVERIFY(p_.settle());
      QCOMPARE(hint->width(), width);
      check_fields_readable(main_window());
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY(hint->toolTip().isEmpty());

    const QFont before = QApplication::font();
    for (const int points : {14, 7}) {
      QFont f = before;
      f.setPointSize(points);
      QApplication::setFont(f);
      QVERIFY(p_.settle());
      check_fields_readable(main_window());
      if (QTest::currentTestFailed()) break;
      if (points == 14) QVERIFY(main_window().grab().save(shot("hint_line_large_font.png")));
    }
    QApplication::setFont(before);
    QVERIFY(p_.settle());
    check_fields_readable(main_window());
  }
};

QTEST_MAIN(LibraryWindowTest)
#include "library_window_test.moc"
