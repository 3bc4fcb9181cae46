// The game binary as a player starts it: bad flags, a folder another game uses (also
// after its lock file was deleted), a store another program holds, a full disk, a
// damaged or missing store, a read-only look at the save, missing or damaged assets,
// temporary task files left by a kill. Each case checks the exit status, the message
// and what is left on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
  int status = -1;     // exit status, or -1 when the program did not exit normally
  std::string output;  // standard output and error together
};

// Runs the game binary with `args` (and extra environment entries), as from a shell.
// With `unprivileged`, a root test process runs it as the user nobody, to whom a
// folder's permissions apply; `binary` then names a copy that user can reach.
GameRun RunGame(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                bool unprivileged = false, const std::string& binary = test::GameBinary()) {
  const std::string out = (fs::temp_directory_path() / ("fts-run-" + std::to_string(getpid()) + ".txt")).string();
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> words{binary};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    FILE* f = std::fopen(out.c_str(), "w");
    if (!f) _exit(127);
    if (unprivileged && getuid() == 0 &&
        (fchown(fileno(f), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(126);
    dup2(fileno(f), 1);
    dup2(fileno(f), 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  GameRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.output = engine::ReadFile(out).value_or("");
  std::remove(out.c_str());
  return r;
}

// Starts the game binary with `args` and returns at once; its output goes to the file
// `out`, or nowhere.
pid_t StartGame(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> words{test::GameBinary()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    FILE* f = std::fopen(out.c_str(), "w");
    if (f) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StartUpRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fts-start-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    data_ = (root_ / "data").string();
  }
  void TearDown() override {
    if (!smallDisk_.empty()) umount2(smallDisk_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Mounts a 300 KB tmpfs at `disk` (unmounted again at the end of the test); the
  // reason when this test may not mount one.
  std::optional<std::string> MountSmallDisk(const fs::path& disk) {
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=300k") != 0) return std::string(std::strerror(errno));
    smallDisk_ = disk.string();
    return std::nullopt;
  }
  void Exec(const std::string& sql) const {
    fs::create_directories(data_);
    sqlite3* db = nullptr;
    sqlite3_open((data_ + "/prefs.sqlite").c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // The data folder (made first) locked as a game running on it holds it, until the
  // returned lock goes; null, failing the test, when it cannot be taken.
  std::unique_ptr<engine::FolderLock> HoldDataFolder() const {
    fs::create_directories(data_);
    engine::FolderLock::Outcome outcome;
    std::string why;
    auto lock = engine::FolderLock::Take(data_, outcome, why);
    EXPECT_EQ(outcome, engine::FolderLock::Outcome::Held) << why;
    return lock;
  }
  fs::path root_;
  std::string data_;
  std::string smallDisk_;  // the tmpfs mounted by MountSmallDisk, if any
};

TEST_F(StartUpRun, BadFlagsGetTheUsageAndExitTwoTouchingNothing) {
  const std::vector<std::vector<std::string>> kCases = {
      {"--language", "Klingon"},
      {"--headless", "--open-panel", "nope"},
      {"--seconds", "0x10"},
      {"--seconds", "1e3"},
      {"--seconds", "-5"},
      {"--seconds", " 5"},
      {"--seed", "0x10"},
      {"--now", "yesterday"},
      {"--no-such-flag"},
      {"--headless", "--open-panel", "event:lost"},
      // flags that would be dropped without a word, or that ask for two things at once
      {"--seconds", "0"},
      {"--seconds", "0.000"},
      {"--decline-ads"},
      {"--balance-report", "report"},
      {"--screenshot", "a.png"},  // with the --headless every case is run with
      {"--screenshot", ""},
      {"--print-save", "--autoplay"},
      {"--open-panel", "settings"},
  };
  for (std::vector<std::string> args : kCases) {
    const std::string flag = args.front() == "--headless" ? args[1] : args.front();
    SCOPED_TRACE(flag + " " + args.back());
    args.insert(args.end(), {"--headless", "--data-dir", data_});
    const GameRun r = RunGame(args);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(flag), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data_));
  }
  const GameRun empty = RunGame({"--headless", "--data-dir", ""});
  EXPECT_EQ(empty.status, 2) << empty.output;
  EXPECT_NE(empty.output.find("--data-dir"), std::string::npos) << empty.output;
  // A plain decimal number is taken as it is.
  const GameRun good = RunGame({"--headless", "--seconds", "1.5", "--data-dir", data_, "--language", "German"});
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_NE(good.output.find("game seconds: 1.5"), std::string::npos) << good.output;
}

TEST_F(StartUpRun, AnUnwritableReportFolderIsRefusedBeforeTheRun) {
  std::ofstream(root_ / "file") << "a file, not a folder";
  const std::string report = (root_ / "file" / "report").string();
  const GameRun r =
      RunGame({"--headless", "--autoplay", "--seconds", "600", "--data-dir", data_, "--balance-report", report});
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(report), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("autoplay:"), std::string::npos) << "the run started: " << r.output;
  EXPECT_FALSE(fs::exists(data_));
}

TEST_F(StartUpRun, ASecondGameOnAFolderInUseSaysSoAndTouchesNothing) {
  auto lock = HoldDataFolder();
  ASSERT_NE(lock, nullptr);
  const GameRun r = RunGame({"--headless", "--seconds", "1", "--data-dir", data_});
  EXPECT_NE(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("another Farm to Shelf is using " + data_), std::string::npos) << r.output;
  EXPECT_EQ(Names(data_), std::vector<std::string>{engine::FolderLock::kFileName});
  lock.reset();
  const GameRun after = RunGame({"--headless", "--seconds", "1", "--data-dir", data_});
  EXPECT_EQ(after.status, 0) << after.output;
}

TEST_F(StartUpRun, PrintSaveOnlyReadsAndShowsUnknownTypes) {
  const GameRun missing = RunGame({"--print-save", "--data-dir", data_});
  EXPECT_EQ(missing.status, 1) << missing.output;
  EXPECT_NE(missing.output.find(data_), std::string::npos) << missing.output;
  EXPECT_FALSE(fs::exists(data_));

  fs::create_directories(data_);
  const GameRun empty = RunGame({"--print-save", "--data-dir", data_});
  EXPECT_EQ(empty.status, 1) << empty.output;
  EXPECT_NE(empty.output.find("no save"), std::string::npos) << empty.output;
  EXPECT_TRUE(Names(data_).empty());

  Exec(
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('Scene1/moneyCount', 0, 4294967396), ('odd', 7, 'x'), ('Language', 2, 'German');");
  const auto before = Names(data_);
  const GameRun shown = RunGame({"--print-save", "--data-dir", data_});
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_NE(shown.output.find("odd\tunknown type 7\tx\n"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("Scene1/moneyCount\tint\t4294967396\n"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("Language\tstring\tGerman\n"), std::string::npos) << shown.output;
  EXPECT_EQ(Names(data_), before);
}

// The lines of a --print-save listing whose key starts with `prefix`.
std::vector<std::string> LinesOf(const std::string& listing, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

TEST_F(StartUpRun, PrintSaveShowsEachShopsKeysUnderItsOwnId) {
  const std::vector<std::string> play = {"--headless", "--autoplay", "--ads",      "none",
                                         "--seconds",  "120",        "--data-dir", data_};
  const GameRun first = RunGame(play);
  ASSERT_EQ(first.status, 0) << first.output;
  const GameRun afterFirst = RunGame({"--print-save", "--data-dir", data_});
  ASSERT_EQ(afterFirst.status, 0) << afterFirst.output;
  const auto firstShop = LinesOf(afterFirst.output, "Scene1/");
  EXPECT_FALSE(firstShop.empty()) << afterFirst.output;
  EXPECT_TRUE(LinesOf(afterFirst.output, "Scene2/").empty()) << afterFirst.output;

  std::vector<std::string> dairy = play;
  dairy.insert(dairy.end(), {"--shop", "2"});
  const GameRun second = RunGame(dairy);
  ASSERT_EQ(second.status, 0) << second.output;
  const GameRun shown = RunGame({"--print-save", "--data-dir", data_});
  ASSERT_EQ(shown.status, 0) << shown.output;
  EXPECT_EQ(LinesOf(shown.output, "Scene1/"), firstShop) << "the dairy's run changed the first shop's keys";
  const auto dairyLines = LinesOf(shown.output, "Scene2/");
  const auto has = [&](const std::string& start) {
    return std::any_of(dairyLines.begin(), dairyLines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(has("Scene2/moneyCount\tint\t")) << shown.output;
  EXPECT_TRUE(has("Scene2/Scene2MainQuests\tstring\t[true,")) << shown.output;
  EXPECT_TRUE(has("Scene2/CornField0\tstring\t{\"areaState\":2,")) << shown.output;
  EXPECT_TRUE(has("Scene2/onlineTime\tstring\t")) << shown.output;
  EXPECT_FALSE(has("Scene2/SunflowerOilRack")) << "a key of a spot the dairy does not have";
}

TEST_F(StartUpRun, ADamagedStoreGoesAsideWithTheDaysTaskFilesUnderOneStamp) {
  fs::create_directories(data_);
  std::ofstream(data_ + "/prefs.sqlite") << "this is no database, just some words that are long enough";
  for (int i = 0; i < 3; ++i)
    std::ofstream(data_ + "/TaskData" + std::to_string(i) + ".SaveData")
        << "{\"taskType\":" << i << ",\"curCount\":7,\"requestCount\":9,\"isAcquired\":false}";
  const GameRun r = RunGame({"--headless", "--seconds", "1", "--data-dir", data_});
  EXPECT_EQ(r.status, 0) << r.output;
  std::string suffix;
  for (const std::string& n : Names(data_))
    if (n.rfind("prefs.sqlite.damaged-", 0) == 0) suffix = n.substr(std::string("prefs.sqlite").size());
  ASSERT_FALSE(suffix.empty()) << r.output;
  EXPECT_NE(r.output.find("prefs.sqlite" + suffix), std::string::npos) << "the player is told where it went";
  for (int i = 0; i < 3; ++i) {
    const std::string task = data_ + "/TaskData" + std::to_string(i) + ".SaveData";
    EXPECT_EQ(engine::ReadFile(task + suffix),
              "{\"taskType\":" + std::to_string(i) + ",\"curCount\":7,\"requestCount\":9,\"isAcquired\":false}");
    EXPECT_TRUE(fs::exists(task)) << "the new game draws its own tasks";
  }
}

// A folder the game cannot write: it plays from the save on disk, says once that this
// run is not saved, and moves or makes nothing there.
TEST_F(StartUpRun, AFolderThatCannotBeWrittenIsPlayedFromWithoutSaving) {
  Exec(
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('Scene1/moneyCount', 0, 777);");
  fs::permissions(root_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(data_,
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(data_ + "/prefs.sqlite", fs::perms::owner_read | fs::perms::others_read);
  const auto before = Names(data_);
  const std::string saved = *engine::ReadFile(data_ + "/prefs.sqlite");
  // The build and source folders may lie where that user cannot go (under /root): the
  // game and its assets are copied next to the data folder.
  const fs::path game = root_ / "farmtoshelf", assets = root_ / "assets";
  fs::copy_file(test::GameBinary(), game);
  fs::copy(test::AssetsDir(), assets, fs::copy_options::recursive);
  for (const auto& e : fs::recursive_directory_iterator(assets))
    fs::permissions(e.path(), fs::perms::others_read | (e.is_directory() ? fs::perms::others_exec : fs::perms::none),
                    fs::perm_options::add);
  fs::permissions(assets, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(game, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  const GameRun r = RunGame({"--headless", "--seconds", "2", "--data-dir", data_},
                            {{"FTS_ASSETS_DIR", assets.string()}}, true, game.string());
  fs::permissions(data_, fs::perms::owner_all);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("money: 777"), std::string::npos) << r.output;
  const std::string notice = "progress of this run cannot be saved";
  ASSERT_NE(r.output.find(notice), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(notice), r.output.rfind(notice)) << "said more than once: " << r.output;
  EXPECT_EQ(r.output.find("damaged"), std::string::npos) << r.output;
  EXPECT_EQ(Names(data_), before);
  EXPECT_EQ(engine::ReadFile(data_ + "/prefs.sqlite"), saved);
}

// The assets are copied, then one file is taken away or spoilt.
TEST_F(StartUpRun, MissingOrDamagedAssetsExitOneNamingTheFile) {
  const struct {
    const char* file;
    const char* content;  // null: removed
  } kCases[] = {{"scenes/Scene1.json", nullptr},
                {"scenes/Scene1.json", "{\"areas\": [oops"},
                {"i18n/English.json", nullptr},
                {"i18n/English.json", "[1, 2"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + (c.content ? " damaged" : " missing"));
    const fs::path assets = root_ / "assets";
    fs::remove_all(assets);
    fs::copy(test::AssetsDir(), assets, fs::copy_options::recursive);
    if (c.content)
      std::ofstream(assets / c.file, std::ios::trunc) << c.content;
    else
      fs::remove(assets / c.file);
    const GameRun r =
        RunGame({"--headless", "--seconds", "1", "--data-dir", data_}, {{"FTS_ASSETS_DIR", assets.string()}});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find((assets / c.file).string()), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("game seconds"), std::string::npos) << r.output;
  }
}

// The window's start reads the game's files and save beside the opening of the window:
// a start that cannot set up still says why, exits 1 and draws nothing (a picture is
// taken through the same window start, here without a display).
TEST_F(StartUpRun, AWindowedStartThatCannotSetUpSaysWhyAndDrawsNothing) {
  auto lock = HoldDataFolder();
  ASSERT_NE(lock, nullptr);
  const fs::path picture = root_ / "shot.png";
  const GameRun inUse = RunGame({"--screenshot", picture.string(), "--data-dir", data_});
  EXPECT_EQ(inUse.status, 1) << inUse.output;
  EXPECT_NE(inUse.output.find("another Farm to Shelf is using " + data_), std::string::npos) << inUse.output;
  EXPECT_FALSE(fs::exists(picture));
  lock.reset();

  const fs::path assets = root_ / "assets";
  fs::copy(test::AssetsDir(), assets, fs::copy_options::recursive);
  fs::remove(assets / "scenes/Scene1.json");
  const GameRun noScene =
      RunGame({"--screenshot", picture.string(), "--data-dir", data_}, {{"FTS_ASSETS_DIR", assets.string()}});
  EXPECT_EQ(noScene.status, 1) << noScene.output;
  EXPECT_NE(noScene.output.find((assets / "scenes/Scene1.json").string()), std::string::npos) << noScene.output;
  EXPECT_FALSE(fs::exists(picture));

  // With its files back the same start takes the picture.
  const GameRun fine = RunGame({"--screenshot", picture.string(), "--data-dir", data_, "--seconds", "1"});
  EXPECT_EQ(fine.status, 0) << fine.output;
  EXPECT_TRUE(fs::exists(picture)) << fine.output;
}

// A game runs; its lock file is deleted under it. A second game on the folder still
// says it is in use and touches nothing, and the first one's save reads afterwards.
TEST_F(StartUpRun, DeletingTheLockFileOfARunningGameLetsNoSecondGameIn) {
  fs::create_directories(data_);
  const pid_t first = StartGame({"--headless", "--seconds", "100000", "--data-dir", data_});
  ASSERT_GT(first, 0);
  const std::string lockFile = data_ + "/" + engine::FolderLock::kFileName;
  for (int i = 0; i < 500 && !fs::exists(data_ + "/prefs.sqlite"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(lockFile));
  fs::remove(lockFile);
  const GameRun second = RunGame({"--headless", "--seconds", "1", "--data-dir", data_});
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_NE(second.output.find("another Farm to Shelf is using " + data_), std::string::npos) << second.output;
  const GameRun look = RunGame({"--print-save", "--data-dir", data_});
  EXPECT_EQ(look.status, 0) << look.output;
}

// Another program holds the write lock of a store in WAL mode: the game waits briefly,
// then says the save is in use and exits with status 1, changing nothing.
TEST_F(StartUpRun, AStoreAnotherProgramHoldsIsReportedInUseAndLeftAsItIs) {
  Exec(
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('Scene1/moneyCount', 0, 4242);");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((data_ + "/prefs.sqlite").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const GameRun r = RunGame({"--headless", "--seconds", "5", "--data-dir", data_});
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("is in use by another program"), std::string::npos) << r.output;
  const GameRun look = RunGame({"--print-save", "--data-dir", data_});
  EXPECT_NE(look.output.find("Scene1/moneyCount\tint\t4242"), std::string::npos) << look.output;
}

// Temporary task files left by killed games are removed at start; one of a process
// that still runs is left alone.
TEST_F(StartUpRun, TemporaryTaskFilesOfStoppedGamesAreRemovedAtStart) {
  fs::create_directories(data_);
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = data_ + "/TaskData0.SaveData.tmp-" + std::to_string(gone);
  const std::string live = data_ + "/TaskData1.SaveData.tmp-" + std::to_string(getpid());
  for (const std::string& f : {stale, live}) std::ofstream(f) << "{\"curCount\":1}";
  const GameRun r = RunGame({"--headless", "--seconds", "1", "--data-dir", data_});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(fs::exists(stale)) << r.output;
  EXPECT_TRUE(fs::exists(live));
}

// A save on a disk with little room (a 300 KB tmpfs, where this test may mount one):
// the log is folded in early enough to fit, so the runs' progress is stored, every key
// stored before is kept, nothing is taken for damaged, and should a save fail for
// room the player is told once.
TEST_F(StartUpRun, ASmallDiskKeepsTheSaveAndStoresTheRunsProgress) {
  const fs::path disk = root_ / "disk";
  if (const auto why = MountSmallDisk(disk)) GTEST_SKIP() << "cannot mount a small tmpfs here: " << *why;
  const std::string data = (disk / "data").string();
  const std::string notice = "progress of this run cannot be saved";
  std::string before;
  for (const char* seconds : {"300", "600"}) {
    SCOPED_TRACE(seconds);
    const GameRun r = RunGame({"--headless", "--autoplay", "--ads", "none", "--seconds", seconds, "--data-dir", data});
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
    EXPECT_EQ(r.output.find(notice), r.output.rfind(notice)) << "said more than once";
    const GameRun look = RunGame({"--print-save", "--data-dir", data});
    ASSERT_EQ(look.status, 0) << look.output;
    EXPECT_NE(look.output.find("Scene1/Scene1MainQuests\tstring\t[true"), std::string::npos)
        << "no claimed quest was stored: " << look.output;
    std::istringstream lines(before);
    for (std::string line; std::getline(lines, line);) {
      const std::string key = line.substr(0, line.find('\t'));
      EXPECT_NE(look.output.find(key + "\t"), std::string::npos) << "lost: " << key;
    }
    for (const std::string& name : Names(data)) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    before = look.output;
  }
}

// Stores the game cannot open: it plays on without saving, names the real cause once,
// and makes, moves and changes nothing in the folder.
TEST_F(StartUpRun, AStoreThatCannotBeOpenedIsNamedWithItsCause) {
  const struct {
    const char* what;
    void (*make)(const std::string& store);
    const char* cause;
  } kCases[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "prefs.sqlite is a folder"},
      {"a dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }, "which does not exist"},
      {"a folder as its log", [](const std::string& p) { fs::create_directory(p + "-wal"); }, "-wal is a folder"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data_);
    fs::create_directories(data_);
    c.make(data_ + "/prefs.sqlite");
    const GameRun r = RunGame({"--headless", "--seconds", "1", "--data-dir", data_});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string notice = "progress of this run cannot be saved: ";
    ASSERT_NE(r.output.find(notice), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(notice), r.output.rfind(notice)) << r.output;
    EXPECT_NE(r.output.find(c.cause, r.output.find(notice)), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("cannot be written"), std::string::npos) << r.output;
  }
  std::string deep = data_;
  while (deep.size() < 520) deep += "/" + std::string(60, 'd');
  const GameRun r = RunGame({"--headless", "--seconds", "1", "--data-dir", deep});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("the path of the save is too long"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(deep + "/prefs.sqlite"));
}

// A disk already full when the game starts: it plays from the save as it is, says
// the disk is full (not that the folder cannot be written), and the save is unchanged.
TEST_F(StartUpRun, ADiskFullAtStartIsNamedAndTheSaveIsPlayedFromAsItIs) {
  const fs::path disk = root_ / "disk";
  if (const auto why = MountSmallDisk(disk)) GTEST_SKIP() << "cannot mount a small tmpfs here: " << *why;
  const std::string data = (disk / "data").string();
  fs::create_directories(data);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES('Scene1/moneyCount', 0, 3131);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string page(1024, 'f');
    while (filler.write(page.data(), page.size()) && filler.flush()) {
    }
  }
  const std::string saved = *engine::ReadFile(data + "/prefs.sqlite");
  const GameRun r = RunGame({"--headless", "--seconds", "2", "--data-dir", data});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("money: 3131"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("progress of this run cannot be saved: the disk holding " + data + " is full"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(engine::ReadFile(data + "/prefs.sqlite"), saved);
  for (const std::string& name : Names(data)) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

}  // namespace
