// ProgramFolder: where conf.ini, files.txt, bad_lines.txt and the files folder live, and how it is
// chosen.
#include "app/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

// Checks how the folder for the program's own files is found and how paths are built in it.
// ProcessProgramFolderSources gathers the candidates from the command line, the environment and
// the running executable; ResolveProgramFolder takes the first that applies, creates it if needed
// and returns its path, or nullopt; ProgramPaths then joins file names to such a path. The
// resolver tests work on candidates below a temporary root, so they need no real home folder. The
// tests of the sources do change the process environment, and a guard object puts it back.
struct PathsCase {
  std::string programFolder;
  std::string confIni;
  std::string filesTxt;
  std::string badLinesTxt;
  std::string filesFolder;
};

class ProgramPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(ProgramPathsTest, JoinsWithExactlyOneSlash) {
  const ProgramPaths paths{GetParam().programFolder};
  EXPECT_EQ(paths.ConfIni(), GetParam().confIni);
  EXPECT_EQ(paths.FilesTxt(), GetParam().filesTxt);
  EXPECT_EQ(paths.BadLinesTxt(), GetParam().badLinesTxt);
  EXPECT_EQ(paths.FilesFolder(), GetParam().filesFolder);
}

// The same folder with and without a trailing slash must give equal paths. For "/" the one slash
// is both the folder and the separator, so plain appending would give "//conf.ini". FilesFolder
// keeps a slash at its end, so a file name can be appended to it directly.
INSTANTIATE_TEST_SUITE_P(
    Folders, ProgramPathsTest,
    ::testing::Values(PathsCase{"/opt/morvik", "/opt/morvik/conf.ini", "/opt/morvik/files.txt",
                                "/opt/morvik/bad_lines.txt", "/opt/morvik/files/"},
                      PathsCase{"/opt/morvik/", "/opt/morvik/conf.ini", "/opt/morvik/files.txt",
                                "/opt/morvik/bad_lines.txt", "/opt/morvik/files/"},
                      PathsCase{"/", "/conf.ini", "/files.txt", "/bad_lines.txt", "/files/"}));

// Every candidate present and usable; a test takes away the ones it does not want.
class ResolveProgramFolderTest : public ::testing::Test {
 protected:
  // Of the candidates just the executable's folder is made here, because it has to exist to be
  // taken. The others are left missing on purpose: resolving creates them.
  void SetUp() override {
    fs::create_directory(root.File("executable"));
    sources.homeOption = root.File("home-option");
    sources.environmentHome = root.File("morvik-home");
    sources.executableFolder = root.File("executable");
    sources.xdgDataHome = root.File("xdg");
    sources.userHome = root.File("user");
  }

  TempDir root;
  ProgramFolderSources sources;
};

TEST_F(ResolveProgramFolderTest, CandidatesAreTakenInOrder) {
  EXPECT_EQ(ResolveProgramFolder(sources), root.File("home-option"));

  // Each step takes away the candidate that has just won, so the next result shows which one
  // follows it.
  sources.homeOption.reset();
  EXPECT_EQ(ResolveProgramFolder(sources), root.File("morvik-home"));

  sources.environmentHome.reset();
  EXPECT_EQ(ResolveProgramFolder(sources), root.File("executable"));

  // The executable's folder is a plain string and cannot be reset, so a path that does not exist
  // takes it out of the running. It is passed over, not created.
  sources.executableFolder = root.File("no-such-folder");
  EXPECT_EQ(ResolveProgramFolder(sources), root.File("xdg") + "/morvik-decoder");

  sources.xdgDataHome.reset();
  EXPECT_EQ(ResolveProgramFolder(sources), root.File("user") + "/.local/share/morvik-decoder");

  sources.userHome.reset();
  EXPECT_EQ(ResolveProgramFolder(sources), std::nullopt);
}

// Installed, the program is in /usr/bin: root can write it, and still the files go to the data
// home.
TEST_F(ResolveProgramFolderTest, AnInstalledProgramNeverKeepsItsFilesBesideItself) {
  // Both named folders come before the executable's and would hide it if they stayed set.
  sources.homeOption.reset();
  sources.environmentHome.reset();
  // The spellings with a trailing or doubled slash must be recognised as the same system folders;
  // a plain text comparison with "/usr/bin" would miss them.
  for (const char* installed : {"/usr/bin", "/usr/bin/", "/usr/local/bin", "/bin", "/usr//bin"}) {
    sources.executableFolder = installed;
    EXPECT_EQ(ResolveProgramFolder(sources), root.File("xdg") + "/morvik-decoder") << installed;
  }
  // With the other sources unchanged, an ordinary folder is taken again, so the results above came
  // from the installed paths.
  sources.executableFolder = root.File("executable");
  EXPECT_EQ(ResolveProgramFolder(sources), root.File("executable"));
}

TEST_F(ResolveProgramFolderTest, ChosenFolderIsCreatedWhenMissing) {
  sources.homeOption = root.File("new/deeper/home");
  ASSERT_EQ(ResolveProgramFolder(sources), root.File("new/deeper/home"));
  EXPECT_TRUE(fs::is_directory(root.File("new/deeper/home")));
  // Resolving stops at the winner: a candidate further down must not be created as a side effect.
  EXPECT_FALSE(fs::exists(root.File("morvik-home")));

  sources.homeOption.reset();
  ASSERT_EQ(ResolveProgramFolder(sources), root.File("morvik-home"));
  EXPECT_TRUE(fs::is_directory(root.File("morvik-home")));

  sources.environmentHome.reset();
  // An empty string also means that there is no executable folder to use.
  sources.executableFolder.clear();
  ASSERT_EQ(ResolveProgramFolder(sources), root.File("xdg") + "/morvik-decoder");
  EXPECT_TRUE(fs::is_directory(root.File("xdg/morvik-decoder")));

  sources.xdgDataHome.reset();
  ASSERT_EQ(ResolveProgramFolder(sources), root.File("user") + "/.local/share/morvik-decoder");
  EXPECT_TRUE(fs::is_directory(root.File("user/.local/share/morvik-decoder")));
}

TEST_F(ResolveProgramFolderTest, ExistingHomeFolderKeepsItsFiles) {
  fs::create_directory(root.File("home-option"));
  WriteFile(root.File("home-option/conf.ini"), "SCREENSHOT=NO\r\n");
  ASSERT_EQ(ResolveProgramFolder(sources), root.File("home-option"));
  EXPECT_EQ(ReadFile(root.File("home-option/conf.ini")), "SCREENSHOT=NO\r\n");
}

// A folder named by the option or the environment is binding. If it cannot be made, the result is
// nullopt even though later candidates are still usable, so files do not land somewhere the user
// did not ask for.
TEST_F(ResolveProgramFolderTest, NamedFolderThatCannotBeMadeIsNotReplacedByAnother) {
  WriteFile(root.File("a-file"), "");
  // A path below a regular file cannot be created, not even by root, so this fails whoever runs
  // the test.
  sources.homeOption = root.File("a-file/home");
  EXPECT_EQ(ResolveProgramFolder(sources), std::nullopt);

  sources.homeOption.reset();
  sources.environmentHome = root.File("a-file");
  EXPECT_EQ(ResolveProgramFolder(sources), std::nullopt);
}

TEST_F(ResolveProgramFolderTest, ExecutableFolderThatIsNoFolderIsPassedOver) {
  sources.homeOption.reset();
  sources.environmentHome.reset();
  WriteFile(root.File("a-file"), "");
  sources.executableFolder = root.File("a-file");
  EXPECT_EQ(ResolveProgramFolder(sources), root.File("xdg") + "/morvik-decoder");
}

TEST(FolderIsWritableTest, TellsAWritableFolderAndLeavesNothingBehind) {
  TempDir dir;
  EXPECT_TRUE(FolderIsWritable(dir.Path()));
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  EXPECT_FALSE(FolderIsWritable(dir.File("missing")));
  WriteFile(dir.File("a-file"), "");
  EXPECT_FALSE(FolderIsWritable(dir.File("a-file")));
}

// Sets an environment variable (or removes it) for one test.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer from getenv. A variable that was not set leaves previous_ empty, and the destructor
    // then removes it instead of setting it to "".
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the old value a second time, possibly in the middle of another test.
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  // Kept as a pointer, so the name must outlive the object; the string literals used here do.
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(ProcessProgramFolderSourcesTest, TakesTheEnvironmentAndTheExecutablesFolder) {
  EnvironmentVariable morvikHome("MORVIK_HOME", "/m/home");
  EnvironmentVariable xdg("XDG_DATA_HOME", "/x/data");
  EnvironmentVariable home("HOME", "/u/someone");

  const ProgramFolderSources sources = ProcessProgramFolderSources(std::string("/cli/home"));

  EXPECT_EQ(sources.homeOption, "/cli/home");
  EXPECT_EQ(sources.environmentHome, "/m/home");
  EXPECT_EQ(sources.xdgDataHome, "/x/data");
  EXPECT_EQ(sources.userHome, "/u/someone");
  // On Linux this link leads to the running binary, here the test program itself, so the expected
  // folder does not depend on where the build puts it.
  EXPECT_EQ(sources.executableFolder, fs::read_symlink("/proc/self/exe").parent_path().string());
}

// Covers both forms: "" leaves the variable set but empty, nullptr removes it. Taken literally, an
// empty one would put the data folder at "/morvik-decoder".
TEST(ProcessProgramFolderSourcesTest, EmptyOrMissingVariablesCountAsUnset) {
  EnvironmentVariable morvikHome("MORVIK_HOME", "");
  EnvironmentVariable xdg("XDG_DATA_HOME", nullptr);
  EnvironmentVariable home("HOME", "");

  const ProgramFolderSources sources = ProcessProgramFolderSources(std::nullopt);

  EXPECT_EQ(sources.homeOption, std::nullopt);
  EXPECT_EQ(sources.environmentHome, std::nullopt);
  EXPECT_EQ(sources.xdgDataHome, std::nullopt);
  EXPECT_EQ(sources.userHome, std::nullopt);
}

}  // namespace
}  // namespace morvik::testing
