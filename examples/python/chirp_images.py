"""A generated chirp's Fourier and AR Burg time-frequency images side by
side, with the chirp's instantaneous frequency (the ridge it was made with)
drawn over both.

    PYTHONPATH=build/release/python /usr/bin/python3 examples/python/chirp_images.py [out.png]
"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import vorenta

output = sys.argv[1] if len(sys.argv) > 1 else "chirp_images.png"

samples, f_start, f_end = 4000, -0.3, 0.35
x = vorenta.generate(samples, [(1.0, f_start, f_end, 0.0, 0.0)], chirp=True, noise=0.3, seed=1)
ridge = f_start + (f_end - f_start) * np.arange(samples) / samples  # the generator's sweep

runs = [
    vorenta.tf(x, "Fourier", window=100, fft=1000),
    vorenta.tf(x, "AR Burg", window=100, fft=1000, order=4),
]

figure, axes = plt.subplots(1, 2, figsize=(12, 5), sharey=True, layout="constrained")
for axis, run in zip(axes, runs):
    extent = (run.centre[0], run.centre[-1], run.frequency[0], run.frequency[-1])
    axis.imshow(run.power, origin="lower", aspect="auto", extent=extent, cmap="gray_r",
                interpolation="nearest")
    axis.plot(np.arange(samples), ridge, color="tab:red", linewidth=1, linestyle="--", label="generated sweep")
    axis.set(title=f"{run.method}, window {run.window}, FFT {run.fft}", xlabel="sample (window centre)")
    axis.legend(loc="upper left")
axes[0].set_ylabel("frequency, cycles per sample")
figure.savefig(output, dpi=110)
print(f"saved {output}")
