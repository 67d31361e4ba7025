// The preview pane on its own: what it shows before anything is chosen, and how it follows a
// preview that changes faster than it is worth drawing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "gui/picture_view.h"
#include "gui/preview_pane.h"

namespace morvik::gui::testing {
namespace {

TEST(PreviewPane, BeforeAnEntryIsChosenItSaysHowToChooseOneAndOffersNothingToSave) {
  PreviewPane pane;
  pane.resize(500, 430);
  const PreviewView nothing;
  pane.Render(nothing);
  ASSERT_TRUE(pane.Settle(5000));
  EXPECT_EQ(pane.Shown(), pane.Picture());
  EXPECT_EQ(pane.Picture()->Message(), "click an entry of the catalogue to preview its file");
  EXPECT_FALSE(pane.SaveButton()->isEnabled());
  EXPECT_FALSE(pane.OpenFolderButton()->isEnabled());
}

TEST(PreviewPane, ABurstOfChangesIsDrawnOnceAfterTheFirst) {
  PreviewPane pane;
  pane.resize(500, 430);
  PreviewView preview;
  preview.fileId = "0A1F";
  preview.kind = PreviewKind::kImage;
  preview.format = "bmp";
  preview.bytesMissing = 7734;
  // Fragments arriving one by one, each followed by the window's turn of events, as a live pass
  // or a long load brings them.
  for (int fragment = 1; fragment <= 40; ++fragment) {
    preview.bytesPresent = fragment * 192;
    preview.bytesMissing = 7734 - preview.bytesPresent;
    preview.revision = static_cast<std::uint64_t>(fragment);
    pane.Render(preview);
    QCoreApplication::processEvents();
  }
  // The first change was drawn at once; the others wait for the quarter second to pass.
  EXPECT_EQ(pane.Header()->text(), "0A1F   image, bmp   192 of 7734 bytes, 7542 missing");
  EXPECT_FALSE(pane.Settled());
  ASSERT_TRUE(pane.Settle(5000));
  EXPECT_EQ(pane.Header()->text(), "0A1F   image, bmp   7680 of 7734 bytes, 54 missing");
}

}  // namespace
}  // namespace morvik::gui::testing
