// The images/files tab as texts: the boxes of the latest announcement, the catalogue list, and the
// map, lists and labels of the file reassembled last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
// "10 segments ok 1 segments missing "
std::string SegmentCountText(std::size_t fragmentCount, std::size_t missing);
std::string SizeCheckText(const SizeCheck& check);
// The StatusLine after the preview's file was saved: "saved 0A1F as /home/ham/pic.bmp: 7734
// bytes, 384 of them missing, written as zeros" or "...: 142 bytes, complete".
std::string SavedFileText(const ReceivedFile& file, std::string_view path);
// The StatusLine when a reassembled file of the right size cannot take its announced name.
std::string KeepsItsNameText(std::string_view binName, std::string_view why);

}  // namespace morvik
