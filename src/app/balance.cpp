/*
 * Plays every combination of level, player and seed in forked worker processes and turns the
 * results into a text table, a coin forecast and a picture. Each worker sends its results as text
 * lines through a pipe of its own; the parent puts them back by job index and adds the level,
 * player and seed itself. The table, the forecast and the plot all reduce the same results to one
 * summary per level and player. Results name a player by index, so the printing and plotting
 * functions need the same player list the plays were made with.
 */
#include "app/balance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <map>
#include <sstream>
#include <stdexcept>

namespace app {

// The entries set name, thinking seconds and shop items; speed keeps its default of 100 percent.
// Order counts, because results and plot colours go by a player's index.
std::vector<BalancePlayer> balancePlayers() {
    return {{"fast", 0.0, 0}, {"average", 2.0, 0}, {"slow", 2.5, 0}, {"average+shop", 2.0, 3}};
}

// --- playing in worker processes ------------------------------------------------------------------

namespace {

// Holds indices, not values, so a job's number alone tells the parent which level, player and seed
// a result belongs to.
struct Job {
    std::size_t level, player, seed;
};

// The field order must match decode(). Level, player and seed are left out because the parent
// fills them in from the job list.
std::string encode(const BalanceResult& r) {
    std::ostringstream out;
    out << r.won << ' ' << r.secondsLeft << ' ' << r.stars << ' ' << r.money << ' ' << r.unhappy << ' ' << r.errors;
    return out.str();
}

// Reads the job index that the worker puts before the encoded result: "17 1 42 2 310 0 0" is job
// 17, won with 42 seconds left, 2 stars, 310 money, nobody unhappy and no errors. Returns false if
// a field is missing or isn't a number.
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
        // With 3 workers, worker 1 plays jobs 1, 4, 7 and so on, so no job is played twice and no
        // worker needs to talk to another.
        for (std::size_t j = std::size_t(worker); j < jobs.size(); j += std::size_t(workers)) {
            const Job& job = jobs[j];
            BalanceResult r = play(levels[job.level], players[job.player], seeds[job.seed]);
            std::fprintf(pipe, "%zu %s\n", j, encode(r).c_str());
            // Sends each result as soon as it is known, so that finished plays reach the parent
            // even if a later one ends the process abruptly.
            std::fflush(pipe);
        }
    } catch (const std::exception& e) {
        // An exception ends this worker's whole share: the jobs after it stay unreported, which
        // the parent notices.
        std::fprintf(stderr, "stackserve-autoplay: balance worker %d: %s\n", worker, e.what());
        status = 1;
    }
    std::fclose(pipe);
    // Leaves without running the exit handlers and static destructors copied from the parent.
    // Nothing is flushed on this path, so the pipe has to be closed first.
    std::_Exit(status);
}

}  // namespace

std::vector<BalanceResult> playBalance(const std::vector<CareerLevel>& levels, const std::vector<BalancePlayer>& players,
                                       const std::vector<std::uint64_t>& seeds, int workers, const PlayOne& play) {
    std::vector<Job> jobs;
    // The nesting fixes the result order: seeds vary fastest, then players, then levels. With 4
    // players and 3 seeds, level 1, player 2, seed 0 is job 1*12 + 2*3 + 0 = 18.
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t p = 0; p < players.size(); ++p)
            for (std::size_t s = 0; s < seeds.size(); ++s) jobs.push_back({l, p, s});
    // Never more workers than jobs, yet at least one: with no jobs a single worker starts, finds
    // nothing to do and exits.
    workers = std::max(1, std::min<int>(workers, int(jobs.size())));

    std::vector<FILE*> pipes;
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("balance: cannot make a pipe for a worker");
        // Text still buffered at the fork would be copied into the child and could come out twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("balance: cannot start a worker process");
        if (pid == 0) {
            close(fds[0]);
            // The child inherits the read ends of the earlier workers' pipes and has no use for
            // them.
            for (FILE* f : pipes) std::fclose(f);
            // Must not return: a child that came back here would go on with the loop and fork
            // workers of its own.
            runWorker(fds[1], w, workers, jobs, levels, players, seeds, play);
        }
        // The parent has to drop its copy of the write end, or reading would never meet the end of
        // the file. Doing it before the next fork also keeps later workers from inheriting it.
        close(fds[1]);
        pipes.push_back(fdopen(fds[0], "r"));
        children.push_back(pid);
    }

    std::vector<BalanceResult> results(jobs.size());
    std::vector<bool> done(jobs.size(), false);
    // Pipes are drained one after another. A later worker may block on a full pipe meanwhile, but
    // it goes on once its turn comes, since no worker waits for another.
    for (FILE* f : pipes) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, f)) {
            std::size_t j = 0;
            BalanceResult r;
            // A line that doesn't parse or names a job out of range is dropped; its job then stays
            // undone and is reported below.
            if (decode(buffer, j, r) && j < jobs.size()) {
                results[j] = r;
                done[j] = true;
            }
        }
        std::fclose(f);
    }
    bool workerFailed = false;
    // Waits only after all pipes are read: a worker blocked on a full pipe would never exit. Death
    // by a signal counts as failure, just like a nonzero status.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        workerFailed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (!done[j]) throw std::runtime_error("balance: a worker process did not report all its levels");
        results[j].levelID = levels[jobs[j].level].levelID;
        results[j].player = int(jobs[j].player);
        results[j].seed = seeds[jobs[j].seed];
    }
    // Reached only when every job was reported, so it catches a worker that ended badly after its
    // last result.
    if (workerFailed) throw std::runtime_error("balance: a worker process failed");
    return results;
}

// --- the table ----------------------------------------------------------------------------------------

namespace {

struct Summary {
    double meanLeft = 0;  // over all seeds, a lost level counting 0
    int fewestStars = 3;
    int wins = 0;
    int plays = 0;
};

// Two wins with 40 and 20 seconds left and one loss give a mean of (40 + 20 + 0) / 3 = 20, 0
// fewest stars and 2 wins of 3 plays.
Summary summarise(const std::vector<BalanceResult>& results, int levelID, int player) {
    Summary s;
    double left = 0;
    for (const BalanceResult& r : results) {
        if (r.levelID != levelID || r.player != player) continue;
        ++s.plays;
        s.wins += r.won;
        left += r.won ? r.secondsLeft : 0;
        s.fewestStars = std::min(s.fewestStars, r.won ? r.stars : 0);
    }
    // Without plays the starting value of 3 would pass for a perfect score.
    if (s.plays == 0) s.fewestStars = 0;
    s.meanLeft = s.plays ? left / s.plays : 0;
    return s;
}

}  // namespace

void printBalanceTable(std::ostream& out, const std::vector<CareerLevel>& levels,
                       const std::vector<BalancePlayer>& players, const std::vector<BalanceResult>& results) {
    out << std::left << std::setw(6) << "level" << std::right << std::setw(6) << "goal" << std::setw(6) << "time"
        << std::setw(6) << "prize" << "  products";
    for (const BalancePlayer& p : players) {
        std::ostringstream head;
        head << p.name << " (" << std::fixed << std::setprecision(1) << p.think << " s)";
        out << " | " << std::setw(22) << head.str();
    }
    // 36 is the width of a row before its first player: four columns of 6, two spaces and the
    // products column of 10. Each player's block is 22 wide, split below into 8 + 7 + 7.
    out << "\n" << std::string(36, ' ');
    for (std::size_t i = 0; i < players.size(); ++i) out << " | " << std::setw(8) << "left" << std::setw(7) << "stars" << std::setw(7) << "won";
    out << "\n";
    for (const CareerLevel& l : levels) {
        std::string products;
        for (int n : l.availableProducts) products += (products.empty() ? "" : ",") + std::to_string(n);
        out << std::left << std::setw(6) << l.levelID << std::right << std::setw(6) << l.careerGoalBallance << std::setw(6)
            << l.careerAvailableTime << std::setw(6) << l.levelPrize << "  " << std::left << std::setw(10)
            << (products + (l.canUseCandy ? " c" : "")) << std::right;
        for (std::size_t p = 0; p < players.size(); ++p) {
            const Summary s = summarise(results, l.levelID, int(p));
            std::ostringstream left;
            left << std::fixed << std::setprecision(0) << s.meanLeft;
            // setw pads only the next item written, so the mean and the "wins/plays" pair are each
            // made into one string first.
            out << " | " << std::setw(8) << left.str() << std::setw(7) << s.fewestStars << std::setw(7)
                << (std::to_string(s.wins) + "/" + std::to_string(s.plays));
        }
        out << "\n";
    }
    out << "left: mean seconds left over the seeds (a loss counts 0); stars: the fewest over the seeds; "
           "products: c = candy allowed; +shop: owns the shop's three items\n";
    int errors = 0;
    for (const BalanceResult& r : results) errors += r.errors;
    out << "errors logged: " << errors << "\n";
}

void printCoinsPerPage(std::ostream& out, const std::vector<CareerLevel>& levels,
                       const std::vector<BalancePlayer>& players, const std::vector<BalanceResult>& results,
                       const std::vector<ShopOffer>& shop) {
    std::vector<ShopOffer> offers = shop;
    // Cheapest first for the purchases below; offers of equal price keep their order in the shop.
    std::stable_sort(offers.begin(), offers.end(), [](const ShopOffer& a, const ShopOffer& b) { return a.price < b.price; });
    out << "coins after each page (each level's prize times the share of seeds won, nothing spent):\n";
    for (std::size_t p = 0; p < players.size(); ++p) {
        out << "  " << std::left << std::setw(12) << players[p].name << std::right;
        double coins = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Summary s = summarise(results, levels[i].levelID, int(p));
            if (s.plays) coins += double(levels[i].levelPrize) * s.wins / s.plays;
            // Prints after every eighth level and after the last one: 20 levels give pages 1, 2
            // and 3 after levels 8, 16 and 20.
            if ((i + 1) % 8 != 0 && i + 1 != levels.size()) continue;
            std::string buys;
            // Purchases are worked out afresh from the whole total on each page and never lower
            // `coins`. With 100 coins and prices 30, 50 and 60, the first two are bought and the
            // 20 left don't reach the third.
            long left = std::lround(coins);
            for (const ShopOffer& o : offers)
                if (o.price <= left) {
                    left -= o.price;
                    buys += (buys.empty() ? "" : " + ") + o.name;
                }
            out << " | page " << (i / 8 + 1) << ": " << std::setw(5) << std::lround(coins) << " (buys " << (buys.empty() ? "nothing" : buys)
                << ")";
        }
        out << "\n";
    }
}

// --- the plot -----------------------------------------------------------------------------------------

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

class Canvas {
public:
    // Four bytes per pixel, all 255: the canvas starts opaque white.
    Canvas(int w, int h) : pic_{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4, 255)} {}
    // Points outside the picture are skipped, so the shapes built on this may run over the edge.
    void dot(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= pic_.width || y >= pic_.height) return;
        std::uint8_t* p = &pic_.rgba[(std::size_t(y) * std::size_t(pic_.width) + std::size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
    // Takes corners in either order and includes both, so 0 to 6 covers 7 pixels.
    void rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) dot(x, y, c);
    }
    // Steps one pixel at a time along the longer axis, which leaves no gaps; equal ends give a
    // single spot. A dash of 6 draws 6 steps and skips 6. Thickness 3 reaches one pixel to each
    // side, while 2 adds one only to the left and above.
    void line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1, int dash = 0) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            if (dash && (i / dash) % 2) continue;
            const int x = x0 + (steps ? (x1 - x0) * i / steps : 0), y = y0 + (steps ? (y1 - y0) * i / steps : 0);
            rect(x - thick / 2, y - thick / 2, x + (thick - 1) / 2, y + (thick - 1) / 2, c);
        }
    }
    // Moves the pixels out, so the canvas must not be drawn on afterwards.
    Picture take() { return std::move(pic_); }

private:
    Picture pic_;
};

}  // namespace

Picture plotBalance(const std::vector<CareerLevel>& levels, const std::vector<BalancePlayer>& players,
                    const std::vector<BalanceResult>& results) {
    constexpr int kPanelH = 220, kMargin = 30, kSlot = 44;
    const Rgb colours[] = {{40, 160, 70}, {40, 100, 200}, {210, 60, 50}, {150, 80, 190}};
    const int n = int(levels.size());
    const int width = 2 * kMargin + n * kSlot;
    const int height = kMargin + int(players.size()) * (kPanelH + kMargin);
    Canvas canvas(width, height);
    // The scale covers at least 60 seconds, which keeps both star lines inside the panel, and is
    // rounded up to a multiple of 30: a best of 95 gives 120. All panels share it, so players can
    // be compared by eye.
    double maxLeft = 60;
    for (const BalanceResult& r : results) maxLeft = std::max(maxLeft, double(r.secondsLeft));
    maxLeft = std::ceil(maxLeft / 30) * 30;

    for (std::size_t p = 0; p < players.size(); ++p) {
        const int top = kMargin + int(p) * (kPanelH + kMargin), bottom = top + kPanelH;
        const Rgb colour = colours[p % 4];
        // Keeps a quarter of the colour's distance from white: 40 becomes 255 - 215 / 4 = 202.
        const Rgb pale{std::uint8_t(255 - (255 - colour.r) / 4), std::uint8_t(255 - (255 - colour.g) / 4),
                       std::uint8_t(255 - (255 - colour.b) / 4)};
        // Rows count downwards, so more seconds means a smaller y: on a 120 second scale, 60
        // seconds lie 110 pixels above the bottom.
        auto yOf = [&](double seconds) { return bottom - int(seconds / maxLeft * kPanelH); };
        canvas.rect(kMargin, top, width - kMargin, bottom, {248, 246, 240});
        // Stars as bars: a full bar is 3 stars.
        for (int i = 0; i < n; ++i) {
            const Summary s = summarise(results, levels[std::size_t(i)].levelID, int(p));
            const int x0 = kMargin + i * kSlot + 6, x1 = x0 + kSlot - 12;
            // Two stars make a bar 2 * 220 / 3 = 146 pixels high; the + 1 makes up for rect()
            // including both ends.
            if (s.fewestStars > 0) canvas.rect(x0, bottom - s.fewestStars * kPanelH / 3 + 1, x1, bottom, pale);
            if (s.wins < s.plays) canvas.rect(x0, bottom - 6, x1, bottom, {220, 40, 40});  // some seed lost
        }
        // The star lines: 60 s and 30 s left.
        canvas.line(kMargin, yOf(60), width - kMargin, yOf(60), {120, 120, 120}, 1, 6);
        canvas.line(kMargin, yOf(30), width - kMargin, yOf(30), {170, 170, 170}, 1, 3);
        // Page boundaries.
        for (int i = 8; i < n; i += 8) canvas.line(kMargin + i * kSlot, top, kMargin + i * kSlot, bottom, {90, 90, 90}, 2);
        // Spare time: one point per level, joined.
        int lastX = -1, lastY = -1;
        // Runs after the bars and guide lines so that the curve lies on top of them. A negative
        // lastX marks the first level, which has no point to join to.
        for (int i = 0; i < n; ++i) {
            const Summary s = summarise(results, levels[std::size_t(i)].levelID, int(p));
            const int x = kMargin + i * kSlot + kSlot / 2, y = yOf(s.meanLeft);
            if (lastX >= 0) canvas.line(lastX, lastY, x, y, colour, 3);
            canvas.rect(x - 3, y - 3, x + 3, y + 3, colour);
            lastX = x, lastY = y;
        }
        canvas.line(kMargin, top, kMargin, bottom, {0, 0, 0});
        canvas.line(kMargin, bottom, width - kMargin, bottom, {0, 0, 0});
        // The player's colour tab and its think time as ticks (one per second).
        canvas.rect(4, top, kMargin - 8, top + 40, colour);
        // Rounds to whole seconds: a think time of 2.5 gives 3 ticks, and 0 gives none.
        for (int t = 0; t < int(players[p].think + 0.5); ++t) canvas.rect(6, top + 48 + t * 8, kMargin - 10, top + 52 + t * 8, colour);
    }
    return canvas.take();
}

}  // namespace app
