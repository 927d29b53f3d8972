#!/usr/bin/python3
"""pandas.read_csv on the file import_timing reads, beside vorenta-cli.

Writes (or reuses) a file of "0.123456;-1.234567e-03" lines and times
pandas' C reader on it inside this process, after pandas is imported: wall
and CPU seconds, the median of a few runs. Timing a whole process, start-up
included, is done from outside (e.g. /usr/bin/time -v) for both:
  /usr/bin/python3 bench/import_pandas.py FILE [lines]
  /usr/bin/python3 -c "import pandas; pandas.read_csv('FILE', sep=';', header=None)"
  vorenta-cli spectrum FILE --method Periodogram --columns 1,2 --start 0 --end 999
Run by hand with Debian's python3-pandas.
"""

import os
import statistics
import sys
import time

import pandas

LINE = "0.123456;-1.234567e-03\n"
RUNS = 7


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/tmp/vorenta-import-pandas.txt"
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    if not os.path.exists(path):
        with open(path, "w") as f:
            f.write(LINE * lines)
    walls, cpus = [], []
    for _ in range(RUNS):
        wall, cpu = time.perf_counter(), time.process_time()
        frame = pandas.read_csv(path, sep=";", header=None, dtype="float64")
        walls.append(time.perf_counter() - wall)
        cpus.append(time.process_time() - cpu)
        assert frame.shape[0] == lines
    print(f"read_csv {lines} lines: wall {statistics.median(walls):.4f} s, cpu {statistics.median(cpus):.4f} s"
          f" (median of {RUNS})")


if __name__ == "__main__":
    main()
