// The preview of a catalogue entry in a session: choosing it, keeping it over loads, and saving
// its file as it is now.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

// Drives a session through its commands and reads the results back from the window model. Capture
// turns a 1000-byte picture and a short text file into download frames, leaves out the picture
// fragments a test names and writes the recording into the session's home. The tests load such a
// recording, choose a FileId and look at Preview(). The choice is looked up in the catalogue of
// the last load, so a load has to come first and a later one can end the choice.
constexpr std::uint16_t kPicture = 0x0A1F;
constexpr std::uint16_t kLog = 0x0B02;

// Yields the values 1 to 251 over and over, so no byte is zero and a gap written as zeros cannot
// pass for content. As 251 is not a multiple of 192, the fragments also start at different values:
// fragment 0 with 1, fragment 1 with 193, fragment 2 with 134.
Bytes Content(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
  return bytes;
}

class PreviewCommandsTest : public ::testing::Test {
 protected:
  // A capture with the picture (fragments missing as given) and a text file.
  std::string Capture(const std::string& name, const std::vector<int>& missing) {
    // The picture's frames go first, which puts it in catalogue row 0 and boot.txt in row 1; the
    // chosenRow checks rely on that.
    KissRecording recording;
    for (const Bytes& frame : DownloadFrames(kPicture, "img/pic.bin", picture, missing))
      recording.Frame(frame);
    for (const Bytes& frame : DownloadFrames(kLog, "boot.txt", BytesOf("boot 17\r\n")))
      recording.Frame(frame);
    const std::string path = session.home.File(name);
    recording.WriteTo(path);
    return path;
  }
  const PreviewView& Preview() { return session->Window().downloads.preview; }

  Bytes picture = Content(1000);  // fragments 0 to 5, the last of 40 bytes
  TestSession session;
};

TEST_F(PreviewCommandsTest, ChoosingAnEntryShowsItsFileAsFarAsItArrived) {
  session.LoadKiss({Capture("pass.kss", {1, 5})});

  session->SelectCatalogueEntry(FileId{kPicture});
  EXPECT_EQ(Preview().fileId, "0A1F");
  EXPECT_EQ(Preview().kind, PreviewKind::kBinary);
  // Fragments 1 and 5 are missing: a full one of 192 bytes and the last, which has 1000 - 5 * 192
  // = 40. That leaves the 768 bytes of four full fragments.
  EXPECT_EQ(Preview().bytesMissing, 192 + 40);
  EXPECT_EQ(Preview().bytesPresent, 1000 - 232);
  EXPECT_FALSE(Preview().complete);
  EXPECT_EQ(Preview().filesFolder, session.home.Path() + "/files/");
  EXPECT_EQ(Preview().suggestedName, "pic.bin");
  EXPECT_EQ(session->Window().downloads.chosenRow, 0);
  // One cell per fragment, as the tips tell its bytes; the last ends with the file.
  const PreviewSource& cells = *Preview().source;
  ASSERT_EQ(cells.Count(), 6);
  EXPECT_EQ(cells.Row(0), (FragmentCell{true, false, "fragment 0, bytes 0-191, present"}));
  EXPECT_EQ(cells.Row(1), (FragmentCell{false, false, "fragment 1, bytes 192-383, missing"}));
  EXPECT_EQ(cells.Row(5), (FragmentCell{false, false, "fragment 5, bytes 960-999, missing"}));
  const PreviewSnapshot copied = cells.Snapshot();
  EXPECT_EQ(copied.fileId, "0A1F");
  EXPECT_EQ(copied.size, 1000);
  // Gaps are half-open, while the tips above name the last byte itself: {192, 384} is the "bytes
  // 192-383" of fragment 1.
  EXPECT_EQ(copied.gaps, (std::vector<ByteRange>{{192, 384}, {960, 1000}}));
  const auto shown = Preview().revision;

  session->SelectCatalogueEntry(FileId{kLog});
  EXPECT_EQ(Preview().fileId, "0B02");
  EXPECT_EQ(Preview().kind, PreviewKind::kText);
  EXPECT_EQ(Preview().format, "utf-8");
  EXPECT_TRUE(Preview().complete);
  EXPECT_EQ(Preview().suggestedName, "boot.txt");
  EXPECT_EQ(session->Window().downloads.chosenRow, 1);
  EXPECT_NE(Preview().revision, shown);

  session->SelectCatalogueEntry(std::nullopt);
  EXPECT_EQ(Preview().fileId, "");
  EXPECT_EQ(Preview().kind, PreviewKind::kNone);
  EXPECT_EQ(Preview().source->Count(), 0);
  EXPECT_EQ(session->Window().downloads.chosenRow, std::nullopt);
  session->SelectCatalogueEntry(FileId{0x0C00});  // not in the catalogue: none
  EXPECT_EQ(Preview().kind, PreviewKind::kNone);
}

TEST_F(PreviewCommandsTest, ALoadKeepsTheChosenFileWhileTheCatalogueListsIt) {
  session.LoadKiss({Capture("first.kss", {1, 5})});
  session->SelectCatalogueEntry(FileId{kPicture});

  // The second capture holds the whole picture, so a complete preview proves that the kept choice
  // is read again from the new load and not left as it was shown.
  session.LoadKiss({Capture("second.kss", {})});
  EXPECT_EQ(Preview().fileId, "0A1F");
  EXPECT_TRUE(Preview().complete);

  const std::string telemetryOnly = session.home.File("telemetry.kss");
  KissRecording().Frame(TelemetryFrame().Raw(6, 1).Ax25()).WriteTo(telemetryOnly);
  session.LoadKiss({telemetryOnly});
  EXPECT_EQ(Preview().fileId, "");
  EXPECT_EQ(Preview().kind, PreviewKind::kNone);
  EXPECT_EQ(session->Window().downloads.chosenRow, std::nullopt);
}

TEST_F(PreviewCommandsTest, AnEntryWithoutFragmentsYetShowsNothing) {
  const std::string path = session.home.File("header.kss");
  // The header alone announces the size of 1000, so the entry is listed and its bytes count as
  // missing although there is no content to tell a kind from.
  KissRecording().Frame(HeaderFragment(kPicture, 192, 1000, {}, "pic.bin")).WriteTo(path);
  session.LoadKiss({path});

  session->SelectCatalogueEntry(FileId{kPicture});
  EXPECT_EQ(Preview().fileId, "0A1F");
  EXPECT_EQ(Preview().kind, PreviewKind::kNone);
  EXPECT_EQ(Preview().bytesMissing, 1000);
}

TEST_F(PreviewCommandsTest, SaveWritesTheFileWithItsGapsAsZerosAndSaysSo) {
  session.LoadKiss({Capture("pass.kss", {1})});
  session->SelectCatalogueEntry(FileId{kPicture});
  const std::string target = session.home.File("saved/pic.bin");
  // The folder must exist beforehand: a save into a missing one fails, as the next test shows.
  std::filesystem::create_directories(session.home.File("saved"));

  EXPECT_EQ(session->SavePreviewedFile(target), FilesWritten::kAll);

  std::string expected(picture.begin(), picture.end());
  // Fragment 1 covers bytes 192 up to, but not including, 384. The saved file keeps its full
  // length, so the bytes after the gap stay at their offsets.
  std::fill(expected.begin() + 192, expected.begin() + 384, '\0');
  EXPECT_EQ(ReadFile(target), expected);
  EXPECT_EQ(session->Window().status.statusLine,
            "saved 0A1F as " + target + ": 1000 bytes, 192 of them missing, written as zeros");
}

TEST_F(PreviewCommandsTest, SaveThatCannotWriteSaysWhyAndWithoutAChoiceWritesNothing) {
  session.LoadKiss({Capture("pass.kss", {})});
  // Nothing chosen counts as kAll, since no write was tried and failed; the status line alone
  // tells the user.
  EXPECT_EQ(session->SavePreviewedFile(session.home.File("nothing.bin")), FilesWritten::kAll);
  EXPECT_FALSE(std::filesystem::exists(session.home.File("nothing.bin")));
  EXPECT_EQ(session->Window().status.statusLine,
            "no file is chosen: click an entry of the catalogue first");

  session->SelectCatalogueEntry(FileId{kLog});
  const std::string target = session.home.File("no-such-folder/boot.txt");
  EXPECT_EQ(session->SavePreviewedFile(target), FilesWritten::kNotAll);
  // rfind from position 0 matches at the start only, which makes this a prefix check. The reason
  // after the colon is left open.
  EXPECT_EQ(session->Window().status.statusLine.rfind("cannot write " + target + ": ", 0), 0u);
}

}  // namespace
}  // namespace morvik::testing
