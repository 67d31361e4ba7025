// The images/files tab as texts: the boxes of the latest announcement, the catalogue list, and the
// map, lists and labels of the file reassembled last.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "downloads/file_preview.h"
#include "downloads/fragment_intake.h"
#include "downloads/reassembly.h"
#include "view/window_model.h"

namespace morvik {

// The boxes of the latest announcement and, as changed, the catalogue.
void ShowAnnouncement(const FragmentIntake& intake, DownloadsView& view);
// ImageIdBox, FragmentSizeBox, TotalSizeBox, Md5Box and FileNameBox from a header fragment.
void ShowAnnouncedFile(const Announcement& announced, DownloadsView& view);
void ShowReassembly(const Reassembly& reassembly, DownloadsView& view);
// The preview of the chosen entry's file; filesFolder is where reassembled files go.
void ShowPreview(const FilePreview& preview, std::string filesFolder, PreviewView& view);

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
