// The row sources the presenter hands the window, each over the store that keeps its rows.
#pragma once

#include "decoding/telemetry_dump.h"
#include "downloads/check_lists.h"
#include "downloads/file_catalogue.h"
#include "limits/alarm_list.h"
#include "text/text_log.h"
#include "view/row_source.h"
#include "view/text_source.h"
#include "view/window_model.h"

namespace morvik {

// The lines of a long text that knows its lines: the beacon log (a TextLog), the TelemetryDump.
template <typename Text>
class TextRows final : public TextSource {
 public:
  explicit TextRows(const Text& text) : text_(text) {}
  // Asked of the text on every call, so added lines count at once, while the revision moves only
  // when Stamp is called.
  std::int64_t Count() const override { return text_.LineCount(); }
  std::string Row(std::int64_t index) const override { return text_.Line(index); }
  std::size_t Size() const override { return text_.Size(); }
  void VisitPieces(const std::function<void(std::string_view)>& visit) const override {
    text_.ForEachPiece(visit);
  }

 private:
  // A reference, not a copy: the text must live at least as long as this source.
  const Text& text_;
};

// The catalogue's entries as list rows. The id travels beside the line, so a row names its entry
// without its text being parsed.
class CatalogueRows final : public RowSource<CatalogueRow> {
 public:
  explicit CatalogueRows(const FileCatalogue& catalogue) : catalogue_(catalogue) {}
  std::int64_t Count() const override {
    return static_cast<std::int64_t>(catalogue_.Entries().size());
  }
  CatalogueRow Row(std::int64_t index) const override {
    // The index must lie within the catalogue as it is now, not as it was at an earlier Count().
    const CatalogueEntry& entry = catalogue_.Entries()[static_cast<std::size_t>(index)];
    // The line is built for each call, so asking for a row costs formatting it again.
    return {entry.id, CatalogueLine(entry)};
  }

 private:
  const FileCatalogue& catalogue_;
};

// The missing fragments as text rows. Count() and Row() both read the list as it stands at the
// call, so an index belongs to a count taken since the list last changed.
class MissingFragmentRows final : public RowSource<std::string> {
 public:
  explicit MissingFragmentRows(const MissingFragments& missing) : missing_(missing) {}
  std::int64_t Count() const override { return static_cast<std::int64_t>(missing_.Size()); }
  std::string Row(std::int64_t index) const override {
    return missing_.EntryText(static_cast<std::size_t>(index));
  }

 private:
  const MissingFragments& missing_;
};

// Each row is a copy of the alarm as it stood at the call. An alarm that grows afterwards has to
// be asked for again.
class AlarmRows final : public RowSource<Alarm> {
 public:
  explicit AlarmRows(const AlarmList& alarms) : alarms_(alarms) {}
  std::int64_t Count() const override { return static_cast<std::int64_t>(alarms_.Alarms().size()); }
  Alarm Row(std::int64_t index) const override {
    return alarms_.Alarms()[static_cast<std::size_t>(index)];
  }

 private:
  const AlarmList& alarms_;
};

}  // namespace morvik
