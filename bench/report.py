"""Runs the benchmarks and the peers and prints the table of scripts/bench.sh."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

build, content = sys.argv[1], sys.argv[2]
runs = int(os.environ.get("BENCH_RUNS", "5"))
bench = os.path.join(build, "bench")
apps = os.path.join(build, "src")
tmp = tempfile.mkdtemp(prefix="stackserve-bench-")
picture = os.path.join(content, "pictures", "screens", "bg_menu.png")
rows = []


def row(figure, ours, peer, ratio, bound):
    rows.append((figure, ours, peer, ratio, bound))


def gbench(program, filter_, *args, repetitions=9):
    """Medians of 9 repetitions (or as many as asked), ours and the peer's taken in a shuffled order,
    so that a change in the machine's load while the benchmark runs falls on both sides alike."""
    out = subprocess.run([os.path.join(bench, program), *args, "--benchmark_filter=" + filter_,
                          "--benchmark_format=json", "--benchmark_repetitions=%d" % repetitions,
                          "--benchmark_enable_random_interleaving=true",
                          "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.1"],
                         capture_output=True, text=True, check=True).stdout
    found = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            found[b["run_name"]] = b
    return found


def timed(cmd, env=None):
    """Median wall seconds, median CPU seconds and the largest peak RSS (KiB) of `runs` runs."""
    walls, cpus, peaks = [], [], []
    for _ in range(runs + 1):  # the first warms the caches
        start = time.perf_counter()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env={**os.environ, **(env or {})})
        _, status, usage = os.wait4(p.pid, 0)
        walls.append(time.perf_counter() - start)
        err = p.stderr.read().decode(errors="replace")
        p.stderr.close()
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            raise RuntimeError(" ".join(cmd) + " failed:\n" + err[-2000:])
        cpus.append(usage.ru_utime + usage.ru_stime)
        peaks.append(usage.ru_maxrss)
    walls, cpus, peaks = walls[1:], cpus[1:], peaks[1:]
    return statistics.median(walls), statistics.median(cpus), max(peaks)


def first_frame(cmd):
    """Median seconds from just before the exec to the program's "first frame shown at" line."""
    took = []
    for _ in range(runs + 1):
        start = time.monotonic_ns()
        out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
        shown = next(int(l.split()[-1]) for l in out.splitlines() if l.startswith("first frame shown at"))
        took.append((shown - start) / 1e9)
    return statistics.median(took[1:])


def ns(b):
    return b["per_behaviour"] * 1e9


# --- logic ---------------------------------------------------------------------------------------
f = gbench("frame_bench", "stepScene/behaviours:1000/|bareVirtualLoop/behaviours:1000")
bare = ns(f["bareVirtualLoop/behaviours:1000"])
for tasks in (0, 50):
    ours = ns(f["stepScene/behaviours:1000/taskPercent:%d" % tasks])
    row("frame logic per behaviour, 1000 objects, %d%% with tasks (ns)" % tasks, "%.1f" % ours,
        "%.1f bare virtual" % bare, "%.1fx" % (ours / bare), "<= 3x" if tasks == 0 else "")

lv = gbench("level_bench", "busyLevel", content)
row("busy level frame logic (us)", "%.2f" % lv["busyLevelStep"]["real_time"], "", "", "")
row("busy level frame with the autoplayer (us)", "%.2f" % lv["busyLevelAutoplayFrame"]["real_time"], "", "", "")
# What the customers add to a frame, each: the frame with N more customers less the same level's
# frame without them (its own fixed work would otherwise be shared out and make the few look
# dearer), over N. Medians of many rounds: one round of 200 frames moves with the machine's load.
cu = gbench("level_bench", "customersFrame", content, repetitions=15)
level = cu["customersFrame/customers:0/iterations:200"]["cpu_time"]
few = (cu["customersFrame/customers:64/iterations:200"]["cpu_time"] - level) * 1000 / 64
many = (cu["customersFrame/customers:1024/iterations:200"]["cpu_time"] - level) * 1000 / 1024
row("frame cost per customer, 1024 customers (ns, CPU)", "%.0f" % many, "%.0f at 64" % few, "%.2fx" % (many / few),
    "<= 1.5x")

sizes = (1000, 10000, 100000, 300000)
ld = gbench("scene_load_bench", "loadWideScene")
per = [ld["loadWideScene/%d/iterations:1" % n]["per_object"] * 1e6 for n in sizes]
row("scene load per object at %s top-level objects (us)" % " / ".join("%dk" % (n // 1000) for n in sizes),
    " / ".join("%.2f" % p for p in per), "", "%.2fx" % (max(per) / min(per)), "<= 2x")

# --- headless speed ------------------------------------------------------------------------------
autoplay = [os.path.join(apps, "stackserve-autoplay"), "--content", content, "--time", "300", "--goal", "100000000"]
wall, _, headless_peak = timed(autoplay)
served = subprocess.run(autoplay, capture_output=True, text=True).stdout
served = next((l.split()[-1] for l in served.splitlines() if l.startswith("customers served")), "?")
row("headless 300 s career level, autoplayed (x real time; %s served)" % served, "%.0f" % (300 / wall), "", "",
    ">= 20000")
# What of it is the start: the same process with a level of one second.
start_wall, start_cpu, _ = timed(autoplay[:-4] + ["--time", "1", "--goal", "100000000"])
row("headless start: the same with a 1 s level (ms, whole process; CPU ms)", "%.1f" % (start_wall * 1000),
    "%.1f CPU" % (start_cpu * 1000), "", "")

# --- cold start ----------------------------------------------------------------------------------
if os.environ.get("DISPLAY"):
    ours = first_frame([os.path.join(bench, "window_start"), content, "1"])
    peer = first_frame([os.path.join(bench, "quad_peer"), "window", picture])
    _, _, peer_peak = timed([os.path.join(bench, "quad_peer"), "window", picture])
    row("window: exec to first Menu frame shown (s)", "%.3f" % ours, "%.3f SDL2+GL quad" % peer,
        "%.2fx" % (ours / peer), "<= 1.5x")
else:
    row("window: exec to first Menu frame", "no display", "", "", "")
png = os.path.join(tmp, "menu.png")
ours, _, _ = timed([os.path.join(apps, "stackserve"), "--headless", "--content", content, "--data-dir", tmp,
                    "--scene", "Menu", "--picture", "0:" + png])
peer, _, _ = timed([os.path.join(bench, "quad_peer"), "offscreen", picture, os.path.join(tmp, "peer.png")])
row("headless Menu picture at frame 0, whole process (s)", "%.3f" % ours, "%.3f EGL quad" % peer,
    "%.2fx" % (ours / peer), "<= 1.5x")

# --- drawing -------------------------------------------------------------------------------------
d = gbench("draw_bench", "drawBusyLevel", content)
o, p = d["drawBusyLevel/process_time"], d["drawBusyLevelPeer/process_time"]
calls = o.get("draw_calls")
row("draw CPU of a busy level frame at 320x180 (us; %d quads%s)" % (o["quads"], ", %d draw calls" % calls if calls else ""),
    "%.0f" % o["cpu_time"], "%.0f one batch" % p["cpu_time"], "%.2fx" % (o["cpu_time"] / p["cpu_time"]), "<= 1.3x")

if os.environ.get("DISPLAY"):
    def per_frame(mode):
        out = []
        for _ in range(runs):
            text = subprocess.run([os.path.join(bench, "window_frames"), content, mode, "200"], capture_output=True,
                                  text=True, check=True).stdout
            out.append(float(next(l.split()[-1] for l in text.splitlines() if l.startswith("cpu per frame us"))))
        return statistics.median(out)
    ours, peer = per_frame("game"), per_frame("peer")
    row("window: CPU per shown frame of a busy level at 1280x720 (us)", "%.0f" % ours, "%.0f SDL2+GL one batch" % peer,
        "%.2fx" % (ours / peer), "<= 2x")

# --- settings ------------------------------------------------------------------------------------
s = gbench("settings_bench", "BM_SetIntSameKey|BM_BareSqliteSetIntSameKey")
o, p = s["BM_SetIntSameKey"]["real_time"], s["BM_BareSqliteSetIntSameKey"]["real_time"]
row("settings set (us; WAL, synchronous=NORMAL)", "%.1f" % (o / 1000), "%.1f bare SQLite" % (p / 1000),
    "%.2fx" % (o / p), "")

# --- idle menu and memory ------------------------------------------------------------------------
if os.environ.get("DISPLAY"):
    wall, cpu, window_peak = timed([os.path.join(bench, "window_start"), content, "300"])
    row("idle Menu window, 300 frames (%% of one core; %.0f fps)" % (300 / wall), "%.0f" % (100 * cpu / wall), "", "",
        "small")
    row("peak memory, window, 300 Menu frames (MiB)", "%.0f" % (window_peak / 1024), "%.0f SDL2+GL quad" % (peer_peak / 1024),
        "%.2fx" % (window_peak / peer_peak), "<= 1.2x")
row("peak memory, headless autoplayed level (MiB)", "%.0f" % (headless_peak / 1024), "", "", "")

widths = [max(len(str(r[i])) for r in rows + [("figure", "ours", "peer", "ratio", "bound")]) for i in range(5)]
for r in [("figure", "ours", "peer", "ratio", "bound")] + rows:
    print("  ".join(str(c).ljust(widths[i]) if i == 0 else str(c).rjust(widths[i]) for i, c in enumerate(r)))
