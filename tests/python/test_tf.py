"""tf() against a NumPy sliding-window FFT, and the run's control: progress,
Ctrl+C, threads and the memory of its matrices."""

import threading

import numpy as np
import pytest

import vorenta
from conftest import assert_interrupted_promptly


def sliding_fourier(x, window, fft, start, end):
    """Power of each window centred on samples start .. end-1 (zeros outside
    x), normalised per column, rows from the most negative frequency up."""
    half = window // 2
    padded = np.concatenate([np.zeros(window), x, np.zeros(window)])
    columns = []
    for centre in range(start, end):
        first = centre - half + window
        spectrum = np.abs(np.fft.fft(padded[first:first + window], fft))
        columns.append(np.fft.fftshift((spectrum / spectrum.max()) ** 2))
    return np.array(columns).T


@pytest.mark.parametrize("fft, start, end", [(64, 0, None), (75, 20, 150)], ids=["even", "odd, part"])
def test_fourier_matches_a_numpy_sliding_window_fft(fft, start, end):
    rng = np.random.default_rng(1)
    x = np.exp(2j * np.pi * 0.1 * np.arange(200)) + 0.5 * (rng.standard_normal(200) + 1j * rng.standard_normal(200))
    result = vorenta.tf(x, "Fourier", window=32, fft=fft, start=start, end=end)
    end = len(x) if end is None else end
    expected = sliding_fourier(x, 32, fft, start, end)
    # The engine centres each window on its sample the same way, whichever
    # half gets the extra sample for an even window.
    assert result.power.shape == (fft, end - start)
    np.testing.assert_allclose(result.power, expected, atol=1e-10)
    np.testing.assert_allclose(result.frequency, np.fft.fftshift(np.fft.fftfreq(fft)), atol=1e-15)
    np.testing.assert_array_equal(result.centre, np.arange(start, end))


def test_chirp_ridge_follows_the_instantaneous_frequency():
    n = 2000
    x = vorenta.generate(n, [(1.0, 0.05, 0.3, 0.0, 0.0)], chirp=True)
    result = vorenta.tf(x, "AR Burg", window=100, fft=1000, order=2)
    ridge = result.frequency[np.argmax(result.power, axis=0)]
    inside = slice(100, n - 100)
    expected = 0.05 + (0.3 - 0.05) * result.centre / n
    np.testing.assert_allclose(ridge[inside], expected[inside], atol=0.005)


def test_point_estimators_give_frequency_matrices():
    x = np.exp(2j * np.pi * 0.1 * np.arange(60))
    result = vorenta.tf(x, "Symplex", window=30, order=1, seed=1)
    assert result.frequency.shape == result.power.shape == (2, 60)
    strongest = result.frequency[np.argmax(result.power, axis=0), np.arange(60)]
    assert np.median(strongest) == pytest.approx(0.1, abs=1e-3)


def test_progress_is_called_at_most_1000_times_and_ends_at_one():
    fractions = []
    vorenta.tf(np.ones(5000), "Fourier", window=8, fft=8, progress=fractions.append)
    assert 1 < len(fractions) <= 1000
    assert fractions == sorted(fractions)
    assert fractions[-1] == 1.0


def test_an_exception_in_progress_ends_the_run():
    def fail(fraction):
        raise ZeroDivisionError("from progress")

    with pytest.raises(ZeroDivisionError, match="from progress"):
        vorenta.tf(np.ones(2000), "Fourier", window=8, fft=8, progress=fail)


def test_ctrl_c_ends_a_long_run_promptly_and_the_module_stays_usable():
    x = vorenta.generate(20000, [(1.0, 0.1, 0.0, 0.0)], noise=0.1, seed=2)
    assert_interrupted_promptly(lambda: vorenta.tf(x, "MUSIC", window=100, order=20))  # a minute otherwise
    assert vorenta.tf(x[:50], "Fourier", window=10, fft=10).power.shape == (10, 50)


def test_two_threads_get_the_results_of_their_own_signals():
    signals = [np.exp(2j * np.pi * f * np.arange(3000)) for f in (0.1, -0.25)]
    expected = [vorenta.tf(x, "AR Burg", window=50, fft=500).power for x in signals]
    results = [None, None]

    def run(i):
        for _ in range(3):
            results[i] = vorenta.tf(signals[i], "AR Burg", window=50, fft=500).power

    threads = [threading.Thread(target=run, args=(i,)) for i in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for got, wanted in zip(results, expected):
        np.testing.assert_array_equal(got, wanted)


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * 4096


def test_the_power_matrix_is_the_engines_buffer_and_deleting_the_result_frees_it():
    rows, columns = 2000, 10000
    matrix_bytes = rows * columns * 8
    x = np.exp(2j * np.pi * 0.1 * np.arange(columns))
    before = resident_bytes()
    result = vorenta.tf(x, "Fourier", window=100, fft=rows)
    held = resident_bytes() - before
    assert result.power.shape == (rows, columns)
    assert not result.power.flags.owndata and result.power.flags.f_contiguous
    assert 0.9 * matrix_bytes < held < 1.2 * matrix_bytes   # one matrix, not two
    del result
    assert resident_bytes() - before < 0.1 * matrix_bytes
