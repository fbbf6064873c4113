#!/usr/bin/env python3
"""Start-up time and memory of the client against a minimal GTK + WebKitGTK program loading the
same page, measured in the same run, alternating the two programs.

  startup_compare.py CLIENT MINIMAL URL [ROUNDS]

Needs DISPLAY (an X server) and the page's site running. For each start it reads the programs'
milestones ("mapped", "loaded": CLOCK_MONOTONIC nanoseconds on standard error), then, one second
after the page has loaded, the proportional set size (PSS) of the whole process tree: the program
and the WebKit web and network processes it started."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def tree(pid):
    pids, todo = [], [pid]
    while todo:
        p = todo.pop()
        pids.append(p)
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/children") as f:
                    todo.extend(int(c) for c in f.read().split())
        except OSError:
            pass
    return pids


def pss_kib(pid):
    total = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def one_start(argv, cwd, env):
    t0 = time.monotonic_ns()
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    seen = {}
    deadline = time.monotonic() + 30
    while len(seen) < 2 and time.monotonic() < deadline:
        line = proc.stderr.readline()
        if not line:
            break
        parts = line.split()
        if len(parts) == 2 and parts[0] in ("mapped", "loaded") and parts[1].isdigit():
            seen[parts[0]] = (int(parts[1]) - t0) / 1e6
    time.sleep(1.0)
    mem = pss_kib(proc.pid)
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
    return seen.get("mapped"), seen.get("loaded"), mem


def main():
    client, minimal, url = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    env = dict(os.environ, DKMR_STARTUP_TRACE="1")
    work = tempfile.mkdtemp()
    shutil.copy(client, os.path.join(work, "Zorvikdkmr"))
    results = {"client": [], "minimal": []}
    for _ in range(rounds):
        with open(os.path.join(work, "static.ini"), "w") as f:
            f.write("[dkmr]\nstart=1\nhotkey=-1\nuid=abc\nfilename=123\n")
        results["client"].append(one_start([os.path.join(work, "Zorvikdkmr")], work, env))
        results["minimal"].append(one_start([minimal, url], work, env))
    shutil.rmtree(work, ignore_errors=True)

    def med(name, i):
        vals = [r[i] for r in results[name] if r[i] is not None]
        return statistics.median(vals) if vals else float("nan")

    print(f"{'':24}{'client':>12}{'minimal':>12}{'ratio':>8}")
    for i, label in ((0, "start -> mapped (ms)"), (1, "start -> loaded (ms)"), (2, "process tree PSS (KiB)")):
        c, m = med("client", i), med("minimal", i)
        print(f"{label:24}{c:12.1f}{m:12.1f}{c / m:8.2f}")
    failed = [r for rs in results.values() for r in rs if None in r[:2]]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
