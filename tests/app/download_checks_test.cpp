// What a session says of a downloaded file it cannot vouch for: fragments of two files announced
// under one file ID (IDs have 16 bits and come again), and a file whose MD5 is not the one
// announced.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/session.h"
#include "downloads/file_digest.h"
#include "support/frame_builder.h"
#include "support/store_texts.h"
#include "support/test_session.h"
#include "text/ascii_case.h"
#include "text/hex_text.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

constexpr std::uint16_t kId = 0x0A1F;

Bytes Content(std::size_t size, std::uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

// The first half of an MD5 as lower-case hex, as the DigestLabel writes it.
std::string FirstHalf(const Bytes& bytes) {
  const Md5Digest md5 = *Md5Of(bytes);
  return LowerAscii(HexBytes(std::span<const std::uint8_t>(md5.data(), kDigestBytes)));
}

class DownloadChecksTest : public ::testing::Test {
 protected:
  std::string Capture(const std::string& name, const std::vector<Bytes>& frames) {
    KissRecording recording;
    for (const Bytes& frame : frames) recording.Frame(frame);
    const std::string path = session.home.File(name);
    recording.WriteTo(path);
    return path;
  }
  const SessionState& State() const { return InspectState(session); }
  const DownloadsView& Shown() const { return State().presenter.Window().downloads; }
  const std::string& StatusLine() const { return State().presenter.Window().status.statusLine; }
  std::string FilesFolder() const { return session.home.Path() + "/files/"; }

  // A picture of six fragments, 1 and 5 lost, and a complete text of three, both under 0A1F.
  Bytes picture = Content(1000, 1);
  Bytes note = Content(400, 2);
  TestSession session;
};

TEST_F(DownloadChecksTest, AnIdAnnouncedForTwoFilesKeepsBothAndSaysTheirFragmentsMayBeMixed) {
  const std::string first = Capture("a.kss", DownloadFrames(kId, "img/pic.bmp", picture, {1, 5}));
  const std::string second = Capture("b.kss", DownloadFrames(kId, "log/note.txt", note));
  session.LoadKiss({second, first});

  const std::string announced = "announced twice: 1000 pic.bmp / 400 note.txt";
  const std::string mixed = "fragments of two files may be mixed (" + announced + ")";
  EXPECT_EQ(CatalogueLines(State().fragments.Catalogue()),
            Entries{"0A1F | pic.bmp | 1000 | " + announced});
  EXPECT_EQ(ReadFile(session.home.File("files.txt")),
            "0A1F | pic.bmp | 1000 | " + announced + "\r\n");
  EXPECT_EQ(StatusLine(),
            "2 files loaded: 0 records, 0 beacon lines, 1 file announced; 0A1F: " + mixed);

  session->SelectCatalogueEntry(FileId{kId});
  EXPECT_EQ(Shown().preview.mixedFiles, mixed);
  EXPECT_EQ(Shown().preview.bytesPresent + Shown().preview.bytesMissing, 1000);

  session->OpenCatalogueEntry(FileId{kId});
  // No fragment is thrown away: the picture's 0, 2, 3, 4 and the text's 0, 1, 2.
  EXPECT_EQ(State().reassembly.FileFragments().size(), 7u);
  EXPECT_EQ(Shown().segmentCountLabel,
            "7 segments ok 1 segments missing (fragments of two files may be mixed)");
  EXPECT_EQ(Shown().sizeCheckLabel,
            "Filesize WRONG :-(  -> 1168 bytes <-> 1000 bytes (fragments of two files may be "
            "mixed)");
  // The boxes show the announcement the entry's line and checks follow.
  EXPECT_EQ(Shown().fileNameBox, "img/pic.bmp");
  EXPECT_EQ(Shown().totalSizeBox, "1000");
  EXPECT_EQ(Shown().md5Box, FirstHalf(picture));
}

TEST_F(DownloadChecksTest, TheSameFileAnnouncedAgainIsOneFile) {
  const std::string path = Capture("a.kss", DownloadFrames(kId, "img/pic.bmp", picture, {1}));
  session.LoadKiss({path, path});

  EXPECT_EQ(CatalogueLines(State().fragments.Catalogue()), Entries{"0A1F | pic.bmp | 1000"});
  EXPECT_EQ(StatusLine(), "2 files loaded: 0 records, 0 beacon lines, 1 file announced");
  session->SelectCatalogueEntry(FileId{kId});
  EXPECT_EQ(Shown().preview.mixedFiles, "");
  session->OpenCatalogueEntry(FileId{kId});
  EXPECT_EQ(Shown().segmentCountLabel, "5 segments ok 1 segments missing ");
  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize WRONG :-(  -> 808 bytes <-> 1000 bytes");
}

TEST_F(DownloadChecksTest, SeveralIdsAnnouncedTwiceAreNamedTogether) {
  std::vector<Bytes> frames;
  for (const std::uint16_t id : {0x0B02, 0x0A1F, 0x0C00}) {
    frames.push_back(HeaderFragment(id, 192, 10, {}, "one"));
    frames.push_back(HeaderFragment(id, 192, 20, {}, "two"));
  }
  session.LoadKiss({Capture("a.kss", frames)});
  EXPECT_EQ(StatusLine(),
            "a.kss loaded: 0 records, 0 beacon lines, 3 files announced; 3 file IDs announced "
            "more than once (0A1F, 0B02, 0C00): fragments of two files may be mixed");
}

TEST_F(DownloadChecksTest, AReassembledFileIsCheckedAgainstItsAnnouncedDigest) {
  session.LoadKiss({Capture("a.kss", DownloadFrames(kId, "log/note.txt", note))});
  session->OpenCatalogueEntry(FileId{kId});
  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize OK :-)");
  EXPECT_EQ(Shown().digestLabel, "MD5 OK");
  EXPECT_TRUE(fs::exists(FilesFolder() + "note.txt"));

  // The picture with two fragments lost: the .bin's MD5 is not the picture's.
  session.LoadKiss({Capture("b.kss", DownloadFrames(0x0B00, "pic.bmp", picture, {1, 5}))});
  session->OpenCatalogueEntry(FileId{0x0B00});
  Bytes arrived(picture.begin(), picture.begin() + 192);
  arrived.insert(arrived.end(), picture.begin() + 384, picture.begin() + 960);
  EXPECT_EQ(Shown().digestLabel,
            "MD5 WRONG: announced " + FirstHalf(picture) + ", file " + FirstHalf(arrived));
}

TEST_F(DownloadChecksTest, AFileOfTheRightSizeWithAWrongDigestIsNeverRenamed) {
  std::vector<Bytes> frames = DownloadFrames(kId, "log/note.txt", note);
  frames[0] = HeaderFragment(kId, 192, 400, {0x55, 0x92, 0x61, 0x53, 0xa9, 0x62, 0x47, 0xf9},
                             "log/note.txt");
  session.LoadKiss({Capture("a.kss", frames)});

  session->OpenCatalogueEntry(FileId{kId});

  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize OK :-)");
  EXPECT_EQ(Shown().digestLabel, "MD5 WRONG: announced 55926153a96247f9, file " + FirstHalf(note));
  EXPECT_EQ(ReadFile(FilesFolder() + "0A1F.bin"), std::string(note.begin(), note.end()));
  EXPECT_FALSE(fs::exists(FilesFolder() + "note.txt"));
  EXPECT_EQ(Shown().reassembledFile, FilesFolder() + "0A1F.bin");
}

TEST_F(DownloadChecksTest, ThePreviewOfACompleteFileChecksItsDigest) {
  std::vector<Bytes> frames = DownloadFrames(kId, "img/pic.bmp", picture, {1});
  const std::vector<Bytes> noteFrames = DownloadFrames(0x0B00, "note.txt", note);
  frames.insert(frames.end(), noteFrames.begin(), noteFrames.end());
  session.LoadKiss({Capture("a.kss", frames)});

  session->SelectCatalogueEntry(FileId{kId});  // incomplete: nothing to check
  EXPECT_EQ(Shown().digestLabel, "");
  session->SelectCatalogueEntry(FileId{0x0B00});
  EXPECT_EQ(Shown().digestLabel, "MD5 OK");
  session->SelectCatalogueEntry(FileId{kId});  // the label keeps the last check
  EXPECT_EQ(Shown().digestLabel, "MD5 OK");
}

}  // namespace
}  // namespace morvik::testing
