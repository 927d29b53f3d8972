#!/usr/bin/python3
"""The vorenta Python module beside its NumPy/SciPy peers in the same process.

  tf        tf(x, "Fourier", window=100, fft=2000) on 100,000 samples against
            the chunked scipy.fft loop of timefreq_scipy.py (the same
            normalised power matrix); each also in a fresh child process for
            its peak memory above the process's baseline
  overhead  spectrum(x, "Periodogram") on 10,000 and on 10 samples against
            numpy.fft.fft of the padded selection with the same dB curve;
            and the cost of the call apart from the engine's computation
  burg      spectrum(x, "AR Burg", order=20) on 10,000 samples against the
            tests' NumPy Burg recursion and its 10000-point spectrum

Run by hand from the repository folder with Debian's python3:
  PYTHONPATH=build/test/python /usr/bin/python3 bench/python_bench.py [tf|overhead|burg|all]
"""

import argparse
import pathlib
import resource
import subprocess
import sys
import time

import numpy as np

import vorenta

here = pathlib.Path(__file__).resolve().parent
sys.path[:0] = [str(here), str(here.parent / "tests" / "python")]
from oracles import numpy_burg  # noqa: E402
from timefreq_scipy import FFT_SIZE, WINDOW, test_signal, with_chunks  # noqa: E402


def best_time(run, repeat, number=1):
    """Shortest CPU time of one call over `repeat` rounds of `number` calls
    (CPU, not wall: the machine is shared, and every workload here runs on
    one thread)."""
    times = []
    for _ in range(repeat):
        begin = time.process_time()
        for _ in range(number):
            run()
        times.append((time.process_time() - begin) / number)
    return min(times)


def peak_rss_mb():
    """The process's peak resident set (VmHWM: unlike ru_maxrss it does not
    carry a parent's peak over into a child)."""
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    raise RuntimeError("no VmHWM in /proc/self/status")


def child_run(which):
    """Runs one tf workload in a fresh process: wall, user and system seconds
    and the peak memory above the process's baseline in MB."""
    output = subprocess.run([sys.executable, __file__, "tf-child", which], check=True, capture_output=True, text=True)
    return [float(v) for v in output.stdout.split()]


def tf_child(which):
    x = test_signal(100_000)
    baseline = peak_rss_mb()
    before = resource.getrusage(resource.RUSAGE_SELF)
    begin = time.perf_counter()
    if which == "engine":
        result = vorenta.tf(x, "Fourier", window=WINDOW, fft=FFT_SIZE)
    else:
        result = with_chunks(x)
    wall = time.perf_counter() - begin
    after = resource.getrusage(resource.RUSAGE_SELF)
    del result
    print(wall, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime, peak_rss_mb() - baseline)


def bench_tf():
    x = test_signal(100_000)
    matrix_mb = FFT_SIZE * len(x) * 8 / 2**20
    small = x[:2000]
    engine_small = vorenta.tf(small, "Fourier", window=WINDOW, fft=FFT_SIZE).power
    difference = np.max(np.abs(engine_small - with_chunks(small).T))
    times = {"engine": [], "scipy": [], "engine cpu": [], "scipy cpu": []}
    for _ in range(2):  # alternating, so the machine's load weighs on both alike
        for name, run in (("engine", lambda: vorenta.tf(x, "Fourier", window=WINDOW, fft=FFT_SIZE)),
                          ("scipy", lambda: with_chunks(x))):
            begin = time.perf_counter()
            cpu = time.process_time()
            result = run()
            times[name].append(time.perf_counter() - begin)
            times[name + " cpu"].append(time.process_time() - cpu)
            del result
    engine, scipy_time = min(times["engine"]), min(times["scipy"])
    print(f"tf Fourier, 100,000 samples, window {WINDOW}, FFT {FFT_SIZE}; one matrix {matrix_mb:.0f} MB")
    for name in ("engine", "scipy"):
        print(f"  {name:6s} wall {min(times[name]):6.2f} s, cpu {min(times[name + ' cpu']):6.2f} s   (wall of each run: "
              f"{', '.join(f'{t:.2f}' for t in times[name])})")
    print(f"  ratio wall {engine / scipy_time:.2f}, cpu {min(times['engine cpu']) / min(times['scipy cpu']):.2f}"
          f"   (largest difference on 2000 samples {difference:.1e})")
    print("  each alone in a fresh process:")
    for name in ("engine", "scipy"):
        wall, user, system, peak = child_run(name)
        print(f"  {name:6s} wall {wall:6.2f} s, user {user:6.2f} s, system {system:5.2f} s, "
              f"peak {peak:6.0f} MB = {peak / matrix_mb:.2f} x one matrix")


def numpy_periodogram(x):
    magnitude = np.abs(np.fft.fft(x[:10000], 10000))
    with np.errstate(divide="ignore"):
        return np.maximum(20 * np.log10(magnitude / magnitude.max()), -100.0)


_AR_BURG = vorenta.methods().index("AR Burg")


def computing_nothing(x):
    """The engine half of a spectrum() call whose run returns at once (AR Burg
    of order 0, which spectrum() itself refuses as an argument): the lock, the
    GIL, loading the samples, the result, without the computation."""
    vorenta._engine.spectrum(x, _AR_BURG, 0, 1, 0, x.size - 1, 1, None, True)


def bench_overhead():
    rng = np.random.default_rng(1)
    print("spectrum(x, \"Periodogram\")")
    for n in (10_000, 10):
        x = rng.standard_normal(n) + 1j * rng.standard_normal(n)
        ours = best_time(lambda: vorenta.spectrum(x, "Periodogram"), 7, 50)
        theirs = best_time(lambda: numpy_periodogram(x), 7, 50)
        overhead = best_time(lambda: computing_nothing(x), 7, 200)
        print(f"  {n:6d} samples: vorenta {ours * 1e6:5.0f} us, numpy {theirs * 1e6:5.0f} us; "
              f"the call without its computation {overhead * 1e6:4.1f} us")


def numpy_burg_spectrum(x, order):
    magnitude = 1.0 / np.abs(np.fft.fft(numpy_burg(x, order), 10000))
    return np.maximum(20 * np.log10(magnitude / magnitude.max()), -100.0)


def bench_burg():
    x = vorenta.generate(10_000, [(1.0, 0.1, 0, 0), (0.5, -0.2, 0, 0)], noise=0.1, seed=3)
    ours = best_time(lambda: vorenta.spectrum(x, "AR Burg", order=20), 7, 10)
    theirs = best_time(lambda: numpy_burg_spectrum(x, 20), 7, 10)
    print("spectrum(x, \"AR Burg\", order=20), 10,000 samples")
    print(f"  vorenta {ours * 1e3:6.2f} ms, numpy Burg {theirs * 1e3:6.2f} ms, ratio {ours / theirs:.2f}")


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "tf-child":
        tf_child(sys.argv[2])
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("which", nargs="?", default="all", choices=["tf", "overhead", "burg", "all"])
    arguments = parser.parse_args()
    if arguments.which in ("overhead", "all"):
        bench_overhead()
    if arguments.which in ("burg", "all"):
        bench_burg()
    if arguments.which in ("tf", "all"):
        bench_tf()


if __name__ == "__main__":
    main()
