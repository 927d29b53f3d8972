"""Shared helpers of the vorenta module's tests (run with Debian's python3 and
PYTHONPATH pointing at <build>/python)."""

import _thread
import pathlib
import threading
import time

import numpy as np
import pytest

DATA_DIR = pathlib.Path(__file__).resolve().parent.parent / "data"


@pytest.fixture
def marple64():
    """The 64 complex samples of the Marple test signal, as written in the file."""
    columns = np.loadtxt(DATA_DIR / "marple64.txt")
    return columns[:, 0] + 1j * columns[:, 1]


def decibels(magnitude, floor_db=-100.0):
    """20*log10 of magnitude relative to its peak, floored like the spectrum view."""
    magnitude = np.asarray(magnitude, dtype=float)
    with np.errstate(divide="ignore"):
        db = 20.0 * np.log10(magnitude / magnitude.max())
    return np.maximum(db, floor_db)


def ascending_bins(values):
    """An FFT-ordered 10000-bin array reordered to frequencies -0.5 .. 0.4999."""
    return np.fft.fftshift(values)


def assert_interrupted_promptly(call, after=0.3, within=1.5):
    """Sends Ctrl+C (KeyboardInterrupt) to the main thread `after` seconds
    into `call` and checks that the call ends with it within `within` seconds."""
    timer = threading.Timer(after, _thread.interrupt_main)
    began = time.monotonic()
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            call()
        assert time.monotonic() - began < within
    finally:
        timer.cancel()
        timer.join()
