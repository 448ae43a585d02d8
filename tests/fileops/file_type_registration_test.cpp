// File-type registration against a hive and desktop folders of the test's own: the keys and values of a
// registration, what a later registration removes and what it leaves to other programs, the Explorer
// menu's verbs, and the desktop entry and file-manager action files that make them real.

#include "fileops/file_type_registration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fileops/desktop_effects.h"
#include "fileops/desktop_files.h"
#include "fileops/explorer_menu.h"
#include "platform/registry/hive.h"
#include "support/temp_folder.h"

namespace Quarlo::View {
namespace {

using Platform::Hive;

// The program path holds a space, so every command and icon value must quote it. kQuoted is that
// quoted form as the hive values are expected to hold it.
constexpr const char* kProgram = "/opt/quarlo view/quarloview";
constexpr const char* kQuoted = "\"/opt/quarlo view/quarloview\"";

// Returns the whole file as a string. A file that cannot be opened yields an empty string, so a
// check against it fails instead of stopping the test.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// This fixture points every registration root into the test's temporary folder. The hive is a text
// file there, the class and software roots are key paths inside that hive, and the desktop folders
// are subfolders of it.
class RegistrationTest : public ::testing::Test {
 protected:
  // hive_ can be built from folder_.At because folder_ is declared before hive_ and so is
  // constructed first. Reordering the members would break this.
  RegistrationTest() : hive_(folder_.At("config/registry.txt")) {
    roots_.hive = &hive_;
    roots_.classes = "Software\\Classes";
    roots_.software = "Software";
    roots_.applicationsFolder = folder_.At("data/applications");
    roots_.actionsDataHome = folder_.At("data");
  }

  // The two descriptions become the default values of the picture and archive ProgIDs, which is
  // how later checks tell the two kinds apart.
  bool Register(const std::vector<std::string>& chosen) {
    return RegisterFileTypes(kProgram, chosen, "Test image", "Test archive", roots_);
  }
  bool KeyExists(const std::string& path) { return hive_.Root().Open(path).Ok(); }
  // The markers keep a missing key or value apart from a value holding the empty string, which
  // several registration values are.
  std::string StringAt(const std::string& path, const std::string& name) {
    const auto key = hive_.Root().Open(path);
    if (!key.Ok()) return "<no key>";
    const auto value = key.value.GetString(name);
    return value.Ok() ? value.value : "<no value>";
  }
  // This is the file name the registration is expected to write inside the applications folder.
  std::string EntryPath() const { return roots_.applicationsFolder + "/quarloview.desktop"; }

  Quarlo::Test::TempFolder folder_;
  Hive hive_;
  RegistryRoots roots_;
};

// RecommendedAmong keeps only the recommended extensions among those given. Here the picture and
// comic types stay and zip drops out.
TEST(RecommendedExtensionsTest, AssociateTakesTheRecommendedOnesPresentAndNeverZip) {
  // A machine whose pictures are only jpg, png and webp: the archives join them, but zip is not recommended.
  EXPECT_EQ(RecommendedAmong({"cbz", "jpg", "png", "webp", "zip"}),
            (std::vector<std::string>{"cbz", "jpg", "png", "webp"}));
  // Pins the count, so adding or dropping a recommended extension shows up here.
  EXPECT_EQ(RecommendedExtensions().size(), 17u);
  EXPECT_TRUE(IsRecommended("jfif"));
  // Matching is case-sensitive: upper-case JPG is not recommended, so callers must pass lower-case
  // extensions.
  EXPECT_FALSE(IsRecommended("JPG"));
  EXPECT_FALSE(IsRecommended("jxl"));
}

TEST(TypeIconLocationTest, WellKnownExtensionsHaveTheirOwnResource) {
  const struct {
    const char* extension;
    const char* location;
  } cases[] = {
      {"jpg", "\"/q\",-201"}, {"jxl", "\"/q\",-223"}, {"cbz", "\"/q\",-231"},
      {"x3f", "\"/q\",-267"}, {"JPG", "\"/q\",0"},    {"psd", "\"/q\",0"},
  };
  // Each location is the quoted program, a comma and a resource number. Upper-case and unknown
  // extensions fall back to 0.
  for (const auto& c : cases) EXPECT_EQ(TypeIconLocation("/q", c.extension), c.location) << c.extension;
}

TEST_F(RegistrationTest, WritesTheWholeLayout) {
  ASSERT_TRUE(Register({"jpg", "cbz"}));
  const std::string caps = "Software\\QuarloView\\Capabilities";
  const std::string app = "Software\\Classes\\Applications\\QuarloView.exe";
  // The open command is the quoted program followed by a quoted %1.
  const std::string open = std::string(kQuoted) + " \"%1\"";
  const struct {
    std::string key, value, data;
  } expected[] = {
      {caps, "ApplicationName", "QuarloView"},
      {caps, "ApplicationDescription", "Test image"},
      {caps, "ApplicationIcon", std::string(kQuoted) + ",0"},
      {caps + "\\FileAssociations", ".jpg", "QuarloView.jpg"},
      {caps + "\\FileAssociations", ".cbz", "QuarloView.cbz"},
      {app + "\\shell\\open\\command", "", open},
      {app, "FriendlyAppName", "QuarloView"},
      {app + "\\SupportedTypes", ".jpg", ""},
      {app + "\\SupportedTypes", ".cbz", ""},
      {"Software\\Classes\\QuarloView.jpg", "", "Test image"},
      {"Software\\Classes\\QuarloView.cbz", "", "Test archive"},
      {"Software\\Classes\\QuarloView.jpg\\DefaultIcon", "", std::string(kQuoted) + ",-201"},
      {"Software\\Classes\\QuarloView.jpg\\shell\\open\\command", "", open},
      {"Software\\Classes\\QuarloView.jpg\\shell\\open", "FriendlyAppName", "QuarloView"},
      {"Software\\Classes\\.jpg\\OpenWithProgids", "QuarloView.jpg", ""},
      {"Software\\Classes\\.cbz\\OpenWithProgids", "QuarloView.cbz", ""},
      {"Software\\RegisteredApplications", "QuarloView", "Software\\QuarloView\\Capabilities"},
  };
  // An empty value name stands for the key's default value. Entries with empty data are values
  // whose presence alone matters.
  for (const auto& e : expected) EXPECT_EQ(StringAt(e.key, e.value), e.data) << e.key << " " << e.value;
  // The types come back sorted, cbz before jpg, whatever order they were registered in.
  EXPECT_EQ(ReadRegisteredTypes(roots_), (std::vector<std::string>{"cbz", "jpg"}));
}

TEST_F(RegistrationTest, RegisteringOnlyPngRemovesJpgAndItsEmptyKeys) {
  ASSERT_TRUE(Register({"jpg"}));
  // The second registration replaces the first instead of adding to it.
  ASSERT_TRUE(Register({"png"}));
  EXPECT_FALSE(KeyExists("Software\\Classes\\QuarloView.jpg"));
  // The .jpg key goes entirely once its only value is removed, not just the value.
  EXPECT_FALSE(KeyExists("Software\\Classes\\.jpg"));
  EXPECT_EQ(StringAt("Software\\Classes\\Applications\\QuarloView.exe\\SupportedTypes", ".jpg"),
            "<no value>");
  EXPECT_EQ(StringAt("Software\\QuarloView\\Capabilities\\FileAssociations", ".jpg"), "<no value>");
  EXPECT_EQ(ReadRegisteredTypes(roots_), (std::vector<std::string>{"png"}));
}

TEST_F(RegistrationTest, AnotherProgramsOpenWithEntrySurvives) {
  // Another program's ProgID is placed on .png before anything is registered.
  const auto openWith = hive_.Root().Create("Software\\Classes\\.png\\OpenWithProgids");
  ASSERT_TRUE(openWith.Ok());
  ASSERT_EQ(openWith.value.Set("Other.png", std::string()), Platform::HiveStatus::Ok);
  ASSERT_TRUE(Register({"png"}));
  ASSERT_TRUE(UnregisterAll(roots_));
  // An empty string, not "<no value>": the foreign value and its key outlive both registering and
  // unregistering.
  EXPECT_EQ(StringAt("Software\\Classes\\.png\\OpenWithProgids", "Other.png"), "");
  EXPECT_EQ(StringAt("Software\\Classes\\.png\\OpenWithProgids", "QuarloView.png"), "<no value>");
}

TEST_F(RegistrationTest, LegacyProgIdsGoWhenRegistering) {
  // Two legacy ProgIDs are set up, each with a key of its own and a value on .gif's
  // OpenWithProgids.
  for (const char* legacy : {"QuarloView.Picture", "QuarloView.Archive"}) {
    ASSERT_TRUE(hive_.Root().Create(std::string("Software\\Classes\\") + legacy + "\\DefaultIcon").Ok());
    const auto openWith = hive_.Root().Create("Software\\Classes\\.gif\\OpenWithProgids");
    ASSERT_EQ(openWith.value.Set(legacy, std::string()), Platform::HiveStatus::Ok);
  }
  ASSERT_TRUE(Register({"gif"}));
  EXPECT_FALSE(KeyExists("Software\\Classes\\QuarloView.Picture"));
  EXPECT_FALSE(KeyExists("Software\\Classes\\QuarloView.Archive"));
  const auto names = hive_.Root().Open("Software\\Classes\\.gif\\OpenWithProgids").value.ValueNames();
  // Only the current ProgID remains among .gif's values.
  EXPECT_EQ(names.value, (std::vector<std::string>{"QuarloView.gif"}));
}

TEST_F(RegistrationTest, ReadRegisteredTypesNormalisesTheListedNames) {
  const auto list = hive_.Root().Create("Software\\QuarloView\\Capabilities\\FileAssociations");
  // Value names are written as another writer might leave them: upper case, without a dot, and a
  // lone dot.
  for (const char* name : {".PNG", "tif", ".", ".Jpg"}) list.value.Set(name, std::string("x"));
  // Leading dots are stripped, names are lower-cased, the lone dot is dropped and the result is
  // sorted: ".PNG" becomes png and ".Jpg" becomes jpg.
  EXPECT_EQ(ReadRegisteredTypes(roots_), (std::vector<std::string>{"jpg", "png", "tif"}));
}

TEST_F(RegistrationTest, UnregisterAllLeavesNothingOfTheViewer) {
  // zip is registered too, so its ProgID must be removed as well.
  ASSERT_TRUE(Register({"jpg", "zip"}));
  ASSERT_TRUE(UnregisterAll(roots_));
  EXPECT_TRUE(ReadRegisteredTypes(roots_).empty());
  for (const char* key :
       {"Software\\Classes\\QuarloView.jpg", "Software\\Classes\\QuarloView.zip", "Software\\Classes\\.jpg",
        "Software\\Classes\\Applications\\QuarloView.exe", "Software\\QuarloView\\Capabilities"}) {
    EXPECT_FALSE(KeyExists(key)) << key;
  }
  EXPECT_EQ(StringAt("Software\\RegisteredApplications", "QuarloView"), "<no value>");
  // Unregistering also deletes the desktop entry file the registration wrote.
  EXPECT_FALSE(Exists(EntryPath()));
}

TEST_F(RegistrationTest, DesktopEntryListsExactlyTheRegisteredTypes) {
  ASSERT_TRUE(Register({"jpg", "cbz"}));
  const std::string entry = ReadText(EntryPath());
  // The machine's MIME database may know CBZ under a second name too (another program's package): both
  // are listed then, so only the types that must be there are looked for.
  const size_t types = entry.find("\nMimeType=");
  ASSERT_NE(types, std::string::npos) << entry;
  // Takes the MimeType line alone, from after its newline up to the next one, with the newline put
  // back.
  const std::string line = entry.substr(types + 1, entry.find('\n', types + 1) - types - 1) + "\n";
  // Each type is sought with its trailing semicolon, so only a whole list entry matches.
  for (const char* type : {"application/vnd.comicbook+zip;", "image/jpeg;"}) {
    EXPECT_NE(line.find(type), std::string::npos) << type << " in " << line;
  }
  EXPECT_EQ(line.find("image/png"), std::string::npos) << line;
  // %F hands the program every selected file. The path is quoted because of its space.
  EXPECT_NE(entry.find("\nExec=\"/opt/quarlo view/quarloview\" %F\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\n[Desktop Action ViewWithQuarloView]\n"), std::string::npos) << entry;
  ASSERT_TRUE(Register({"png"}));
  // Registering png alone rewrites the whole list, dropping jpeg and the comic type.
  EXPECT_NE(ReadText(EntryPath()).find("\nMimeType=image/png;\n"), std::string::npos);
}

TEST_F(RegistrationTest, ComicArchivesRegisterWithEveryNameOfTheirTypes) {
  // These archive types go by several MIME names each, and every name must be listed.
  ASSERT_TRUE(Register({"cbr", "cb7", "cbt", "rar", "7z", "tar"}));
  const std::string entry = ReadText(EntryPath());
  for (const char* type :
       {"application/vnd.comicbook-rar;", "application/x-cb7;", "application/x-cbt;", "application/vnd.rar;",
        "application/x-rar;", "application/x-7z-compressed;", "application/x-tar;"}) {
    EXPECT_NE(entry.find(type), std::string::npos) << type << " in " << entry;
  }
  for (const char* extension : {"cbr", "7z", "tar"}) {
    EXPECT_TRUE(IsArchiveExtension(extension)) << extension;
    const std::string progId = std::string("Software\\Classes\\QuarloView.") + extension;
    // The archive extensions' ProgIDs carry the archive description, not the picture one.
    EXPECT_EQ(StringAt(progId, ""), "Test archive") << extension;
  }
  EXPECT_FALSE(IsArchiveExtension("png"));
}

// An install to /usr/local puts its entry where the machine-wide registration writes its own.
TEST_F(RegistrationTest, TheInstalledEntryIsNeitherRewrittenNorRemoved) {
  // The last field marks the entry as packaged, which the text then records.
  DesktopEntryContent installed{"quarloview", {"image/jpeg", "image/png", "image/webp"}, "View", true};
  const std::string text = DesktopEntryText(installed);
  ASSERT_NE(text.find("\nX-QuarloView-Packaged=true\n"), std::string::npos) << text;
  // The installed entry sits at the very path the registration writes to.
  folder_.AddFile("data/applications/quarloview.desktop", text);
  ASSERT_TRUE(Register({"jpg"}));
  EXPECT_EQ(ReadText(EntryPath()), text);
  // The file is left byte for byte, yet the hive still records jpg as registered.
  EXPECT_EQ(ReadRegisteredTypes(roots_), (std::vector<std::string>{"jpg"}));
  ASSERT_TRUE(UnregisterAll(roots_));
  EXPECT_EQ(ReadText(EntryPath()), text);
}

// Registering, unregistering and the menu write files only; the desktop-entry cache is refreshed once, when
// the caller says all its changes are made (update-desktop-database, here a stand-in on PATH that logs).
TEST_F(RegistrationTest, TheDesktopCacheIsRefreshedOnlyWhenTold) {
  // The script appends its first argument to this log, so each run leaves one line.
  const std::string log = folder_.At("tool.log");
  const std::string tool = folder_.At("bin/update-desktop-database");
  std::filesystem::create_directories(folder_.At("bin"));
  std::ofstream(tool) << "#!/bin/sh\necho \"$1\" >> '" << log << "'\n";
  // owner_all makes the script executable for its owner, so the shell can run it.
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Putting the test's bin folder first on PATH makes this script the one that is found. The 1
  // overwrites the existing value.
  setenv("PATH", (folder_.At("bin") + ":" + path).c_str(), 1);
  roots_.refreshDesktop = true;

  EXPECT_TRUE(Register({"jpg", "png"}));
  EXPECT_TRUE(SetExplorerMenu(kProgram, ExplorerMenuFlags{true, false, false, false}, "View", roots_));
  EXPECT_TRUE(UnregisterAll(roots_));
  // No log file at all means none of the three steps ran the tool.
  EXPECT_FALSE(std::filesystem::exists(log)) << "a registration step refreshed the cache itself";
  NotifyAssociationsChanged(roots_);
  // PATH is restored before the log is read, so later tests see the original search path.
  setenv("PATH", path.c_str(), 1);
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Exactly one run, with the applications folder as its argument.
  EXPECT_EQ(lines, std::vector<std::string>{roots_.applicationsFolder});
}

TEST_F(RegistrationTest, UnwritableHiveIsReportedAsFailure) {
  // The hive's folder is a plain file, so nothing can be stored.
  folder_.AddFile("blocked", "x");
  // The hive's folder path runs through a regular file, so the folder can never be created.
  Hive blocked(folder_.At("blocked/registry.txt"));
  roots_.hive = &blocked;
  EXPECT_FALSE(Register({"jpg"}));
  // No entry either: the failure stops the registration before the desktop entry is written.
  EXPECT_FALSE(Exists(EntryPath()));
}

TEST_F(RegistrationTest, UnwritableEntryFolderIsReportedAsFailure) {
  // The same trick is applied to the applications folder, while the hive stays writable.
  roots_.applicationsFolder = folder_.AddFile("not-a-folder", "x") + "/applications";
  EXPECT_FALSE(Register({"jpg"}));
  // The keys that were written stay: nothing is rolled back.
  EXPECT_EQ(ReadRegisteredTypes(roots_), (std::vector<std::string>{"jpg"}));
}

TEST_F(RegistrationTest, ExplorerMenuWritesAndReadsBackTheVerbs) {
  // The designated initializers leave images and archives false.
  ASSERT_TRUE(SetExplorerMenu(kProgram, {.folders = true, .shiftOnly = true}, "View it", roots_));
  const ExplorerMenuFlags read = ReadExplorerMenu(roots_);
  EXPECT_FALSE(read.images);
  EXPECT_FALSE(read.archives);
  EXPECT_TRUE(read.folders);
  EXPECT_TRUE(read.shiftOnly);
  const std::string background = "Software\\Classes\\Directory\\Background\\shell\\QuarloView.View";
  EXPECT_EQ(StringAt(background, ""), "View it");
  EXPECT_EQ(StringAt(background, "Icon"), std::string(kQuoted) + ",0");
  // shiftOnly shows as an Extended value with empty data. After the next call it must be absent.
  EXPECT_EQ(StringAt(background, "Extended"), "");
  // The background verb receives %V, while the folder verb below receives %1.
  EXPECT_EQ(StringAt(background + "\\command", ""), std::string(kQuoted) + " \"%V\"");
  EXPECT_EQ(StringAt("Software\\Classes\\Directory\\shell\\QuarloView.View\\command", ""),
            std::string(kQuoted) + " \"%1\"");

  // Only images and archives are on, so the folder verbs and Extended must go.
  ASSERT_TRUE(SetExplorerMenu(kProgram, {.images = true, .archives = true}, "View it", roots_));
  const ExplorerMenuFlags changed = ReadExplorerMenu(roots_);
  EXPECT_TRUE(changed.images && changed.archives);
  EXPECT_FALSE(changed.folders || changed.shiftOnly);
  // Verbs go under the generic image key and under individual picture and archive extensions.
  for (const char* key : {"SystemFileAssociations\\image\\shell", "SystemFileAssociations\\.webp\\shell",
                          "SystemFileAssociations\\.zip\\shell", "SystemFileAssociations\\.cbz\\shell"}) {
    const std::string verb = std::string("Software\\Classes\\") + key + "\\QuarloView.View";
    EXPECT_EQ(StringAt(verb, ""), "View it") << key;
    EXPECT_EQ(StringAt(verb, "Extended"), "<no value>") << key;
  }
  // The background verb is removed once folders is off.
  EXPECT_FALSE(KeyExists(background));
}

TEST_F(RegistrationTest, ExplorerMenuFollowsInTheFileManagersActionFiles) {
  const std::string data = roots_.actionsDataHome;
  ASSERT_TRUE(SetExplorerMenu(kProgram, {.images = true, .folders = true}, "View it", roots_));
  EXPECT_TRUE(Exists(NemoActionPath(data, ActionTarget::Images)));
  EXPECT_FALSE(Exists(NemoActionPath(data, ActionTarget::Archives)));
  EXPECT_TRUE(Exists(NemoActionPath(data, ActionTarget::Folders)));
  // The folder-background action runs the program with %P.
  EXPECT_NE(ReadText(NemoActionPath(data, ActionTarget::FolderBackground))
                .find("\nExec=\"/opt/quarlo view/quarloview\" %P\n"),
            std::string::npos);
  const std::string dolphin = ReadText(DolphinServiceMenuPath(data));
  // One service menu file covers both pictures and folders, with their types listed together.
  EXPECT_NE(dolphin.find("\nMimeType=image/*;inode/directory;\n"), std::string::npos) << dolphin;
  struct stat info {};
  ASSERT_EQ(stat(DolphinServiceMenuPath(data).c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR) << "Dolphin ignores a user's service menu that is not executable";

  // Turning every flag off removes all four action files and the service menu.
  ASSERT_TRUE(SetExplorerMenu(kProgram, {}, "", roots_));
  for (const ActionTarget target : {ActionTarget::Images, ActionTarget::Archives, ActionTarget::Folders,
                                    ActionTarget::FolderBackground}) {
    EXPECT_FALSE(Exists(NemoActionPath(data, target)));
  }
  EXPECT_FALSE(Exists(DolphinServiceMenuPath(data)));
}

// ExecArgument wraps the path in double quotes and puts a backslash before each quote, dollar,
// backtick and backslash, while a percent sign is doubled instead.
TEST(ExecArgumentTest, QuotesWhatTheDesktopEntryFormatReserves) {
  const struct {
    const char* program;
    const char* argument;
  } cases[] = {
      {"/usr/bin/quarloview", "\"/usr/bin/quarloview\""},
      {"/opt/a b/q", "\"/opt/a b/q\""},
      {"/opt/\"q\"", "\"/opt/\\\"q\\\"\""},
      {"/opt/$HOME`x`", "\"/opt/\\$HOME\\`x\\`\""},
      {"/opt/a\\b", "\"/opt/a\\\\b\""},
      {"/opt/100%", "\"/opt/100%%\""},
  };
  // For example, "/opt/100%" becomes "/opt/100%%" in quotes.
  for (const auto& c : cases) EXPECT_EQ(ExecArgument(c.program), c.argument) << c.program;
}

TEST(DesktopEntryTextTest, EscapesBackslashesOfTheExecValue) {
  // The one backslash becomes two in ExecArgument and four in the written file. The C++ literal
  // below spells those four as eight.
  const std::string text = DesktopEntryText({ExecArgument("/opt/a\\b"), {"image/png"}, "View"});
  // The Exec rules escape the backslash once, the string value format once more.
  EXPECT_NE(text.find("\nExec=\"/opt/a\\\\\\\\b\" %F\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace Quarlo::View
