// What a user does with the window beyond the menus: the keyboard on the record slider, the go-to
// field, recent files, texts too long for their boxes, the fragment map's tips.
#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>
#include <fstream>
#include <sstream>

#include "gui/about_box.h"
#include "gui/fitted_text.h"
#include "gui/fragment_map_view.h"
#include "gui/qt_text.h"
#include "gui/record_counter_field.h"
#include "gui/window_style.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

// Drives a built window with synthetic keys, clicks and menu triggers, then checks both the
// widgets and the session model behind them. The window cases share the fixture's window, message
// recorder and scripted dialogs, and several load the 300-record example pass before acting. A
// dialog's answer is scripted before the command that asks for it is triggered. The FittedText
// cases need no window and call ShowFitted on bare line edits.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class WindowInteractionTest : public WindowTest {
 protected:
  QScrollBar* Slider() { return Find<QScrollBar>("RecordSlider"); }
  RecordCounterField* Counter() { return Find<RecordCounterField>("RecordCounter"); }
  // Pending events are drained after the key, so whatever the window posted in response has run
  // before the caller checks the result.
  void Press(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key);
    QCoreApplication::processEvents();
  }
};

TEST_F(WindowInteractionTest, TheSliderTakesFocusAndStepsByRecordPageAndEnd) {
  OpenKiss({Example("pass.kss")});
  QScrollBar* slider = Slider();
  // A QScrollBar refuses keyboard focus by default, so the window has to opt in before a user can
  // reach the slider with Tab.
  EXPECT_NE(slider->focusPolicy() & Qt::TabFocus, 0);
  slider->setFocus();

  struct Step {
    Qt::Key key;
    std::int64_t position;
  };
  // Each position follows from the one before, starting at record 1: Right gives 2 and 3, Left 2,
  // a page of ten 12, End 300, PageUp 290, Home 1. The last Left stays at 1, since positions start
  // there and do not wrap.
  const Step steps[] = {{Qt::Key_Right, 2},     {Qt::Key_Right, 3}, {Qt::Key_Left, 2},
                        {Qt::Key_PageDown, 12}, {Qt::Key_End, 300}, {Qt::Key_PageUp, 290},
                        {Qt::Key_Home, 1},      {Qt::Key_Left, 1}};
  for (const Step& step : steps) {
    Press(slider, step.key);
    EXPECT_EQ(Model().record.slider.Position(), step.position) << step.key;
  }
  EXPECT_EQ(Counter()->text(), "#1 / 300");
}

TEST_F(WindowInteractionTest, TheCounterGoesToATypedRecordOrTime) {
  OpenKiss({Example("pass.kss")});
  RecordCounterField* counter = Counter();
  QTest::mouseClick(counter, Qt::LeftButton);
  ASSERT_TRUE(counter->Editing());
  // Editing swaps "#1 / 300" for the bare number. Typing then has to replace that 1: were it kept,
  // the text would become 1120 or 1201, past the last record.
  EXPECT_EQ(counter->text(), "1");
  QTest::keyClicks(counter, "120");
  Press(counter, Qt::Key_Return);
  EXPECT_EQ(Model().record.slider.Position(), 120);
  EXPECT_FALSE(counter->Editing());
  EXPECT_EQ(counter->text(), "#120 / 300");
  // Return hands the focus to the slider, so the arrow keys step on from the record just reached.
  EXPECT_TRUE(Slider()->hasFocus());

  // A time of day: the first record of that minute.
  counter->BeginEditing();
  QTest::keyClicks(counter, "10:22");
  Press(counter, Qt::Key_Return);
  // Characters 11 to 15 of the label are the hour and minute, after a ten-character date and a
  // blank.
  EXPECT_EQ(Model().record.timeLabel.substr(11, 5), "10:22");

  // Nothing found: the slider stays, the StatusLine says why.
  const std::int64_t before = Model().record.slider.Position();
  counter->BeginEditing();
  QTest::keyClicks(counter, "9999");
  Press(counter, Qt::Key_Return);
  EXPECT_EQ(Model().record.slider.Position(), before);
  EXPECT_EQ(Model().status.statusLine, "no record 9999: the records are 1 to 300");

  // Escape gives the counter back untouched.
  counter->BeginEditing();
  QTest::keyClicks(counter, "5");
  Press(counter, Qt::Key_Escape);
  // The position is still the one saved ahead of the refused 9999, as neither entry moved the
  // slider. The text is compared with the model's counter, so the typed 5 must be gone.
  EXPECT_EQ(Model().record.slider.Position(), before);
  EXPECT_EQ(counter->text(), FromCore(Model().record.counter));
}

TEST_F(WindowInteractionTest, LoadsAreKeptAsRecentFilesAndNameTheWindow) {
  EXPECT_EQ(Window().windowTitle(), "Morvik-1 telemetry decoder");
  QMenu* recent = Find<QMenu>("MnuRecent");
  // The submenu is disabled as long as there is no recent file to list.
  EXPECT_FALSE(recent->isEnabled());

  OpenKiss({Example("pass.kss")});
  EXPECT_EQ(Window().windowTitle(), "pass.kss - Morvik-1 telemetry decoder");
  dialogs.script.Choose({Example("pass_satnogs.csv")});
  Action("MnuOpenSatnogsCsv")->trigger();
  EXPECT_EQ(Window().windowTitle(), "pass_satnogs.csv - Morvik-1 telemetry decoder");

  ASSERT_EQ(recent->actions().size(), 2);
  // The newest file comes first, and the digit after the ampersand is its place in the list, so
  // pass.kss moved from 1 to 2 with the second load.
  EXPECT_EQ(recent->actions()[0]->text(), "&1 pass_satnogs.csv");
  EXPECT_EQ(recent->actions()[1]->text(), "&2 pass.kss");
  const std::string examples =
      QFileInfo(FromCorePath(Example("pass.kss"))).absolutePath().toStdString();
  // The settings are read while the window is still open, so they have to be written with each
  // load and not only at exit.
  const std::string conf = ReadText(home.File("conf.ini"));
  EXPECT_NE(conf.find("LASTFOLDER=" + examples), std::string::npos) << conf;
  EXPECT_NE(conf.find("RECENT1=" + Example("pass_satnogs.csv")), std::string::npos) << conf;
  EXPECT_NE(conf.find("RECENT2=" + Example("pass.kss")), std::string::npos) << conf;

  // The dialogs say which command they serve, offer what it reads first and start in that folder.
  dialogs.script.Cancel();
  Action("MenuFileOpen")->trigger();
  // A cancelled dialog is still recorded, which lets its title, filter and folder be checked
  // without loading anything.
  const OpenDialogSettings& asked = dialogs.script.asked.back();
  EXPECT_EQ(asked.title, "Open Kiss File");
  EXPECT_EQ(asked.readable, "KISS captures (*.kss, *.kiss, *.txt)|*.kss;*.kiss;*.txt");
  EXPECT_EQ(std::string(asked.startFolder), examples);

  // A new start offers them again, and choosing one loads it without a dialog.
  FakeMessages otherMessages;
  WindowDialogs otherDialogs;
  // The second program shares only the home folder with the first, so its list must come from
  // conf.ini. It has its own dialogs, so an empty record of requests speaks for this program
  // alone.
  DecoderApp again{ProgramPaths{home.Path()}, '.', otherMessages, otherDialogs};
  auto* again_recent = again.Window().findChild<QMenu*>(QStringLiteral("MnuRecent"));
  ASSERT_NE(again_recent, nullptr);
  ASSERT_EQ(again_recent->actions().size(), 2);
  again_recent->actions()[1]->trigger();
  EXPECT_TRUE(otherDialogs.script.asked.empty());
  EXPECT_EQ(again.GetSession().Stores().RecordCount(), 300);
}

TEST_F(WindowInteractionTest, AFileThatCannotBeOpenedIsNamedWithTheReason) {
  const QString missing = FromCorePath(home.File("gone.kss"));
  const QString folder = FromCorePath(home.Path());
  Window().OpenFiles({missing, folder});
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "cannot open " + ToCore(missing) +
                                        ": no such file\ncannot open " + ToCore(folder) +
                                        ": it is a folder");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kError);
}

TEST_F(WindowInteractionTest, TheFilesTabSaysWhereTheReassembledFileWasWritten) {
  OpenKiss({Example("pass.kss")});
  Window().OpenCatalogueEntry(0);
  Window().Tabs().setCurrentIndex(2);
  QCoreApplication::processEvents();
  // The file name is joined straight to the folder, so FilesFolder() has to end with a separator.
  const QString expected = QStringLiteral("reassembled into ") +
                           FromCorePath(InspectState(app.GetSession()).paths.FilesFolder()) +
                           QStringLiteral("0A1F.bin");
  auto* label = Find<QLabel>("ReassembledFileLabel");
  EXPECT_EQ(label->toolTip(), expected);
  EXPECT_EQ(label->text(), expected);
}

TEST_F(WindowInteractionTest, EveryMenuHasAnAltMnemonic) {
  // Walks the menu bar and one level below it. A nested submenu is checked by its title only, and
  // separators are left out because they carry no text.
  for (QAction* title : Window().menuBar()->actions()) {
    EXPECT_TRUE(title->text().contains(QLatin1Char('&'))) << title->text().toStdString();
    if (QMenu* menu = title->menu()) {
      for (QAction* item : menu->actions()) {
        if (!item->isSeparator()) {
          EXPECT_TRUE(item->text().contains(QLatin1Char('&'))) << item->text().toStdString();
        }
      }
    }
  }
}

TEST_F(WindowInteractionTest, EscapeClosesTheAboutBoxAndTabPagesAreWindowBackground) {
  Window().ShowAbout();
  AboutBox* about = Window().About();
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(about->isVisible());
  QTest::keyClick(about, Qt::Key_Escape);
  // The pointer is read again after closing, so Escape must hide the box without destroying it at
  // once.
  EXPECT_FALSE(about->isVisible());

  QTabWidget& tabs = Window().Tabs();
  for (int i = 0; i < tabs.count(); ++i) {
    tabs.setCurrentIndex(i);
    // The sampled pixel lies near the bottom right corner of the page, so a child widget reaching
    // that far would fail the test just as a wrong page colour would.
    const QImage page = tabs.currentWidget()->grab().toImage();
    EXPECT_EQ(QColor(page.pixel(page.width() - 3, page.height() - 3)), kBackgroundColour) << i;
  }
}

TEST(FittedText, ATextThatDoesNotFitIsDrawnSmallerOrCutWithItsWholeTextAsTooltip) {
  QLineEdit box;
  box.resize(49, 15);
  const QFont font = ChannelFont();

  // A text that fits keeps the given font and gets no tooltip, since nothing of it is hidden.
  ShowFitted(box, "12.50", font, true, CutAt::kEnd);
  EXPECT_EQ(box.text(), "12.50");
  EXPECT_EQ(box.font(), font);
  EXPECT_TRUE(box.toolTip().isEmpty());

  // Wider than the box in its own font: smaller, but whole.
  ShowFitted(box, "18973502", font, true, CutAt::kEnd);
  EXPECT_EQ(box.text(), "18973502");
  // The width is measured in the font the box ended up with, so the check does not depend on which
  // size was chosen.
  EXPECT_LE(QFontMetrics(box.font()).horizontalAdvance(box.text()), TextRoom(box));

  // Too long for any legible size: cut where the ellipsis shows, whole in the tooltip.
  const QString uptime = QStringLiteral("1897350292  (21960d 14:32:10)");
  ShowFitted(box, uptime, font, true, CutAt::kEnd);
  EXPECT_TRUE(box.text().endsWith(QChar(0x2026))) << box.text().toStdString();
  EXPECT_EQ(box.toolTip(), uptime);
  // Shrinking comes before cutting: a text is cut only once the font is down to the least size.
  EXPECT_EQ(box.font().pixelSize(), kLeastFittedPixelSize);

  // The status line keeps both ends of a long path.
  QLineEdit status;
  status.resize(200, 17);
  const QString message =
      QStringLiteral("/home/ham/recordings/2026/march/very/deep/folder/pass_0314.csv written");
  ShowFitted(status, message, PlainFont(), false, CutAt::kMiddle);
  EXPECT_TRUE(status.text().startsWith(QStringLiteral("/home")));
  EXPECT_TRUE(status.text().endsWith(QStringLiteral("written")));
  EXPECT_TRUE(status.text().contains(QChar(0x2026)));
  EXPECT_EQ(status.toolTip(), message);
}

TEST(FittedText, ACutTextKeepsTheGivenTooltipAfterTheWholeText) {
  QLineEdit box;
  box.resize(49, 15);
  const QString uptime = QStringLiteral("1897350292  (21960d 14:32:10)");
  ShowFitted(box, uptime, ChannelFont(), true, CutAt::kEnd, QStringLiteral("changed from 4"));
  EXPECT_EQ(box.toolTip(), uptime + QStringLiteral("\nchanged from 4"));
  // The same box is used again with a text that fits. Its tooltip must be the given one alone,
  // with nothing left over from the long text.
  ShowFitted(box, QStringLiteral("4"), ChannelFont(), true, CutAt::kEnd,
             QStringLiteral("changed from 3"));
  EXPECT_EQ(box.toolTip(), QStringLiteral("changed from 3"));
}

// Hovering a mark of FragmentMap shows the tip of the mark under the pointer.
TEST_F(WindowInteractionTest, AMarkOfTheFragmentMapNamesItsFragmentWhenHovered) {
  OpenKiss({Example("pass.kss")});
  Window().OpenCatalogueEntry(0);
  Window().Tabs().setCurrentIndex(2);
  auto* map = Find<FragmentMapView>("FragmentMap");
  QCoreApplication::processEvents();
  // A mark is one character of the document, at the position equal to its fragment number.
  // cursorRect() gives the thin caret in front of a character, so the middle of a mark lies
  // halfway between its caret and the next. The help event is sent directly, which avoids waiting
  // for the tooltip delay.
  const auto hover = [map](int mark) {
    QTextCursor cursor(map->document());
    cursor.setPosition(mark);
    const QRect before = map->cursorRect(cursor);
    cursor.setPosition(mark + 1);
    const QPoint middle((before.center().x() + map->cursorRect(cursor).center().x()) / 2,
                        before.center().y());
    QHelpEvent help(QEvent::ToolTip, middle, map->viewport()->mapToGlobal(middle));
    QApplication::sendEvent(map->viewport(), &help);
    const QString tip = QToolTip::text();
    // Hidden once read, so the next hover cannot pick up this tip.
    QToolTip::hideText();
    return tip;
  };
  // Fragments hold 192 bytes: number 4 starts at 4 * 192 = 768 and ends at 959, number 17 starts
  // at 17 * 192 = 3264 and ends at 3455.
  EXPECT_EQ(hover(4), "fragment 4, bytes 768-959, present");
  EXPECT_EQ(hover(5), "fragment 5, bytes 960-1151, missing");
  EXPECT_EQ(hover(17), "fragment 17, bytes 3264-3455, missing");
}

}  // namespace
}  // namespace morvik::gui::testing
