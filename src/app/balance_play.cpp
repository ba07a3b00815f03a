// The balance report's plays: every level for every player and seed, spread over worker
// processes, since the game's level state is one per process.
#include "app/balance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace app {

// Plays each level with each player and seed in forked worker processes and gathers the results
// through pipes. playBalance numbers the jobs before it forks, so parent and workers hold the same
// list and a job's index is enough to name it. runWorker sends a line per job, written by encode
// and read back by decode, and the parent adds level, player and seed itself. Results refer to a
// player by its position in the list, so the same list in the same order must go to the plot and
// the table.
std::vector<BalancePlayer> balancePlayers() {
    return {{"fast", 0.0, 0},        {"average", 2.0, 0},    {"slow", 2.5, 0},      {"average+shop", 2.0, 3},
            {"average 75%", 2.0, 0, 75}, {"slow 75%", 2.5, 0, 75}, {"average 50%", 2.0, 0, 50}, {"slow 50%", 2.5, 0, 50}};
}

// --- playing in worker processes ------------------------------------------------------------------

namespace {

// Positions in the three lists given to playBalance, not level IDs or seed values.
struct Job {
    std::size_t level, player, seed;
};

// Writes the fields in the order decode reads them; change the two together.
std::string encode(const BalanceResult& r) {
    std::ostringstream out;
    out << r.won << ' ' << r.secondsLeft << ' ' << r.stars << ' ' << r.money << ' ' << r.unhappy << ' ' << r.errors;
    return out.str();
}

// Reads "7 1 42 3 150 0 0" as job 7, won, 42 left, 3 stars, 150 money. On false, r may be half
// filled and must be dropped.
bool decode(const std::string& line, std::size_t& job, BalanceResult& r) {
    std::istringstream in(line);
    int won = 0;
    in >> job >> won >> r.secondsLeft >> r.stars >> r.money >> r.unhappy >> r.errors;
    r.won = won != 0;
    return bool(in);
}

// A worker plays every job whose index is its own modulo the worker count and writes one line
// per job, "INDEX RESULT", to its pipe.
[[noreturn]] void runWorker(int out, int worker, int workers, const std::vector<Job>& jobs,
                            const std::vector<CareerLevel>& levels, const std::vector<BalancePlayer>& players,
                            const std::vector<std::uint64_t>& seeds, const PlayOne& play) {
    FILE* pipe = fdopen(out, "w");
    int status = 0;
    try {
        // With 3 workers and 8 jobs, worker 1 plays jobs 1, 4 and 7.
        for (std::size_t j = std::size_t(worker); j < jobs.size(); j += std::size_t(workers)) {
            const Job& job = jobs[j];
            BalanceResult r = play(levels[job.level], players[job.player], seeds[job.seed]);
            std::fprintf(pipe, "%zu %s\n", j, encode(r).c_str());
            std::fflush(pipe);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stackserve-autoplay: balance worker %d: %s\n", worker, e.what());
        status = 1;
    }
    std::fclose(pipe);
    // Leaves without running the exit handlers or flushing the buffers copied from the parent, so
    // the pipe has to be closed first.
    std::_Exit(status);
}

}  // namespace

std::vector<BalanceResult> playBalance(const std::vector<CareerLevel>& levels, const std::vector<BalancePlayer>& players,
                                       const std::vector<std::uint64_t>& seeds, int workers, const PlayOne& play) {
    std::vector<Job> jobs;
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t p = 0; p < players.size(); ++p)
            for (std::size_t s = 0; s < seeds.size(); ++s) jobs.push_back({l, p, s});
    // 5 jobs and 8 workers give 5 workers; no jobs still give 1, which finds nothing to play.
    workers = std::max(1, std::min<int>(workers, int(jobs.size())));

    std::vector<FILE*> pipes;
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("balance: cannot make a pipe for a worker");
        // Text still buffered here would be copied into the child and could come out twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("balance: cannot start a worker process");
        if (pid == 0) {
            close(fds[0]);
            for (FILE* f : pipes) std::fclose(f);
            runWorker(fds[1], w, workers, jobs, levels, players, seeds, play);
        }
        // While the parent held this write end, reading the pipe would never reach its end.
        close(fds[1]);
        pipes.push_back(fdopen(fds[0], "r"));
        children.push_back(pid);
    }

    std::vector<BalanceResult> results(jobs.size());
    std::vector<bool> done(jobs.size(), false);
    // The pipes are emptied before waitpid, since a worker blocked on a full pipe would never
    // exit.
    for (FILE* f : pipes) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, f)) {
            std::size_t j = 0;
            BalanceResult r;
            if (decode(buffer, j, r) && j < jobs.size()) {
                results[j] = r;
                done[j] = true;
            }
        }
        std::fclose(f);
    }
    bool workerFailed = false;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A worker ended by a signal counts as failed too, even if all its lines arrived.
        workerFailed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (!done[j]) throw std::runtime_error("balance: a worker process did not report all its levels");
        results[j].levelID = levels[jobs[j].level].levelID;
        results[j].player = int(jobs[j].player);
        results[j].seed = seeds[jobs[j].seed];
    }
    if (workerFailed) throw std::runtime_error("balance: a worker process failed");
    return results;
}

}  // namespace app
