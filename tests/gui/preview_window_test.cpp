// The preview in the window: a single click on a catalogue entry shows its file beside the lists,
// pictures with what the missing fragments spoil hatched, text with its gaps marked; "Save as..."
// and "Open folder" work on the chosen file.
#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>

#include "downloads/image_plan.h"
#include "downloads/spoiled_region.h"
#include "gui/files_tab.h"
#include "gui/fragment_cells_view.h"
#include "gui/fragment_map_view.h"
#include "gui/picture_view.h"
#include "gui/preview_image.h"
#include "gui/preview_pane.h"
#include "gui/qt_text.h"
#include "io/io_error.h"
#include "support/bmp_builder.h"
#include "support/frame_builder.h"
#include "support/output_targets.h"
#include "support/scripted_server.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

using morvik::testing::Bytes;
using morvik::testing::DownloadFrames;
using morvik::testing::KissRecording;
using morvik::testing::ScriptedServer;
using morvik::testing::ServerConnection;

// Drives the program's window through previewing a file: a capture is opened, a catalogue row is
// picked, and the pane, its views and the model are compared with known contents. A test opens the
// sample capture or has LoadFrames() write one, and then Choose() shows the files tab, clicks the
// row and waits. That order matters, because the preview is built over later turns of events and
// the pane can be read only once Settle() has returned true. Picture() supplies images with
// predictable pixels, and Hatched() recognises the places where missing bytes spoiled them.
constexpr int kFilesTab = 2;
constexpr int kSettleMs = 20'000;

// The match is exact, so a picture's own pixel in either hatch colour would count as hatched too.
bool Hatched(QRgb pixel) {
  return pixel == kHatchBackground.rgb() || pixel == kHatchLines.rgb();
}

// A picture without grey pixels, encoded; with grain, a small one takes a few fragments.
Bytes Picture(int width, int height, const char* format, bool grain = true) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned hash =
          static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
      // Keeps the top two bits of the 32-bit product, so the grain adds 0 to 3 to green. It makes
      // the image compress less well, which a test needs when its file must span several
      // fragments.
      const int noise = grain ? static_cast<int>(hash * 2654435761u >> 30) : 0;
      // The channels stay within 40-239, 30-232 and 51-250, so no sum overflows a byte. At (0, 0)
      // the hash is 0 and the pixel is exactly (40, 30, 250), grain or not.
      image.setPixel(x, y, qRgb(40 + x % 200, 30 + y % 200 + noise, 250 - (x + y) % 200));
    }
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return {data.begin(), data.end()};
}

class PreviewWindowTest : public WindowTest {
 protected:
  PreviewPane* Pane() { return Find<FilesTab>("FilesTab")->Preview(); }
  QListView* Catalogue() { return Find<QListView>("FileCatalogue"); }

  // A click on catalogue row, then the preview as built for it.
  void Choose(int row) {
    // The tab comes first: the click needs a list that is on screen and laid out.
    Window().Tabs().setCurrentIndex(kFilesTab);
    QListView* list = Catalogue();
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
    // A failed assertion here leaves this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(Pane()->Settle(kSettleMs));
  }

  // Loads a capture of the files' frames, each file's frames in the order given.
  void LoadFrames(const std::vector<std::vector<Bytes>>& files) {
    KissRecording recording;
    for (const std::vector<Bytes>& frames : files) {
      for (const Bytes& frame : frames) recording.Frame(frame);
    }
    const std::string path = home.File("files.kss");
    recording.WriteTo(path);
    OpenKiss({path});
  }
};

TEST_F(PreviewWindowTest, TheListsKeepTheirPlacesAndThePreviewTakesTheColumnBesideThem) {
  Window().Tabs().setCurrentIndex(kFilesTab);
  QCoreApplication::processEvents();
  auto* tab = Find<FilesTab>("FilesTab");
  const QRect pane = Pane()->geometry();
  EXPECT_GE(pane.width(), FilesTab::kPreviewColumnWidth - 16);
  for (const char* name :
       {"FileNameBox", "FileCatalogue", "ReassembledFileLabel", "FragmentMap", "MissingFragments",
        "SizeCheckLabel", "DigestLabel", "SegmentCountLabel"}) {
    const QWidget* widget = Find<QWidget>(QLatin1String(name));
    EXPECT_FALSE(widget->geometry().intersects(pane)) << name;
    EXPECT_LE(widget->geometry().right(), tab->width() - FilesTab::kPreviewColumnWidth) << name;
  }
}

TEST_F(PreviewWindowTest, TheSamplePictureShowsWithItsMissingFragmentsHatched) {
  OpenKiss({Example("pass.kss")});
  EXPECT_FALSE(Pane()->SaveButton()->isEnabled());
  Choose(0);

  // Two fragments of 192 bytes are absent: 7734 - 384 = 7350.
  EXPECT_EQ(Pane()->Header()->text(), "0A1F   image, bmp   7350 of 7734 bytes, 384 missing");
  ASSERT_EQ(Pane()->Shown(), Pane()->Picture());
  const QImage picture = Pane()->Picture()->Picture();
  ASSERT_EQ(picture.size(), QSize(64, 40));
  // Fragments 5 and 17: 192 bytes each, 64 pixels of three bytes each, in two bands. (The
  // picture has grey pixels of its own: the spoiled region tells them apart.)
  const QRegion& spoiled = Pane()->Picture()->Spoiled();
  int hatched = 0;
  std::vector<int> hatchedRows;
  for (int y = 0; y < picture.height(); ++y) {
    int inRow = 0;
    for (int x = 0; x < picture.width(); ++x) {
      if (!spoiled.contains(QPoint(x, y))) continue;
      ++inRow;
      EXPECT_TRUE(Hatched(picture.pixel(x, y))) << x << "," << y;
    }
    hatched += inRow;
    if (inRow > 0) hatchedRows.push_back(y);
  }
  // The 64 x 40 pixels take 7680 bytes, which leaves 54 for the header, so a fragment does not
  // start at a row's edge. Fragment 5 covers bytes 960-1151, or 906-1097 of the pixel data: the
  // last 18 pixels of one 192-byte row and the first 46 of the next. That gives 64 pixels over two
  // adjacent rows for each fragment, 128 over four in total.
  EXPECT_EQ(hatched, 128);
  ASSERT_EQ(hatchedRows.size(), 4u);
  EXPECT_EQ(hatchedRows[1], hatchedRows[0] + 1);
  EXPECT_EQ(hatchedRows[3], hatchedRows[2] + 1);

  // As drawn: the bands hatched in the view's own pixels.
  const QImage drawn = Pane()->Picture()->grab().toImage();
  const QTransform toView = Pane()->Picture()->PictureToView();
  const QRect firstRun = *spoiled.begin();
  // Half a pixel is added to aim at the middle of the enlarged pixel, where rounding cannot slip
  // to a neighbour.
  const QPoint inBand = toView.map(QPointF(firstRun.topLeft()) + QPointF(0.5, 0.5)).toPoint();
  const QPoint clear = toView.map(QPointF(32.5, 20.5)).toPoint();
  EXPECT_TRUE(Hatched(drawn.pixel(inBand)));
  ASSERT_FALSE(spoiled.contains(QPoint(32, 20)));
  // Exact equality also requires that scaling to the view does not blend neighbouring colours.
  EXPECT_EQ(drawn.pixel(clear), picture.pixel(32, 20));

  FragmentCellsView* cells = Pane()->Cells();
  // 40 full fragments hold 7680 bytes and a 41st holds the last 54.
  ASSERT_EQ(cells->CellCount(), 41);
  for (int cell = 0; cell < 41; ++cell)
    EXPECT_EQ(cells->CellPresent(cell), cell != 5 && cell != 17);
  QTest::mouseClick(cells, Qt::LeftButton, {}, cells->CellRect(17).center());
  // Fragments count from 0, so number 17 starts at 17 * 192 = 3264.
  EXPECT_EQ(Pane()->InfoLine()->text(), "fragment 17, bytes 3264-3455, missing");

  EXPECT_TRUE(Pane()->SaveButton()->isEnabled());
  EXPECT_TRUE(Pane()->OpenFolderButton()->isEnabled());
  // A single click previews; only the double click reassembles.
  EXPECT_TRUE(Model().downloads.reassembledFile.empty());
}

TEST_F(PreviewWindowTest, TheBootLogShowsAsText) {
  OpenKiss({Example("pass.kss")});
  Choose(1);
  ASSERT_EQ(Pane()->Shown(), Pane()->Text());
  // The whole text can be compared only if no gap markers stand in it.
  ASSERT_TRUE(Model().downloads.preview.complete);
  const PreviewSnapshot file = Model().downloads.preview.source->Snapshot();
  QString expected = QString::fromUtf8(reinterpret_cast<const char*>(file.bytes.data()),
                                       static_cast<qsizetype>(file.bytes.size()));
  // The text view gives its lines back separated by a bare line feed, so the file's CR LF pairs
  // are reduced to match.
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(Pane()->Text()->toPlainText(), expected);
  EXPECT_TRUE(Pane()->Header()->text().endsWith(QStringLiteral("142 bytes, complete")));
}

TEST_F(PreviewWindowTest, AnIdAnnouncedForTwoFilesSaysInRedThatTheirFragmentsMayBeMixed) {
  const Bytes text(400, 'x');
  LoadFrames({DownloadFrames(0x0A1F, "img/pic.bin", Bytes(1000, 0x41), {1}),
              DownloadFrames(0x0A1F, "note.txt", text), DownloadFrames(0x0B00, "b.txt", text)});
  Choose(0);
  QLabel* line = Pane()->MixedFilesLine();
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text(), FromCore(Model().downloads.preview.mixedFiles));
  EXPECT_EQ(line->text(),
            "fragments of two files may be mixed (announced twice: 1000 pic.bin / "
            "400 note.txt)");
  EXPECT_EQ(line->palette().color(QPalette::WindowText), kMissingFragmentColour);

  Choose(1);
  EXPECT_FALSE(line->isVisible());
}

// The checks of a reassembly of two files' fragments are long; each is read whole, none over
// another, and the fragment map makes room for them.
TEST_F(PreviewWindowTest, TheChecksOfAFileOfTwoAnnouncementsAreReadWhole) {
  LoadFrames({DownloadFrames(0x0A1F, "img/pic.bin", Bytes(1000, 0x41), {1}),
              DownloadFrames(0x0A1F, "log/reboot.txt", Bytes(117, 'x'))});
  Window().Tabs().setCurrentIndex(2);
  Window().OpenCatalogueEntry(0);
  QCoreApplication::processEvents();
  std::vector<QLabel*> checks;
  for (const char* name : {"DigestLabel", "SizeCheckLabel", "SegmentCountLabel"}) {
    auto* label = Find<QLabel>(name);
    ASSERT_FALSE(label->text().isEmpty()) << name;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
    checks.push_back(label);
  }
  EXPECT_NE(checks[1]->text().indexOf(QStringLiteral("fragments of two files may be mixed")), -1);
  for (std::size_t i = 0; i < checks.size(); ++i)
    for (std::size_t j = i + 1; j < checks.size(); ++j)
      EXPECT_FALSE(checks[i]->geometry().intersects(checks[j]->geometry()))
          << checks[i]->objectName().toStdString() << " " << checks[j]->objectName().toStdString();
  const QRect map = Find<FragmentMapView>("FragmentMap")->geometry();
  EXPECT_LT(map.bottom(), checks[0]->geometry().top());
}

TEST_F(PreviewWindowTest, SaveAsWritesTheChosenFileAndOpenFolderOpensTheFilesFolder) {
  OpenKiss({Example("pass.kss")});
  Choose(0);
  const std::string saved = home.File("saved.bmp");
  Window().SavePreviewedFileAs(FromCorePath(saved));
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(std::filesystem::file_size(saved), 7734u);

  QTest::mouseClick(Pane()->OpenFolderButton(), Qt::LeftButton);
  EXPECT_EQ(folders.opened, QStringList{FromCorePath(Model().downloads.preview.filesFolder)});
  EXPECT_TRUE(messages.shown.empty());

  // Without a file manager a box says so, with the folder's path.
  folders.fails = true;
  QTest::mouseClick(Pane()->OpenFolderButton(), Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "No file manager could open the folder of reassembled files: " +
                                        Model().downloads.preview.filesFolder);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kError);
}

// "Save as..." takes the name the user chose as morvik-batch's save-preview does (the table of
// tests/batch/output_targets_test.cpp): a regular file is replaced, a symlink followed, a device
// or FIFO written directly, and what cannot be written is said in the StatusLine, never replaced.
class SaveAsTargetTest : public PreviewWindowTest,
                         public ::testing::WithParamInterface<morvik::testing::OutputTargetKind> {};

TEST_P(SaveAsTargetTest, SaveAsReplacesNothingButARegularFile) {
  OpenKiss({Example("pass.kss")});
  Choose(0);
  const std::string fresh = home.File("fresh.bmp");
  Window().SavePreviewedFileAs(FromCorePath(fresh));
  const std::string content = morvik::testing::ReadFile(fresh);
  std::string saved = Model().status.statusLine;  // "saved 0A1F as <fresh>: ..."
  ASSERT_NE(saved.find(fresh), std::string::npos) << saved;
  TempDir dir;
  const morvik::testing::OutputTarget target = GetParam().make(dir, "saved.bmp");
  if (target.path.empty()) GTEST_SKIP() << GetParam().label << " cannot be made here";

  Window().SavePreviewedFileAs(FromCorePath(target.path));

  const std::string received = target.reader ? target.reader->Received() : std::string();
  EXPECT_EQ(std::filesystem::symlink_status(target.path).type(), GetParam().typeAfter);
  if (GetParam().reason.empty()) {
    EXPECT_EQ(Model().status.statusLine,
              saved.replace(saved.find(fresh), fresh.size(), target.path));
    EXPECT_EQ(morvik::testing::HeldNow(target),
              target.leadsTo.empty() ? std::nullopt : std::optional(content));
    EXPECT_EQ(received, target.reader ? content : "");
  } else {
    EXPECT_EQ(Model().status.statusLine, CannotWriteText(target.path, GetParam().reason));
    EXPECT_EQ(morvik::testing::HeldNow(target), target.earlier);
    EXPECT_EQ(received, "");
  }
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(morvik::testing::PartFilesIn(dir.Path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveAsTargetTest,
                         ::testing::ValuesIn(morvik::testing::OutputTargetKinds()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PreviewWindowTest, APngWithAFragmentMissingShowsItsTopAndHatchesTheRest) {
  const Bytes png = Picture(120, 90, "png");
  // Fragment 3 covers bytes 576-767. A longer file makes it a full fragment with more data after
  // it, so the gap lies inside the file and not at its end.
  ASSERT_GT(png.size(), 4u * 192u);
  LoadFrames({DownloadFrames(0x0C01, "shot.png", png, {3})});
  Choose(0);
  const QImage picture = Pane()->Picture()->Picture();
  ASSERT_EQ(picture.size(), QSize(120, 90)) << Pane()->InfoLine()->text().toStdString();
  EXPECT_FALSE(Hatched(picture.pixel(0, 0)));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(40, 30, 250));
  // PNG pixels form one compressed stream from top to bottom, so the last pixel cannot be
  // recovered once the stream breaks off.
  EXPECT_TRUE(Hatched(picture.pixel(119, 89)));
}

TEST_F(PreviewWindowTest, APictureTooLargeToPreviewSaysSoInThePane) {
  // A BMP header announcing 60000 x 60000 pixels.
  Bytes bmp = Picture(8, 8, "bmp");
  const std::int32_t side = 60000;
  // Width and height are 32-bit little-endian numbers at offsets 18 and 22 of a BMP file. Only
  // these change; the pixel data remain those of an 8 x 8 picture.
  std::memcpy(bmp.data() + 18, &side, 4);
  std::memcpy(bmp.data() + 22, &side, 4);
  LoadFrames({DownloadFrames(0x0C02, "huge.bmp", bmp)});
  Choose(0);
  EXPECT_EQ(Pane()->Shown(), Pane()->Picture());
  EXPECT_TRUE(Pane()->Picture()->Picture().isNull());
  EXPECT_TRUE(Pane()->Picture()->Message().contains(QStringLiteral("60000 x 60000")))
      << Pane()->Picture()->Message().toStdString();
}

TEST_F(PreviewWindowTest, ALongTextWithoutLineEndsIsShownInShortBlocks) {
  // 191999 bytes make 1000 fragments, the last one byte short. The blanks set below offer places
  // to cut.
  Bytes text(192 * 1000 - 1, 'm');
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = ' ';
  LoadFrames({DownloadFrames(0x0C03, "long.txt", text, {500})});
  Choose(0);
  ASSERT_EQ(Pane()->Shown(), Pane()->Text());
  // At 1024 characters a block, the roughly 191800 bytes that arrived need at least 188 blocks.
  const QTextDocument* document = Pane()->Text()->document();
  // One line of 192 KB, in blocks of at most 1024 characters.
  EXPECT_GT(document->blockCount(), 180);
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    ASSERT_LE(block.length(), 1025);
  EXPECT_FALSE(Pane()->InfoLine()->text().isEmpty());
}

TEST_F(PreviewWindowTest, TheGapsOfATextAndOfABinaryFileAreMarkedInRed) {
  std::string log;
  for (int pass = 0; pass < 60; ++pass) log += "pass " + std::to_string(pass) + ": 12 frames\n";
  Bytes binary(900);
  // 7 and 256 share no factor, so the first 256 bytes take every byte value once, including zero
  // and control codes that plain text lacks.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 7);
  LoadFrames({DownloadFrames(0x0E01, "log.txt", Bytes(log.begin(), log.end()), {2}),
              DownloadFrames(0x0E02, "blob.bin", binary, {1})});
  const auto redAt = [this](qsizetype at) {
    QTextCursor cursor(Pane()->Text()->document());
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // character in question.
    cursor.setPosition(static_cast<int>(at) + 1);
    return cursor.charFormat().background().color() == kMissingFragmentColour;
  };
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    Choose(row);
    ASSERT_EQ(Pane()->Shown(), Pane()->Text());
    const QString shown = Pane()->Text()->toPlainText();
    const qsizetype gap = shown.indexOf(QStringLiteral("missing"));
    // Fails on -1, when no marker was found, and on a marker at the very start, which would
    // contradict the check of position 0 below.
    ASSERT_GT(gap, 0) << shown.toStdString();
    EXPECT_TRUE(redAt(gap));
    EXPECT_FALSE(redAt(0));
    EXPECT_EQ(Pane()->InfoLine()->text(), "the missing bytes are marked in red");
  }
  // The hex view in the size that fits 16 bytes a line into the pane.
  const QPlainTextEdit* hex = Pane()->Text();
  const qsizetype widest =
      std::ranges::max(hex->toPlainText().split(QLatin1Char('\n')), {}, &QString::size).size();
  // Measures the longest line as a run of zeros, which is its true width in a fixed-pitch font.
  EXPECT_LE(QFontMetrics(hex->font()).horizontalAdvance(QString(widest, QLatin1Char('0'))),
            hex->viewport()->width());
}

TEST_F(PreviewWindowTest, ChoosingAnotherEntryWhileAPictureIsBuiltShowsOnlyTheLastChosen) {
  // A picture that takes a while to decode, then a text.
  const Bytes big = Picture(1600, 1200, "png", false);
  ASSERT_LT(big.size(), 1000u * 192u);
  LoadFrames({DownloadFrames(0x0D01, "big.png", big),
              DownloadFrames(0x0D02, "note.txt", Bytes{'7', '3', '\n'})});
  Window().Tabs().setCurrentIndex(kFilesTab);
  QListView* list = Catalogue();
  // Choose() would wait for the picture to finish, so the row is made current directly and the
  // build is left under way.
  list->setCurrentIndex(list->model()->index(0, 0));
  // The picture's build starts with the next turn of events; the text is chosen meanwhile.
  QCoreApplication::processEvents();
  list->setCurrentIndex(list->model()->index(1, 0));
  ASSERT_TRUE(Pane()->Settle(kSettleMs));
  EXPECT_EQ(Pane()->Shown(), Pane()->Text());
  EXPECT_EQ(Pane()->Text()->toPlainText(), "73\n");
  // A picture finished late must be dropped, not just hidden behind the text.
  EXPECT_TRUE(Pane()->Picture()->Picture().isNull());
}

TEST_F(PreviewWindowTest, APictureWhosePreviewTakesTooLongSaysSoInThePane) {
  // A clock that is past the build's time at its first look after the build started.
  auto looks = std::make_shared<std::atomic<int>>(0);
  Pane()->SetBuildLimit(std::chrono::seconds(kPreviewBuildSeconds), [looks] {
    return BuildLimit::Clock::time_point(std::chrono::seconds(kPreviewBuildSeconds + 1) *
                                         looks->fetch_add(1));
  });
  OpenKiss({Example("pass.kss")});
  Choose(0);
  EXPECT_EQ(Pane()->Shown(), Pane()->Picture());
  EXPECT_TRUE(Pane()->Picture()->Picture().isNull());
  EXPECT_EQ(Pane()->Picture()->Message(),
            "the picture cannot be shown: building its preview took longer than 10 s");
  // A text is laid out as ever.
  Choose(1);
  EXPECT_EQ(Pane()->Shown(), Pane()->Text());
}

TEST_F(PreviewWindowTest, ChoosingAnotherEntryCancelsTheBuildInProgress) {
  LoadFrames({DownloadFrames(0x0D01, "shot.png", Picture(120, 90, "png")),
              DownloadFrames(0x0D02, "note.txt", Bytes{'7', '3', '\n'})});
  // The picture's build waits at its start until the text has been chosen.
  struct Gate {
    std::atomic<bool> reached = false;
    std::binary_semaphore open{0};
  };
  auto gate = std::make_shared<Gate>();
  Pane()->SetBuildLimit(std::chrono::seconds(kPreviewBuildSeconds), [gate] {
    if (!gate->reached.exchange(true)) gate->open.try_acquire_for(std::chrono::seconds(20));
    return BuildLimit::Clock::now();
  });
  Window().Tabs().setCurrentIndex(kFilesTab);
  QListView* list = Catalogue();
  list->setCurrentIndex(list->model()->index(0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate->reached.load(); }, kSettleMs));
  list->setCurrentIndex(list->model()->index(1, 0));
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return Pane()->Header()->text().startsWith(QStringLiteral("0D02")); }, kSettleMs))
      << Pane()->Header()->text().toStdString();
  gate->open.release();
  ASSERT_TRUE(Pane()->Settle(kSettleMs));
  EXPECT_EQ(Pane()->CancelledBuilds(), 1);
  EXPECT_EQ(Pane()->Shown(), Pane()->Text());
  EXPECT_EQ(Pane()->Text()->toPlainText(), "73\n");
  EXPECT_TRUE(Pane()->Picture()->Picture().isNull());
}

// Sent over the live link, a 1-bit picture without every other fragment kept a core busy for
// minutes: every burst of fragments a newer file, every build of it hundreds of thousands of
// rectangles. Now the pane follows the bursts and settles on the last with a few.
TEST_F(PreviewWindowTest, AOneBitPictureArrivingInBurstsOverTheLiveLinkIsFollowedAndSettles) {
  constexpr int kSide = 1024;
  std::uint32_t state = 5;
  const Bytes bmp = morvik::testing::IndexedBmp(kSide, kSide, 1, [&state](int, int) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>(state >> 31);
  });
  const int fragments = static_cast<int>((bmp.size() + 191) / 192);
  std::vector<int> missing;
  for (int n = 1; n < fragments; n += 2) missing.push_back(n);
  const std::vector<Bytes> frames = DownloadFrames(0x0F01, "sky.bmp", bmp, missing);
  auto chosen = std::make_shared<std::binary_semaphore>(0);
  // The announcement and the first fragment; once the entry is chosen the others, eight at a
  // time fifty times a second.
  ScriptedServer server({[&frames, chosen](const ServerConnection& connection) {
    connection.Send(KissRecording().Frame(frames[0]).Frame(frames[1]).Data());
    if (!chosen->try_acquire_for(std::chrono::seconds(20))) return;
    for (std::size_t first = 2; first < frames.size(); first += 8) {
      KissRecording burst;
      for (std::size_t i = first; i < std::min(first + 8, frames.size()); ++i)
        burst.Frame(frames[i]);
      connection.Send(burst.Data());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }});
  Window().ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(QTest::qWaitFor([this] { return Catalogue()->model()->rowCount() == 1; }, kSettleMs))
      << Catalogue()->model()->rowCount();
  Choose(0);
  chosen->release();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Model().link.framesTaken == static_cast<std::int64_t>(frames.size()); }, 60'000))
      << Model().link.framesTaken;
  ASSERT_TRUE(Pane()->Settle(kSettleMs));

  ASSERT_EQ(Pane()->Shown(), Pane()->Picture());
  const QImage picture = Pane()->Picture()->Picture();
  ASSERT_EQ(picture.size(), QSize(kSide, kSide)) << Pane()->InfoLine()->text().toStdString();
  const QRegion& spoiled = Pane()->Picture()->Spoiled();
  EXPECT_LE(static_cast<std::size_t>(spoiled.rectCount()), kMostSpoiledRects);
  // Fragment 1 holds the end of the second row from the bottom (128 bytes a row after 62 of
  // header and palette), fragment 3 the sixth.
  EXPECT_TRUE(spoiled.contains(QPoint(kSide - 1, kSide - 2)));
  EXPECT_TRUE(spoiled.contains(QPoint(kSide / 2, kSide - 6)));
  const QImage source = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()));
  for (int y = 0; y < kSide; y += 7) {
    for (int x = 0; x < kSide; x += 13) {
      if (!spoiled.contains(QPoint(x, y))) {
        ASSERT_EQ(picture.pixel(x, y), source.pixel(x, y)) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace morvik::gui::testing
