#!/usr/bin/env python3
"""Opening the game: the client against the minimal GTK + WebKitGTK program opening a second window
with the same page, measured in the same run, alternating the programs (and which goes first).

  game_compare.py CLIENT MINIMAL ACCESS_URL GAME_URL [ROUNDS [OTHER_CLIENT]]

Needs DISPLAY (an X server) and the site running. The client is started signed in to open
ACCESS_URL's page with "autogame=1" (the page signs in and picks the first server by itself); the
minimal program loads ACCESS_URL and, once it has loaded, opens GAME_URL in a second window. Both
write "game-request" (the request to open the game), "game-mapped" (the game window first mapped)
and "game-loaded" (the game page's first document loaded) on standard error. One second after
"game-loaded" the proportional set size (PSS) of the whole process tree is read: the client with
its launcher and game open, the minimal program with its two views.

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
import threading
import time

from startup_compare import print_comparison, print_pss_parts, pss_by_process

MEASURES = (("mapped", "request -> mapped (ms)"), ("loaded", "request -> loaded (ms)"), ("pss", "process tree PSS (MiB)"))
TIMEOUT_S = 40


def one_start(argv, cwd, env):
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    stamps = {}
    deadline = time.monotonic() + TIMEOUT_S
    # A program that never gets there and writes nothing more is ended by the timer.
    killer = threading.Timer(TIMEOUT_S, proc.terminate)
    killer.start()
    while "game-loaded" not in stamps and time.monotonic() < deadline:
        line = proc.stderr.readline()
        if not line:
            break
        parts = line.split()
        if len(parts) == 2 and parts[1].isdigit() and parts[0] not in stamps:
            stamps[parts[0]] = int(parts[1])
    result = {}
    if "game-loaded" in stamps:
        time.sleep(1.0)
        mem = pss_by_process(proc.pid)
        result["pss"] = sum(mem.values()) / 1024.0 if mem else None
        result["pss_parts"] = mem
    else:
        result["pss_parts"] = {}
    killer.cancel()
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    req = stamps.get("game-request")
    if req is not None:
        for key in ("mapped", "loaded"):
            if f"game-{key}" in stamps:
                result[key] = (stamps[f"game-{key}"] - req) / 1e6
    result["seen"] = sorted(stamps)
    result["since_request"] = {k: (v - req) / 1e6 for k, v in stamps.items() if req is not None and v >= req}
    return result


def main():
    client, minimal, access, game = sys.argv[1:5]
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    other = sys.argv[6] if len(sys.argv) > 6 else None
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
                runs[name].append(one_start([minimal, access, game], folders["client"], env))
                continue
            # The client builds the access page's address from these; the last id carries the
            # page's switch that opens the game by itself.
            with open(os.path.join(folders[name], "static.ini"), "w") as f:
                f.write("[dkmr]\nstart=1\nhotkey=-1\nuid=abc\nfilename=123&autogame=1\n")
            runs[name].append(one_start([os.path.join(folders[name], "Zorvikdkmr")], folders[name], env))
    with open("/proc/loadavg") as f:
        load_after = f.read().split()[:3]
    for folder in folders.values():
        shutil.rmtree(folder, ignore_errors=True)

    print(f"{rounds} rounds, load average before {' '.join(load_before)}, after {' '.join(load_after)}")
    print_comparison(runs, [n for n, _ in programs], MEASURES, 32)
    print_pss_parts(runs, names)
    # Every milestone written at or after the request, to see where the time goes.
    for name in names:
        keys = {k for r in runs[name] for k in r["since_request"]}
        med = {k: statistics.median([r["since_request"][k] for r in runs[name] if k in r["since_request"]]) for k in keys}
        print(f"{name} milestones after the request (ms, medians): " +
              ", ".join(f"{k} {med[k]:.1f}" for k in sorted(keys, key=med.get)))
    failed = [(n, i, r["seen"]) for n, rs in runs.items() for i, r in enumerate(rs)
              if r.get("mapped") is None or r.get("loaded") is None or r.get("pss") is None]
    for name, i, seen in failed:
        print(f"{name} round {i + 1}: incomplete, milestones seen: {' '.join(seen) or 'none'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
