// The images/files tab as texts: the boxes of the latest announcement, the catalogue list, and the
// map, lists and labels of the file reassembled last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/file_digest.h"
#include "downloads/file_preview.h"
#include "downloads/fragment_intake.h"
#include "downloads/reassembly.h"
#include "view/window_model.h"

namespace morvik {

// The boxes of the latest announcement.
void ShowAnnouncement(const FragmentIntake& intake, DownloadsView& view);
// ImageIdBox, FragmentSizeBox, TotalSizeBox, Md5Box and FileNameBox from a header fragment.
void ShowAnnouncedFile(const Announcement& announced, DownloadsView& view);
void ShowReassembly(const Reassembly& reassembly, DownloadsView& view);
// The preview of the chosen entry's file, named as the catalogue announces it; filesFolder is
// where reassembled files go.
void ShowPreview(const FilePreview& preview, const FileCatalogue& catalogue,
                 std::string filesFolder, PreviewView& view);

// What "Save as..." offers for a file: what follows the last "/" or "\\" of its announced name,
// without characters that some file systems refuse or that would hide the name, or "<ID>.bin"
// when nothing is left.
std::string SuggestedFileName(std::string_view announcedName, std::string_view fileId);

// The tooltip of fragment n of a file of fileSize bytes (-1: unknown, the fragment's bytes are
// not cut at the end): "fragment 3, bytes 576-767, missing".
std::string FragmentTipText(std::int64_t fragment, bool present, std::int64_t fileSize = -1);
// What stands for the fragments whose numbers cannot arrive.
std::string UnnumberedFragmentsTipText();
// The tooltip of the mark at position index of a FragmentMap text; none where no fragment stands.
std::optional<std::string> FragmentMarkTip(std::string_view map, std::size_t index);

// kPresentFragmentMark or "." per check number below kFirstUnnumberedFragment,
// kUnnumberedFragmentsMark when the check goes further, then "|".
std::string FragmentMapText(const FragmentCheck& check);
// "10 segments ok 1 segments missing "; SegmentCountLabel adds "(fragments of two files may be
// mixed)" for an ID announced more than once.
std::string SegmentCountText(std::size_t fragmentCount, std::size_t missing);
// SizeCheckLabel: "Filesize OK :-)", "Filesize WRONG :-(  -> 768 bytes <-> 960 bytes", and for an
// ID announced more than once " (fragments of two files may be mixed)" after it.
std::string SizeCheckText(const SizeCheck& check);
// DigestLabel: "MD5 OK", or "MD5 WRONG: announced 55926153a96247f9, file 589c9ce9745dc6b0" with
// the first half of the file's MD5.
std::string DigestCheckText(const DigestCheck& check);
// "fragments of two files may be mixed" (of several, when more than two files are announced).
std::string FilesMayBeMixedText(std::size_t filesAnnounced);
// What the preview says of an entry whose ID is announced more than once: "fragments of two files
// may be mixed (announced twice: 768 pic.jpg / 400 boot.txt)"; empty for an ID announced once.
std::string MixedFilesText(const CatalogueEntry& entry);
// The StatusLine's word on the IDs that got another file announced: "0A1F: " and the entry's
// MixedFilesText, or for several IDs "3 file IDs announced more than once (0A1F, 0B02, 0C00):
// fragments of two files may be mixed"; empty for none.
std::string MixedFilesStatusText(const FileCatalogue& catalogue, const std::vector<FileId>& ids);
// The StatusLine after the preview's file was saved: "saved 0A1F as /home/ham/pic.bmp: 7734
// bytes, 384 of them missing, written as zeros" or "...: 142 bytes, complete".
std::string SavedFileText(const ReceivedFile& file, std::string_view path);
// The StatusLine when a reassembled file of the right size cannot take its announced name.
std::string KeepsItsNameText(std::string_view binName, std::string_view why);

}  // namespace morvik
