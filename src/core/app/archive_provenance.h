// Who heard the records loaded from the archive, for the record view.
#pragma once

#include "app/archive_in_session.h"
#include "text/number_format.h"
#include "view/record_provenance.h"

namespace morvik {

class ArchiveProvenance final : public RecordProvenance {
 public:
  ArchiveProvenance(const ArchiveInSession& archive, const NumberFormat& format)
      : archive_(archive), format_(format) {}

  // Empty for a record that did not come from the archive, or when the archive cannot say.
  std::string HeardByLine(std::int64_t n) const override;

 private:
  const ArchiveInSession& archive_;
  const NumberFormat& format_;
};

// The receptions of record n of a load from the archive, the earliest first; none for a record
// that did not come from it. Empty when the archive cannot say.
std::optional<std::vector<StoredReception>> ReceptionsOfRecord(const ArchiveInSession& archive,
                                                               std::int64_t n);

}  // namespace morvik
