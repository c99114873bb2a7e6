#!/usr/bin/env python3
"""Instruction counts of the library's hot paths under callgrind: one table.

    icount.py BUILD_DIR SETTINGS_FILE

Runs, at the same time, userlog-icount-hotpaths and the host workload with
and without the library under valgrind's callgrind, reads the counter dumps
the programs make at their client requests, prints one table of
instructions per operation with the library's share and the targets, and
exits 1 when a target is missed. Counts do not depend on the machine's load,
and with the clock, the random numbers, the hash seed, the address layout
and the directories fixed, two runs give the same figures.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

WATCHED = (0, 100, 10000)

# The unclaimed emissions and their labels, in the table's order.
UNCLAIMED = (
    ("no-receiver", "unclaimed emission, no receiver"),
    ("one-slot", "unclaimed emission, one connected slot"),
    ("unclaimed-index", "unclaimed emission, index nobody claims"),
    ("hidden-clicked", "clicked(bool) of a hidden button"),
)
CLAIMED = ("action-triggered", "QAction::triggered, no pending trigger")
EVENTS = (("mouse-move", "mouse move"), ("custom", "custom event"))

# The library's share (instructions over the do-nothing set, or over Qt
# alone for events) on main before the hot paths were reworked (commit
# de0209c, counted with this program): the halving targets start here.
START_SHARE = {"action-triggered": 509, "mouse-move": 62, "custom": 58}

MAX_UNCLAIMED_SHARE = 30       # instructions over the do-nothing set
MAX_WATCHED_SPREAD = 2         # between 0, 100 and 10,000 watched widgets
MAX_WORKLOAD_SHARE = 0.2       # per cent more instructions with the library

# Inputs the library acts on, against Qt's own handling of them: the
# library's share at most this fraction of Qt's figure, or at most this many
# instructions.
INPUTS = (
    ("click-unconfigured", "click on a watched push button, url not configured"),
    ("click-configured", "click on a watched push button, url configured"),
    ("key-line-edit", "key press+release typed into a watched line edit"),
    ("press-unwatched", "mouse press+release on an unwatched widget"),
)
INPUT_TARGETS = {
    "click-unconfigured": ("fraction", 0.25),
    "click-configured": ("fraction", 0.5),
    "key-line-edit": ("fraction", 0.25),
    "press-unwatched": ("instructions", 2000),
}


def valgrind(out_pattern, command):
    # Without address-space randomisation where the machine allows it: heap
    # and stack addresses, and so the allocator's paths, repeat.
    prefix = []
    if shutil.which("setarch") and subprocess.call(
            ["setarch", os.uname().machine, "-R", "true"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) == 0:
        prefix = ["setarch", os.uname().machine, "-R"]
    return prefix + ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_pattern,
            "--dump-instr=no", "--dump-line=no", "--compress-strings=no",
            "--compress-pos=no"] + command


def environment(clock, work, name):
    env = dict(os.environ)
    # The programs read a clock that advances only as they read it, and
    # random numbers from a fixed sequence (bench/icount/FixedClock.cpp).
    env["LD_PRELOAD"] = clock
    # Temporary and runtime directories of their own, whose names have the
    # same length at every run, and which no other run can be holding.
    for variable in ("TMPDIR", "XDG_RUNTIME_DIR"):
        directory = os.path.join(work, name + "-" + variable.lower())
        os.mkdir(directory, 0o700)
        env[variable] = directory
    env["QT_QPA_PLATFORM"] = "offscreen"
    # Qt seeds its hashes at random; a fixed seed keeps hash tables, and so
    # the instructions spent in them, the same at every run.
    env["QT_HASH_SEED"] = "0"
    env.pop("QT_LOGGING_RULES", None)
    return env


def read_dumps(directory, prefix):
    """Counts per dump label, from the files callgrind wrote."""
    counts = {}
    for name in sorted(os.listdir(directory)):
        if not name.startswith(prefix):
            continue
        label = None
        total = None
        with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as dump:
            for line in dump:
                if line.startswith("desc: Trigger: Client Request: "):
                    label = line[len("desc: Trigger: Client Request: "):].strip()
                elif line.startswith("summary: ") and total is None:
                    total = int(line.split()[1])
        if label is not None and total is not None:
            counts[label] = total
    return counts


def per_operation(counts):
    """Instructions per operation: two loop lengths, the difference divided."""
    runs = {}
    for label, total in counts.items():
        match = re.fullmatch(r"op=(\S+) n=(\d+)", label)
        if match:
            runs.setdefault(match.group(1), {})[int(match.group(2))] = total
    result = {}
    for name, byLength in runs.items():
        if len(byLength) != 2:
            continue
        short, long = sorted(byLength)
        result[name] = (byLength[long] - byLength[short]) / (long - short)
    return result


def fraction_text(value):
    return {0.25: "1/4", 0.5: "1/2"}.get(value, "%g" % value)


def figure(value):
    return "%d" % value if value == int(value) else "%.1f" % value


class Table:
    def __init__(self):
        self.lines = []
        self.missed = []

    def section(self, title):
        self.lines.append(title)

    def row(self, label, columns, target=None, met=None):
        cells = "".join("%10s" % c for c in columns)
        tail = ""
        if target is not None:
            tail = "  %-8s %s" % (target, "yes" if met else "NO")
            if not met:
                self.missed.append(label.strip())
        self.lines.append("  %-56s%s%s" % (label, cells, tail))

    def header(self, columns):
        self.lines.append("  %-56s%s  %-8s %s" % ("", "".join("%10s" % c for c in columns),
                                                  "target", "met"))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, settings = sys.argv[1], sys.argv[2]
    hotpaths = os.path.join(build, "bench", "icount", "userlog-icount-hotpaths")
    workload = os.path.join(build, "bench", "icount", "userlog-icount-workload")
    inputs = os.path.join(build, "bench", "icount", "userlog-icount-input")
    library = os.path.join(build, "libTRVUserActionLog.so")
    clock = os.path.join(build, "bench", "icount", "libuserlog-icount-clock.so")
    for path in (hotpaths, workload, inputs, library, clock):
        if not os.path.exists(path):
            print("icount: %s is missing" % path, file=sys.stderr)
            return 2

    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="userlog-icount-")
    # The programs run from copies inside the work directory, whose name has
    # the same length at every run, and with it as their working directory:
    # the paths Qt and the loader keep (the executable's, the library's, the
    # preload's, the settings file's) then have the same lengths from any
    # checkout, and so do the heap blocks that hold them. Otherwise where
    # the tree was cloned moves later heap blocks, and with them the probes
    # of address-keyed tables.
    programs = os.path.join(work, "p")
    os.mkdir(programs)
    copies = []
    for path in (hotpaths, workload, inputs, library, clock, settings):
        copy = os.path.join(programs, os.path.basename(path))
        shutil.copy2(path, copy)
        copies.append(copy)
    hotpaths, workload, inputs, library, clock, settings = copies
    commands = {
        "hot": valgrind(os.path.join(work, "hot.%p"), [hotpaths]),
        "qt": valgrind(os.path.join(work, "qt.%p"), [workload]),
        "library": valgrind(os.path.join(work, "library.%p"),
                            [workload, "--library", library, "--settings", settings]),
        "input-qt": valgrind(os.path.join(work, "input-qt.%p"), [inputs]),
        "input-library": valgrind(os.path.join(work, "input-library.%p"),
                                  [inputs, "--library", library]),
    }
    processes = {}
    for name, command in commands.items():
        log = open(os.path.join(work, name + ".log"), "w")
        env = environment(clock, work, name)
        env["PWD"] = work
        processes[name] = (subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                            stdin=subprocess.DEVNULL, cwd=work, env=env), log)
    failed = False
    for name, (process, log) in processes.items():
        process.wait()
        log.close()
        if process.returncode != 0:
            failed = True
            print("icount: %s exited with %d; its output:" % (name, process.returncode),
                  file=sys.stderr)
            with open(os.path.join(work, name + ".log")) as output:
                sys.stderr.write(output.read()[-4000:])
    if failed:
        return 1

    ops = per_operation(read_dumps(work, "hot."))
    qt_workload = read_dumps(work, "qt.").get("workload")
    library_workload = read_dumps(work, "library.").get("workload")
    input_qt = per_operation(read_dumps(work, "input-qt."))
    input_library = per_operation(read_dumps(work, "input-library."))
    with open(os.path.join(work, "hot.log")) as output:
        watched = re.search(r"^watched (\d+) (\d+) (\d+)$", output.read(), re.M)

    expected = ["emit/%s/%d/%s" % (kind, count, variant)
                for kind, _ in UNCLAIMED + (CLAIMED,) for count in WATCHED
                for variant in ("qt", "nothing", "library")]
    expected += ["event/%s/%s" % (kind, variant) for kind, _ in EVENTS for variant in ("qt", "library")]
    expected += ["service/record-unconfigured", "service/record-configured"]
    missing = [name for name in expected if name not in ops]
    missing += ["input/%s (%s)" % (kind, variant) for kind, _ in INPUTS
                for variant, counted in (("qt", input_qt), ("library", input_library))
                if "input/" + kind not in counted]
    if missing or qt_workload is None or library_workload is None or not watched:
        print("icount: counts missing from the dumps in %s: %s" % (work, ", ".join(missing) or "workload"),
              file=sys.stderr)
        return 1

    table = Table()
    table.lines.append("Instructions per operation under callgrind (release build); "
                       "library share = library - baseline.")
    table.lines.append("")
    table.section("Unclaimed emissions: Qt alone, do-nothing callback set, library")
    table.header(("qt", "nothing", "library", "share"))
    for kind, label in UNCLAIMED:
        for count in WATCHED:
            qt, nothing, lib = (ops["emit/%s/%d/%s" % (kind, count, v)] for v in ("qt", "nothing", "library"))
            share = lib - nothing
            table.row("%s, %d watched" % (label, count),
                      (figure(qt), figure(nothing), figure(lib), figure(share)),
                      "<=%d" % MAX_UNCLAIMED_SHARE, share <= MAX_UNCLAIMED_SHARE)

    kind, label = CLAIMED
    start = START_SHARE[kind]
    table.section("Claimed emission: share against the do-nothing set, at most half of main's %d" % start)
    table.header(("qt", "nothing", "library", "share"))
    for count in WATCHED:
        qt, nothing, lib = (ops["emit/%s/%d/%s" % (kind, count, v)] for v in ("qt", "nothing", "library"))
        share = lib - nothing
        table.row("%s, %d watched" % (label, count),
                  (figure(qt), figure(nothing), figure(lib), figure(share)),
                  "<=%s" % figure(start / 2), share <= start / 2)

    table.section("Library with 0, 100 and 10000 watched widgets: largest difference")
    table.header(("0", "100", "10000", "spread"))
    for kind, label in UNCLAIMED + (CLAIMED,):
        figures = [ops["emit/%s/%d/library" % (kind, count)] for count in WATCHED]
        spread = max(figures) - min(figures)
        table.row(label, tuple(figure(f) for f in figures) + (figure(spread),),
                  "<=%d" % MAX_WATCHED_SPREAD, spread <= MAX_WATCHED_SPREAD)

    table.section("Event delivery to a widget: Qt alone, library filter; share at most half of main's")
    table.header(("qt", "library", "share", "main"))
    for kind, label in EVENTS:
        qt, lib = ops["event/%s/qt" % kind], ops["event/%s/library" % kind]
        share = lib - qt
        start = START_SHARE[kind]
        table.row(label, (figure(qt), figure(lib), figure(share), figure(start)),
                  "<=%s" % figure(start / 2), share <= start / 2)

    table.section("Service: recordAction (instructions per call; ratio against the unconfigured url)")
    unconfigured = ops["service/record-unconfigured"]
    configured = ops["service/record-configured"]
    table.row("recordAction, unconfigured url", (figure(round(unconfigured)), "", "", ""))
    table.row("recordAction, configured url, database, window data",
              (figure(round(configured)), "", "", "%.2f" % (configured / unconfigured)))

    table.section("Inputs the library acts on (window-system delivery, repaints sent; 100 other "
                  "watched widgets): Qt alone, library")
    table.header(("qt", "library", "share", "of qt"))
    for kind, label in INPUTS:
        qt, lib = input_qt["input/" + kind], input_library["input/" + kind]
        share = lib - qt
        rule, limit = INPUT_TARGETS[kind]
        if rule == "fraction":
            target, met = "<=%s qt" % fraction_text(limit), share <= qt * limit
        else:
            target, met = "<=%d" % limit, share <= limit
        table.row(label, (figure(round(qt)), figure(round(lib)), figure(round(share)),
                          "%.3f" % (share / qt)), target, met)

    share = (library_workload - qt_workload) * 100.0 / qt_workload
    table.section("Host workload (30,000-row model, proxy, shown tree view; sort, 5 filters, "
                  "10,000 edits, 200 scrolls)")
    table.lines.append("  %-44s%14s%14s%10s  %-8s %s" % ("", "qt", "library", "share", "target", "met"))
    met = share <= MAX_WORKLOAD_SHARE
    table.lines.append("  %-44s%14d%14d%9.3f%%  %-8s %s" % (
        "whole workload, library loaded with QLibrary", qt_workload, library_workload, share,
        "<=%.1f%%" % MAX_WORKLOAD_SHARE, "yes" if met else "NO"))
    if not met:
        table.missed.append("whole workload")

    table.lines.append("")
    table.lines.append("Widgets the library watched in the 0, 100 and 10000 states: %s, %s, %s."
                       % watched.groups())
    if table.missed:
        table.lines.append("Targets missed: " + "; ".join(table.missed) + ".")
    else:
        table.lines.append("Every target met.")
    table.lines.append("(the valgrind runs took %.0f s)" % (time.monotonic() - started))
    if table.missed:
        table.lines.append("The counter dumps are in %s." % work)
    print("\n".join(table.lines))
    if not table.missed:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if table.missed else 0


if __name__ == "__main__":
    sys.exit(main())
