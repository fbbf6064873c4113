#!/usr/bin/env python3
"""Start-up time and memory of the client against a minimal GTK + WebKitGTK program loading the
same page, measured in the same run, alternating the two programs (and which of them goes first).

  startup_compare.py CLIENT MINIMAL URL [ROUNDS [OTHER_CLIENT]]

Needs DISPLAY (an X server) and the page's site running. For each start it reads the programs'
milestones ("<name> <CLOCK_MONOTONIC ns>" lines on standard error; "mapped" and "loaded" are the
ones compared, any others are shown for the client), then, one second after the page has loaded,
the proportional set size (PSS) of the whole process tree: the program and the WebKit web and
network processes it started.

Prints, for each measure, the median and the range (min-max) of each program, the ratio of the
medians and the range of the per-round ratios (client / minimal of the same round). With
OTHER_CLIENT (another build of the client, e.g. the one before a change) it is started in the same
rounds and reported the same way as "other"."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MEASURES = (("mapped", "start -> mapped (ms)"), ("loaded", "start -> loaded (ms)"), ("pss", "process tree PSS (MiB)"))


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


def pss_by_process(pid):
    """PSS in KiB of every process of the tree, keyed by a short role name."""
    out = {}
    for i, p in enumerate(tree(pid)):
        try:
            with open(f"/proc/{p}/comm") as f:
                comm = f.read().strip()
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        role = "ui" if i == 0 else comm
                        out[role] = out.get(role, 0) + int(line.split()[1])
        except OSError:
            pass
    return out


def one_start(argv, cwd, env):
    t0 = time.monotonic_ns()
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    seen = {}
    deadline = time.monotonic() + 30
    while "loaded" not in seen and time.monotonic() < deadline:
        line = proc.stderr.readline()
        if not line:
            break
        parts = line.split()
        if len(parts) == 2 and parts[1].isdigit() and parts[0] not in seen:
            seen[parts[0]] = (int(parts[1]) - t0) / 1e6
    time.sleep(1.0)
    mem = pss_by_process(proc.pid)
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    seen["pss"] = sum(mem.values()) / 1024.0 if mem else None
    seen["pss_parts"] = mem
    return seen


def spread(vals):
    return f"{min(vals):.1f}-{max(vals):.1f}" if vals else "-"


def print_comparison(runs, programs, measures, width):
    """One line per program and measure: its median and range, the minimal program's, the ratio of
    the medians and the range of the per-round ratios."""
    print(f"{'':{width}}{'median':>9}{'range':>15}{'minimal':>9}{'range':>15}{'ratio':>7}{'per-round ratios':>22}")
    for key, label in measures:
        m = [r[key] for r in runs["minimal"] if r.get(key) is not None]
        for name in programs:
            c = [r[key] for r in runs[name] if r.get(key) is not None]
            pairs = sorted(a[key] / b[key] for a, b in zip(runs[name], runs["minimal"])
                           if a.get(key) is not None and b.get(key))
            if not c or not m or not pairs:
                print(f"{name + ' ' + label:{width}} missing")
                continue
            cm, mm = statistics.median(c), statistics.median(m)
            print(f"{name + ' ' + label:{width}}{cm:9.1f}{spread(c):>15}{mm:9.1f}{spread(m):>15}{cm / mm:7.2f}"
                  f"{pairs[0]:11.2f}-{pairs[-1]:.2f} med {statistics.median(pairs):.2f}")


def print_pss_parts(runs, names):
    """The median PSS of each process role, per program."""
    for name in names:
        roles = sorted({k for r in runs[name] for k in r["pss_parts"]})
        parts = ", ".join(f"{k} {statistics.median([r['pss_parts'].get(k, 0) for r in runs[name]]) / 1024:.1f}"
                          for k in roles)
        print(f"{name} PSS by process (MiB, medians): {parts}")


def main():
    client, minimal, url = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    other = sys.argv[5] if len(sys.argv) > 5 else None
    env = dict(os.environ, DKMR_STARTUP_TRACE="1")
    programs = [("client", client)] + ([("other", other)] if other else [])
    folders = {}
    for name, path in programs:
        folders[name] = tempfile.mkdtemp()
        shutil.copy(path, os.path.join(folders[name], "Zorvikdkmr"))
    names = [n for n, _ in programs] + ["minimal"]
    runs = {n: [] for n in names}
    with open("/proc/loadavg") as f:
        load_before = f.read().split()[:3]
    for r in range(rounds):
        order = names[r % len(names):] + names[:r % len(names)]
        for name in order:
            if name == "minimal":
                runs[name].append(one_start([minimal, url], folders["client"], env))
                continue
            with open(os.path.join(folders[name], "static.ini"), "w") as f:
                f.write("[dkmr]\nstart=1\nhotkey=-1\nuid=abc\nfilename=123\n")
            runs[name].append(one_start([os.path.join(folders[name], "Zorvikdkmr")], folders[name], env))
    with open("/proc/loadavg") as f:
        load_after = f.read().split()[:3]
    for folder in folders.values():
        shutil.rmtree(folder, ignore_errors=True)

    print(f"{rounds} rounds, load average before {' '.join(load_before)}, after {' '.join(load_after)}")
    print_comparison(runs, [n for n, _ in programs], MEASURES, 30)
    # Where the memory is (median per process role) and the clients' other milestones.
    print_pss_parts(runs, names)
    for name, _ in programs:
        extra = sorted({k for r in runs[name] for k in r if k not in ("pss", "pss_parts")},
                       key=lambda k: statistics.median([r[k] for r in runs[name] if k in r]))
        print(f"{name} milestones (ms, medians): " +
              ", ".join(f"{k} {statistics.median([r[k] for r in runs[name] if k in r]):.1f}" for k in extra))
    failed = [r for rs in runs.values() for r in rs if r.get("mapped") is None or r.get("loaded") is None]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
