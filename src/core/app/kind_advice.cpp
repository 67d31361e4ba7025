#include "app/kind_advice.h"

#include "io/file_start.h"

namespace morvik {

std::optional<std::string> LooksLikeText(const std::string& path, InputKind openedAs) {
  const FileStart start = ReadFileStart(path, kKindProbeBytes);
  // An empty file is no sign of another kind: a capture of a day without frames is empty.
  if (start.problem || start.bytes.empty()) return std::nullopt;
  const InputKind kind = DetectInputKind(start.bytes);
  if (kind == openedAs) return std::nullopt;
  switch (kind) {
    case InputKind::kKiss:
      return "it looks like a KISS capture: open it with Open Kiss File";
    case InputKind::kSatnogs:
      return "it looks like a SatNOGS export: open it with Open SatNOGS CSV";
    case InputKind::kContinuum:
      return "it looks like a Continuum file: open it with Open Continuum file";
    case InputKind::kUnknown:
      break;
  }
  return "it is neither a KISS capture, a SatNOGS export nor a Continuum file";
}

}  // namespace morvik
