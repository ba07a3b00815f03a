#!/usr/bin/env python3
"""Kills the game with SIGKILL in the middle of saving and checks what the settings file holds.

Each scenario is a deterministic headless run (a script, or the autoplayer) that earns coins,
buys shop items or wins a career level, started afresh from the same saved state each time.
A reference run (not killed) lists the commits the store acknowledges ("acknowledged #N
KEY=VALUE" lines, with STACKSERVE_SETTINGS_ACK set). Then the run is killed:
  - at random moments, and
  - at every write-like system call it makes (pwrite64, write, fdatasync, ftruncate), one kill
    per call, by strace's fault injection.
After each kill, with N the last commit acknowledged, the file must be readable (integrity
check, and the game opens it without calling it damaged) and hold exactly the state after
commit N or after commit N+1 (the commit in flight, if its write made it): a value
acknowledged but not there is a lost value; a commit partly there is a torn write.

  tools/kill_harness.py --bin BUILD/src [--random-kills N] [--seed S] [--no-syscalls]
Exit status 0 when nothing was lost, torn or unreadable.
"""
import argparse
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

ACK = re.compile(r"^acknowledged #(\d+) ([^=]*)=(.*)$")
SYSCALLS = ["pwrite64", "write", "fdatasync", "ftruncate"]

EARN = "wait 0.5\ntap coinPack-3\nwait 2\ntap coinPack-2\nwait 2\ntap coinPack-1\nwait 2\n"
# The shop asks before it spends: each item is tapped, then its question answered Yes.
BUY = "".join(f"wait 0.5\ntap shopItem-{i}\nwait 0.5\ntap Confirm/Confirm-Yes\nwait 1.5\n" for i in (1, 2, 3))
RICH = "frames 1\nset int PlayerMoney 8000\n"


def scenarios(bin_dir, content, work):
    game = os.path.join(bin_dir, "stackserve")
    autoplay = os.path.join(bin_dir, "stackserve-autoplay")

    def script(name, text):
        path = os.path.join(work, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def headless(scene, script_path):
        return lambda data: [game, "--headless", "--content", content, "--scene", scene,
                             "--script", script_path, "--data-dir", data]

    earn, buy, rich = script("earn.txt", EARN), script("buy.txt", BUY), script("rich.txt", RICH)
    return [
        # (name, set-up runs, the run that is killed)
        ("earn coin packs", [], headless("BuyCoinPack", earn)),
        ("buy shop items", [headless("Shop", rich)], headless("Shop", buy)),
        ("win a career level (autoplayed)", [],
         lambda data: [autoplay, "--content", content, "--level", "1", "--data-dir", data]),
        ("free play and a second win (autoplayed)",
         [lambda data: [autoplay, "--content", content, "--level", "1", "--data-dir", data],
          lambda data: [autoplay, "--content", content, "--freeplay", "--seconds", "20", "--data-dir", data]],
         lambda data: [autoplay, "--content", content, "--level", "1", "--data-dir", data]),
    ]


def env():
    e = dict(os.environ)
    e["STACKSERVE_SETTINGS_ACK"] = "1"
    return e


def commits_of(stderr):
    """The acknowledged commits, in order: [(number, [(key, value), ...]), ...]."""
    commits = []
    for line in stderr.splitlines():
        m = ACK.match(line)
        if not m:
            continue
        n = int(m.group(1))
        if not commits or commits[-1][0] != n:
            commits.append((n, []))
        commits[-1][1].append((m.group(2), m.group(3)))
    return commits


def shown(value):
    if isinstance(value, float):
        return "%.9g" % value
    return str(value)


def stored(data_dir):
    """The store's rows as {key: text as acknowledged}, or None when it cannot be read."""
    db = os.path.join(data_dir, "settings.db")
    if not os.path.exists(db):
        return {}
    copy = tempfile.mkdtemp(prefix="kill-check-")
    try:
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(db + suffix):
                shutil.copy(db + suffix, os.path.join(copy, "settings.db" + suffix))
        con = sqlite3.connect(os.path.join(copy, "settings.db"))
        if con.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            return None
        return {k: shown(v) for k, v in con.execute("SELECT key, value FROM settings")}
    except sqlite3.Error:
        return None
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def game_opens_cleanly(bin_dir, content, data_dir):
    copy = tempfile.mkdtemp(prefix="kill-open-")
    try:
        shutil.copytree(data_dir, copy, dirs_exist_ok=True)
        r = subprocess.run([os.path.join(bin_dir, "stackserve"), "--headless", "--content", content,
                            "--scene", "Menu", "--frames", "1", "--data-dir", copy],
                           capture_output=True, text=True, timeout=60)
        out = r.stdout + r.stderr
        return r.returncode == 0 and "damaged" not in out and "not be saved" not in out
    finally:
        shutil.rmtree(copy, ignore_errors=True)


class Tally:
    def __init__(self):
        self.kills = self.checked = self.lost = self.torn = self.unreadable = 0
        self.problems = []

    def problem(self, text):
        self.problems.append(text)
        print("  PROBLEM: " + text, flush=True)


def check(tally, label, before, reference, killed_stderr, data_dir, bin_dir, content):
    """Compares the killed run's file with the states after its last acknowledged commit."""
    tally.kills += 1
    acked = commits_of(killed_stderr)
    n = len(acked)
    if [c[1] for c in acked] != [c[1] for c in reference[:n]]:
        tally.problem(f"{label}: the killed run acknowledged other commits than the reference run")
        return
    states = [dict(before)]
    for _, values in reference:
        states.append({**states[-1], **dict(values)})
    now = stored(data_dir)
    if now is None or not game_opens_cleanly(bin_dir, content, data_dir):
        tally.unreadable += 1
        tally.problem(f"{label}: the store is unreadable or taken for damaged after the kill")
        return
    done, next_state = states[n], states[n + 1] if n + 1 < len(states) else None
    acked_keys = {k for _, values in acked for k, _ in values}
    for key in acked_keys:
        tally.checked += 1
        if now.get(key) != done[key] and (next_state is None or now.get(key) != next_state.get(key)):
            tally.lost += 1
            tally.problem(f"{label}: {key} acknowledged as {done[key]} but the file holds {now.get(key)}")
    if next_state is not None:
        flight = dict(reference[n][1])
        changed = [k for k in flight if next_state[k] != done.get(k)]
        landed = [k for k in changed if now.get(k) == next_state[k]]
        if landed and len(landed) != len(changed):
            tally.torn += 1
            tally.problem(f"{label}: commit #{n + 1} is half written: {landed} of {changed}")


def run_killed(cmd, at_syscall=None, after=None):
    if at_syscall:
        name, when = at_syscall
        cmd = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + name,
               "-e", f"inject={name}:signal=SIGKILL:when={when}", "--"] + cmd
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env())
    if after is not None:
        time.sleep(after)
        p.kill()
    _, err = p.communicate(timeout=120)
    return err


def count_syscalls(cmd, work):
    trace = os.path.join(work, "trace.txt")
    subprocess.run(["strace", "-f", "-qq", "-o", trace, "-e", "trace=" + ",".join(SYSCALLS), "--"] + cmd,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env(), timeout=120)
    counts = {s: 0 for s in SYSCALLS}
    with open(trace) as f:
        for line in f:
            m = re.match(r"^\d+\s+(\w+)\(", line)
            if m and m.group(1) in counts:
                counts[m.group(1)] += 1
    return counts


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", required=True, help="the folder with stackserve and stackserve-autoplay")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "content"))
    ap.add_argument("--random-kills", type=int, default=50, help="random kills per scenario")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--no-syscalls", action="store_true", help="skip the kills at every write call")
    a = ap.parse_args()
    content = os.path.abspath(a.content)
    rng = random.Random(a.seed)
    work = tempfile.mkdtemp(prefix="kill-harness-")
    tally = Tally()
    try:
        for name, setup, cmd in scenarios(a.bin, content, work):
            snapshot = os.path.join(work, "snapshot")
            shutil.rmtree(snapshot, ignore_errors=True)
            os.makedirs(snapshot)
            for step in setup:
                subprocess.run(step(snapshot), capture_output=True, check=True, timeout=120)
            before = stored(snapshot)

            def fresh():
                data = os.path.join(work, "data")
                shutil.rmtree(data, ignore_errors=True)
                shutil.copytree(snapshot, data)
                return data

            data = fresh()
            start = time.monotonic()
            reference = commits_of(run_killed(cmd(data)))
            duration = time.monotonic() - start
            values = sum(len(v) for _, v in reference)
            print(f"== {name}: {len(reference)} commits, {values} values, {duration:.2f} s", flush=True)
            if not reference:
                tally.problem(f"{name}: the reference run acknowledged nothing")
                continue
            kinds = []
            if not a.no_syscalls:
                counts = count_syscalls(cmd(fresh()), work)
                print("   system calls: " + ", ".join(f"{k} {v}" for k, v in counts.items()), flush=True)
                kinds += [("syscall", (s, i)) for s in SYSCALLS for i in range(1, counts[s] + 1)]
            kinds += [("random", rng.uniform(0.0, duration * 1.1)) for _ in range(a.random_kills)]
            for kind, how in kinds:
                data = fresh()
                if kind == "syscall":
                    err, label = run_killed(cmd(data), at_syscall=how), f"{name}, {how[0]} #{how[1]}"
                else:
                    err, label = run_killed(cmd(data), after=how), f"{name}, after {how:.3f} s"
                check(tally, label, before, reference, err, data, a.bin, content)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"kills {tally.kills}, values checked {tally.checked}, values lost {tally.lost}, "
          f"torn writes {tally.torn}, unreadable stores {tally.unreadable}, other problems "
          f"{len(tally.problems) - tally.lost - tally.torn - tally.unreadable}")
    return 0 if not tally.problems else 1


if __name__ == "__main__":
    sys.exit(main())
