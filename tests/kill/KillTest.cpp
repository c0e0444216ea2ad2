// The kill test: the game is killed (SIGKILL, no chance to clean up) at random moments while it
// buys diamonds from the store simulator and rides a course for coins, again and again, on one
// temporary player folder. After every kill the folder must hold at least what the game had
// reported as flushed, every credited purchase exactly once, and the records of the rides paid;
// a last clean start must then close every open purchase without paying any twice.
//
// Usage: kill_test HOOFLINE WORK_FOLDER [KILLS]. HOOFLINE_KILL_SEED repeats a run's moments.
#include "engine/storage/sqlite/SqliteKeyValueStore.h"
#include "game/store/StoreSave.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kStartCoins = 250;
constexpr int kStartDiamonds = 5;
constexpr int kDiamondsPerPurchase = 20; // diamonds_small
constexpr int kCoinsPerRide = 30;        // three stars on the meadow's first easy course
constexpr int kMinKillMs = 250;
constexpr int kMaxKillMs = 3500;
constexpr const char* kRecordKey = "Courses/Meadow/1_easyrecordStars";

struct Balance {
    int coins = kStartCoins;
    int diamonds = kStartDiamonds;
};

int g_failures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what.c_str());
    ++g_failures;
}

// The script the game runs until it is killed: purchases and rides, each followed by a flush and
// the balance it reports, so the test knows what was on disk at that moment.
void WriteLoopScript(const fs::path& file) {
    std::ofstream out(file);
    out << "frames 3\nprint-balance\n";
    for (int i = 0; i < 200; ++i) {
        out << "purchase approve\nbuy diamonds_small money\nframes 3\nflush\nprint-balance\n"
               "select-course packaged meadow 1\nride good\ntap-text RESULT_CONTINUE\nreal-seconds 1\nflush\n"
               "print-balance\n";
    }
}

// Starts the game, lets it run `ms` milliseconds (or to its end with ms < 0), kills it; returns
// what it printed.
std::string RunGame(const std::string& game, const fs::path& script, const fs::path& data, int ms,
                    int& exitStatus) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl(game.c_str(), game.c_str(), "--headless", "--scenario", script.c_str(), "--data-dir",
                data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 120000 : ms);
    char buffer[4096];
    bool open = true;
    while (open && std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                open = false;
            else
                output.append(buffer, static_cast<size_t>(n));
        }
    }
    if (open) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // What was printed before the kill is still in the pipe.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// The last balance the game reported after a flush.
std::optional<Balance> LastReported(const std::string& output) {
    std::optional<Balance> last;
    size_t at = 0;
    while ((at = output.find("balance coins=", at)) != std::string::npos) {
        Balance b;
        if (std::sscanf(output.c_str() + at, "balance coins=%d diamonds=%d", &b.coins, &b.diamonds) == 2)
            last = b;
        ++at;
    }
    return last;
}

struct Stored {
    Balance balance;
    std::vector<std::string> transactions;
    int recordStars = -1;
};

Stored ReadFolder(const fs::path& data) {
    Stored s;
    auto store = engine::SqliteKeyValueStore::Open(data / "keyvalues.db");
    if (store->HasKey(Store::SaveKeys::savekey)) {
        const Store::StoreSaveParse parsed =
            Store::ParseStoreSave(store->GetString(Store::SaveKeys::savekey));
        Check(parsed.status == Store::StoreSaveStatus::ok, "the stored store state reads");
        s.balance = {parsed.data.coins, parsed.data.diamonds};
    }
    std::string list = store->GetString(Store::SaveKeys::savekeyTransactions);
    for (size_t start = 0, bar; (bar = list.find('|', start)) != std::string::npos; start = bar + 1)
        s.transactions.push_back(list.substr(start, bar - start));
    s.recordStars = store->GetInt(kRecordKey, -1);
    return s;
}

// Transaction ids the simulator has handed out, and those still open.
void ReadReceipts(const fs::path& data, int& next, int& open) {
    next = 1;
    open = 0;
    std::ifstream in(data / "store_simulator_receipts.json");
    if (!in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Check(false, "the receipts file reads");
    next = root.value("nextTransaction", 1);
    for (const auto& tx : root.value("transactions", nlohmann::json::array()))
        if (tx.value("state", "") == "pending") ++open;
}

void CheckConsistent(const Stored& s, const std::string& when) {
    const std::set<std::string> unique(s.transactions.begin(), s.transactions.end());
    Check(unique.size() == s.transactions.size(), when + ": a purchase was credited twice");
    Check(s.balance.diamonds ==
              kStartDiamonds + kDiamondsPerPurchase * static_cast<int>(s.transactions.size()),
          when + ": " + std::to_string(s.balance.diamonds) + " diamonds for " +
              std::to_string(s.transactions.size()) + " credited purchases");
    Check(s.balance.coins >= kStartCoins && (s.balance.coins - kStartCoins) % kCoinsPerRide == 0,
          when + ": " + std::to_string(s.balance.coins) + " coins is no whole number of rides");
    if (s.balance.coins > kStartCoins)
        Check(s.recordStars == 3, when + ": coins of a ride were kept but not its record");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kill_test HOOFLINE WORK_FOLDER [KILLS]\n");
        return 2;
    }
    const std::string game = argv[1];
    const fs::path work = argv[2];
    const int kills = argc > 3 ? std::atoi(argv[3]) : 12;
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    const fs::path data = work / "player";
    const fs::path loop = work / "loop.scn";
    const fs::path finish = work / "finish.scn";
    WriteLoopScript(loop);
    std::ofstream(finish) << "frames 5\nprint-balance\n";

    const char* seedText = std::getenv("HOOFLINE_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                   : static_cast<unsigned>(std::random_device{}());
    std::printf("kill test: %d kills, seed %u (HOOFLINE_KILL_SEED repeats it)\n", kills, seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> moment(kMinKillMs, kMaxKillMs);

    Balance seen; // the least the folder must hold: what the game reported after a flush
    for (int i = 0; i < kills; ++i) {
        const int ms = moment(rng);
        int status = 0;
        const std::string output = RunGame(game, loop, data, ms, status);
        if (const auto reported = LastReported(output)) seen = *reported;
        const Stored stored = ReadFolder(data);
        const std::string when = "kill " + std::to_string(i + 1) + " after " + std::to_string(ms) + " ms";
        std::printf("%s: %d coins, %d diamonds, %zu purchases credited\n", when.c_str(), stored.balance.coins,
                    stored.balance.diamonds, stored.transactions.size());
        Check(stored.balance.coins >= seen.coins, when + ": flushed coins lost (" +
                                                      std::to_string(seen.coins) + " reported, " +
                                                      std::to_string(stored.balance.coins) + " found)");
        Check(stored.balance.diamonds >= seen.diamonds, when + ": flushed diamonds lost");
        CheckConsistent(stored, when);
        seen = stored.balance;
        if (g_failures > 0) break;
    }

    // A clean start delivers what was still open; nothing may be paid twice or left out.
    int status = 0;
    const std::string output = RunGame(game, finish, data, -1, status);
    Check(status == 0, "the last clean start ran its script: " + output);
    const Stored stored = ReadFolder(data);
    CheckConsistent(stored, "after the last start");
    int next = 1, open = 0;
    ReadReceipts(data, next, open);
    Check(open == 0, std::to_string(open) + " purchase(s) still open after a clean start");
    std::set<std::string> expected;
    for (int n = 1; n < next; ++n)
        expected.insert("sim-" + std::to_string(n));
    Check(std::set<std::string>(stored.transactions.begin(), stored.transactions.end()) == expected,
          "every purchase the store approved was credited exactly once (" + std::to_string(next - 1) +
              " approved, " + std::to_string(stored.transactions.size()) + " credited)");
    Check(stored.balance.coins >= seen.coins && stored.balance.diamonds >= seen.diamonds,
          "the last start kept everything");
    std::printf("final: %d coins, %d diamonds, %zu purchases\n", stored.balance.coins,
                stored.balance.diamonds, stored.transactions.size());
    if (g_failures > 0) {
        std::printf("%d check(s) failed (seed %u)\n", g_failures, seed);
        return 1;
    }
    std::printf("kill test passed\n");
    return 0;
}
