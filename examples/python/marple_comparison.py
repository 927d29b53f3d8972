"""Three estimates of one signal on one figure: the periodogram, AR Burg and
MUSIC of the 64-sample Marple test signal (two close tones near 0.2 and 0.21
cycles per sample, a weaker one near -0.15, coloured noise).

    PYTHONPATH=build/release/python /usr/bin/python3 examples/python/marple_comparison.py [out.png]
"""

import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt

import vorenta

data = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data" / "marple64.txt"
output = sys.argv[1] if len(sys.argv) > 1 else "marple_comparison.png"

x = vorenta.read_signal(data, columns=[1, 2]).samples
estimates = [
    vorenta.spectrum(x, "Periodogram"),
    vorenta.spectrum(x, "AR Burg", order=15),
    vorenta.spectrum(x, "Music", order=20, subspace=3),
]

figure, axes = plt.subplots(figsize=(9, 5), layout="constrained")
for estimate in estimates:
    label = estimate.method if estimate.method == "Periodogram" else f"{estimate.method}, order {estimate.order}"
    axes.plot(estimate.frequency, estimate.level_db, linewidth=1, label=label)
axes.set(xlabel="frequency, cycles per sample", ylabel="level, dB", xlim=(-0.5, 0.5), ylim=(-60, 2),
         title=f"Marple test signal, {len(x)} complex samples")
axes.grid(alpha=0.3)
axes.legend()
figure.savefig(output, dpi=120)
print(f"saved {output}")
