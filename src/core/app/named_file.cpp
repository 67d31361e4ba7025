/*
 * Runs the caller's writing function on a stream that passes its bytes straight to an OutputFile,
 * then commits the file. A failed open or commit comes back as the StatusLine's text; after a
 * failed open the writing function is not called at all.
 */
#include "app/named_file.h"

#include <streambuf>
#include <string_view>

#include "io/io_error.h"
#include "io/output_file.h"

namespace morvik {

namespace {

// Lets a stream write into an OutputFile, so that a long text goes to the file as it is made.
class OutputFileStreamBuffer final : public std::streambuf {
 public:
  explicit OutputFileStreamBuffer(OutputFile& file) : file_(file) {}

 protected:
  // The full count is returned whatever Write met, so the stream sees no failure here; Commit's
  // result decides.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    file_.Write(std::string_view(text, static_cast<std::size_t>(count)));
    return count;
  }
  // With no put area set, single characters land here.
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char byte = traits_type::to_char_type(c);
      file_.Write(std::string_view(&byte, 1));
    }
    return traits_type::not_eof(c);
  }

 private:
  OutputFile& file_;
};

}  // namespace

std::optional<std::string> WriteNamedFile(const std::string& path,
                                          const std::function<void(std::ostream&)>& write) {
  OutputFile file(path, ExistingTarget::kFollowed);
  std::optional<IoError> error = file.Open();
  if (!error) {
    OutputFileStreamBuffer buffer(file);
    std::ostream text(&buffer);
    write(text);
    text.flush();
    error = file.Commit();
  }
  if (!error) return std::nullopt;
  return CannotWriteText(path, error->description);
}

}  // namespace morvik
