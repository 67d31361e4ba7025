#include "app/session.h"

#include <algorithm>
#include <filesystem>

#include "export/record_exports.h"
#include "export/snapshot.h"
#include "input/continuum_reader.h"
#include "input/load_commands.h"
#include "view/channel_chart.h"
#include "view/record_view.h"
#include "view/signal_chart.h"

namespace morvik {

Session::Session(const Seams& seams, ProgramPaths paths, char decimalSeparator) : seams_(seams) {
  state_.paths = std::move(paths);
  state_.numberFormat = NumberFormat(decimalSeparator);
}

void Session::StartUp() {
  InitChannelLabels(state_.window.channels);
  state_.settings = LoadSettings(state_.paths.programFolder, state_.paths.ConfIni());
  std::error_code ignored;  // a folder that cannot be made now is made when a file is written
  std::filesystem::create_directories(state_.paths.FilesFolder(), ignored);
}

void Session::LoadKissFiles() {
  morvik::LoadKissFiles(state_, seams_);
}

void Session::LoadSatnogsFiles() {
  morvik::LoadSatnogsFiles(state_, seams_);
}

void Session::ReadContinuumFile() {
  morvik::ReadContinuumFile(state_, seams_);
}

void Session::MoveRecordSlider(std::int64_t position) {
  RecordSlider& slider = state_.window.recordSlider;
  if (slider.Enabled() && slider.MoveTo(position)) {
    RecordSliderChanged(state_.records, state_.numberFormat, state_.window);
  }
}

void Session::ClickChannelOption(int index) {
  if (index < 0 || index >= kChannelCount) return;
  morvik::ClickChannelOption(index, state_.records, state_.window);
}

void Session::ClickChannelBarBox() {
  WindowModel& window = state_.window;
  window.channelBarBox = !window.channelBarBox;
  DrawChannelChart(window.selectedChannel, state_.records, window.channelBarBox,
                   window.channelChart);
}

void Session::ClickCompletePassBox() {
  state_.window.completePassBox = !state_.window.completePassBox;
  DrawSignalChart(state_.signalSamples, state_.records, state_.window);
}

void Session::ClickSignalBarBox() {
  state_.window.signalBarBox = !state_.window.signalBarBox;
  DrawSignalChart(state_.signalSamples, state_.records, state_.window);
}

void Session::MoveSignalOffset(int offset) {
  const int held = std::clamp(offset, kSignalOffsetMinimum, kSignalOffsetMaximum);
  if (held == state_.window.signalOffset) return;
  state_.window.signalOffset = held;
  DrawSignalChart(state_.signalSamples, state_.records, state_.window);
}

ReassemblyContext Session::Reassembling() {
  return {state_.fragments.fragmentStore, state_.paths.FilesFolder(), state_.window.loadProgress,
          state_.window.statusLine, seams_.events};
}

void Session::OpenCatalogueEntry(std::optional<std::size_t> index) {
  const auto& entries = state_.fragments.fileCatalogue.Entries();
  if (!index || *index >= entries.size()) return;
  const std::string entry = entries[*index];
  morvik::OpenCatalogueEntry(entry, state_.reassembly, Reassembling());
}

void Session::AssembleAllFiles() {
  morvik::AssembleAllFiles(state_.fragments.fileCatalogue.Entries(), state_.reassembly,
                           Reassembling());
}

void Session::WriteFilledFile() {
  morvik::WriteFilledFile(state_.reassembly, state_.paths.FilesFolder(), state_.window.statusLine);
}

void Session::WriteFragmentDump() {
  morvik::WriteFragmentDump(state_.reassembly, kFragmentDumpFile, state_.window.statusLine);
}

void Session::WriteCsvExport() {
  morvik::WriteCsvExport(Exporting(), state_.window.statusLine);
}

void Session::WriteTlmExport() {
  morvik::WriteTlmExport(Exporting(), state_.window.statusLine);
}

void Session::WriteMagExport() {
  morvik::WriteMagExport(Exporting(), state_.window.statusLine);
}

ExportSources Session::Exporting() const {
  return {state_.inputs.currentInputFile, state_.window.channels, state_.records,
          state_.numberFormat};
}

void Session::TakeSnapshot(WindowCapture& capture) {
  morvik::TakeSnapshot(state_.inputs.currentInputFile, state_.settings.snapshotFolder, capture,
                       seams_.messages, state_.window.statusLine);
}

}  // namespace morvik
