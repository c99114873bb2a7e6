#!/usr/bin/env python3
"""userlog-report on many records: the time to load them and write the page,
and the peak resident memory, for 100,000 and 1,000,000 records (made-up, one
JSON Lines file each, 200 users over a month), then a second run of the
million into the same database (every record already there).

  report-bench.py BUILD_DIR [SOURCE_DIR]
"""

import os
import sys
import tempfile
import time
import subprocess


def measured(command):
    """Wall time and the child's peak resident set size (MiB)."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.monotonic() - start
    stderr = process.stderr.read().decode("utf-8", "replace")
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("failed: %s\n%s" % (" ".join(command), stderr))
    return elapsed, usage.ru_maxrss / 1024.0, stderr


def main():
    build = os.path.abspath(sys.argv[1])
    source = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", ".."))
    report = os.path.join(build, "demo", "userlog-report")
    generator = os.path.join(source, "scripts", "userlog-generate-records")
    rows = []
    with tempfile.TemporaryDirectory(prefix="report-bench-") as work:
        for count in (100000, 1000000):
            records = os.path.join(work, "records-%d.jsonl" % count)
            subprocess.run([sys.executable, generator, "--records", str(count), "--users", "200",
                            "--days", "30", "--seed", "3", "-o", records], check=True)
            size = os.path.getsize(records) / (1 << 20)
            db = os.path.join(work, "records-%d.sqlite" % count)
            page = os.path.join(work, "report-%d.html" % count)
            seconds, rss, _ = measured([report, "--db", db, "-o", page, records])
            rows.append(("%d records (%.0f MiB), new database" % (count, size), seconds, rss, count / seconds))
            if count == 1000000:
                seconds, rss, out = measured([report, "--db", db, "-o", page, records])
                if "0 records added" not in out:
                    raise SystemExit("the second run added records:\n" + out)
                rows.append(("%d records again, all already in it" % count, seconds, rss, count / seconds))
    print("userlog-report: load into SQLite and write the page (one run each)")
    print("%-52s %10s %14s %14s" % ("input", "seconds", "peak RSS MiB", "records/s"))
    for name, seconds, rss, rate in rows:
        print("%-52s %10.1f %14.1f %14.0f" % (name, seconds, rss, rate))
    return 0


if __name__ == "__main__":
    sys.exit(main())
